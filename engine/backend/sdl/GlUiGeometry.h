#pragma once
// The triangles UI graphics draw, in the graphic's own space: an image simple, sliced, tiled or filled
// (horizontal, vertical, radial 90/180/360 by its fill amount), a raw image's uv rectangle and a text's
// glyph quads. Plain data, so it is checked without a GL context.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Image;

struct UiVertex {
    glm::vec3 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color{1, 1, 1, 1};
};

namespace UiGeometry {

// Two triangles over the rectangle, uv (uMin, vMin, uMax, vMax) across it.
void Quad(std::vector<UiVertex>& out, const UiRect& rect, const glm::vec4& uv, const Color& color);
// What an image draws of its rectangle: its type, fill and sprite border taken into account.
void ImageTriangles(std::vector<UiVertex>& out, const Image& image, const UiRect& rect, const Color& color);
// The part of the rectangle a radial fill covers: a fan from the centre, startAngle in radians from +x,
// sweep signed (negative turns clockwise).
void RadialFill(std::vector<UiVertex>& out, const UiRect& rect, const glm::vec4& uv, glm::vec2 centre,
                float startAngle, float sweep, const Color& color);
// The area the triangles cover (tests, and skipping empty draws).
float Area(const std::vector<UiVertex>& triangles);

}  // namespace UiGeometry
}  // namespace engine
