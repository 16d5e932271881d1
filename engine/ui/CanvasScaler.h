#pragma once
// How a screen-space canvas scales with the screen: a fixed factor, or the reference resolution
// fitted by width, by height or between the two.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode UiScaleMode() const { return m_ScaleMode; }
    void SetUiScaleMode(ScaleMode m) { m_ScaleMode = m; }
    glm::vec2 ReferenceResolution() const { return m_Reference; }
    void SetReferenceResolution(glm::vec2 r) { m_Reference = r; }
    ScreenMatchMode MatchMode() const { return m_MatchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { m_MatchMode = m; }
    // 0 fits the width, 1 the height, values between blend the two on a log scale.
    float MatchWidthOrHeight() const { return m_Match; }
    void SetMatchWidthOrHeight(float w);
    // Used by ConstantPixelSize.
    float ConstantScaleFactor() const { return m_ConstantFactor; }
    void SetConstantScaleFactor(float f) { m_ConstantFactor = f > 0 ? f : 1.0f; }

    float ScaleFactorFor(glm::vec2 screen) const;

private:
    ScaleMode m_ScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 m_Reference{1024.0f, 2048.0f};
    ScreenMatchMode m_MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_Match = 0.0f;
    float m_ConstantFactor = 1.0f;
};

}  // namespace engine
