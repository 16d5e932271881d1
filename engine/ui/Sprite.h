#pragma once
// A picture for an image: a name, its size in UI units and where it lies in its texture. The texture
// itself is the renderer's business and is carried as an opaque handle.
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct Sprite {
    std::string name;
    glm::vec2 size{0.0f};             // native size in UI units (pixels at 100 pixels per unit)
    glm::vec4 outerUv{0, 0, 1, 1};    // uMin, vMin, uMax, vMax
    glm::vec4 border{0.0f};           // left, bottom, right, top, for sliced drawing
    std::shared_ptr<void> texture;    // renderer handle, may be empty
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
