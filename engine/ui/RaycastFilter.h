#pragma once
// A component that narrows where a touch counts on its object and the graphics below it
// (a rectangular mask, a round image's disc or ring).
#include <glm/glm.hpp>

namespace engine {

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    // screenPoint in screen pixels, origin bottom-left.
    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) const = 0;
};

}  // namespace engine
