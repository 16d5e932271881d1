#pragma once
// Something a canvas draws: a colour and whether it catches touches (the raycaster tests its
// rectangle; another shape is a raycast filter beside it).
// Drawing itself belongs to the renderer; the logic here is what the UI needs without one.
#include <glm/glm.hpp>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c) {
        m_Color = c;
        SetVerticesDirty();
    }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float a) {
        m_Color.a = a;
        SetVerticesDirty();
    }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool v) { m_RaycastTarget = v; }

    RectTransform* Rect() const;
    Canvas* GetCanvas() const;

    // The screen rectangle that the rect masks above leave visible; the whole plane without masks.
    UiRect ClipRect() const;
    // Fully outside its masks: not drawn and not touchable.
    bool IsCulled() const;

    // Whether this graphic produces anything to draw (an empty image draws nothing but still catches
    // touches).
    virtual bool DrawsGeometry() const { return true; }

    // Bumped when what is drawn changes, so a renderer can rebuild only then.
    unsigned DirtyVersion() const { return m_Dirty; }
    void SetVerticesDirty() { ++m_Dirty; }

    void Awake() override;

protected:
    unsigned m_Dirty = 0;

private:
    Color m_Color{1, 1, 1, 1};
    bool m_RaycastTarget = true;
};

}  // namespace engine
