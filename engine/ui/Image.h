#pragma once
// A sprite drawn in a colour, whole or filled in part (a progress bar, a radial timer).
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const SpritePtr& GetSprite() const { return m_Sprite; }
    void SetSprite(SpritePtr sprite);
    Type ImageType() const { return m_Type; }
    void SetType(Type t);
    FillMethod GetFillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m);
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    // Which end a fill starts from (0: left/bottom/first quadrant, higher values the others).
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return m_Clockwise; }
    void SetFillClockwise(bool v);
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool v);

    // Sizes the rectangle to the sprite's own size.
    void SetNativeSize();

    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    SpritePtr m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Radial360;
    float m_FillAmount = 1.0f;
    int m_FillOrigin = 0;
    bool m_Clockwise = true;
    bool m_PreserveAspect = false;
};

}  // namespace engine
