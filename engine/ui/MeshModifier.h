#pragma once
// A component beside a graphic that replaces the geometry the graphic draws (a round image's disc or
// ring). The renderer draws what it gives instead of the graphic's own quads.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

struct UiMeshVertex {
    glm::vec3 position{0.0f};  // the graphic's own space, the pivot at the origin
    glm::vec2 uv{0.0f};
    Color color{1, 1, 1, 1};
};

struct UiMeshData {
    std::vector<UiMeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    // The geometry to draw now, its colours final (the graphic's colour already in them).
    virtual void ModifiedMesh(UiMeshData& out) = 0;
};

}  // namespace engine
