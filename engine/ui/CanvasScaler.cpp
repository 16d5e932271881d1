/*
 * Turns a screen size into a canvas scale factor, either fixed or from the ratios of screen to
 * reference width and height.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetMatchWidthOrHeight(float w) { m_Match = std::clamp(w, 0.0f, 1.0f); }

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (m_ScaleMode == ScaleMode::ConstantPixelSize) return m_ConstantFactor;
    if (screen.x <= 0 || screen.y <= 0 || m_Reference.x <= 0 || m_Reference.y <= 0) return 1.0f;
    float sx = screen.x / m_Reference.x;
    float sy = screen.y / m_Reference.y;
    switch (m_MatchMode) {
        // The smaller ratio keeps the whole reference area on the screen; the larger one below
        // fills the screen.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending on a log scale keeps a half-way weight symmetric between doubling and halving.
            float lw = std::log2(sx), lh = std::log2(sy);
            // Ratios 2 and 0.5 at weight 0.5 have logs 1 and -1, which blend to 0 and give 1; a
            // plain average would give 1.25.
            return std::exp2(lw + (lh - lw) * m_Match);
        }
    }
}

}  // namespace engine
