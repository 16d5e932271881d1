#pragma once
// The geometry a UI element draws: vertices in the element's own space (the pivot at the origin)
// and triangles as index triples.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace dravo {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct UIVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv0{0.0f};
    Color32 color;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;  // three per triangle

    size_t TriangleCount() const { return indices.size() / 3; }
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

}  // namespace dravo
