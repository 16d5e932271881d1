#pragma once
// Clips the graphics below it to its rectangle shrunk by a padding, and lets touches through only
// inside that rectangle.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectMask2D : public Component, public ICanvasRaycastFilter {
public:
    // left, bottom, right, top, in the mask's own units.
    glm::vec4 Padding() const { return m_Padding; }
    void SetPadding(glm::vec4 p) { m_Padding = p; }
    // Screen rectangle that stays visible.
    UiRect ClipRect() const;
    bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;

    void Awake() override;

private:
    glm::vec4 m_Padding{0.0f};
};

}  // namespace engine
