#pragma once
// Sizes its own object to what its layout elements (a text, a layout group) ask for.
#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return m_Fit[0]; }
    FitMode VerticalFit() const { return m_Fit[1]; }
    void SetHorizontalFit(FitMode m) { m_Fit[0] = m; }
    void SetVerticalFit(FitMode m) { m_Fit[1] = m; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
    FitMode m_Fit[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

}  // namespace engine
