/*
 * Turns a UI image into a plain list of triangles with positions, texture coordinates and one
 * colour. The image's type picks the path: one quad, nine slices, repeated tiles, or a partial
 * fill that is either a cut quad or a fan around a point. Each path appends to the caller's list
 * and leaves earlier vertices alone. Texture rectangles are passed as a vec4 with the minimum
 * corner in x and y and the maximum in z and w.
 */
#include "engine/backend/sdl/GlUiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace engine::UiGeometry {
namespace {

constexpr float kPi = 3.14159265358979f;

// Maps a point's place in the rectangle linearly onto the texture rectangle: a quarter of the way
// across, with u from 0.2 to 0.6, gives 0.3. A side of zero length yields the minimum edge instead
// of dividing by zero.
glm::vec2 UvAt(const UiRect& rect, const glm::vec4& uv, glm::vec2 p) {
    glm::vec2 t((rect.width != 0 ? (p.x - rect.x) / rect.width : 0.0f), (rect.height != 0 ? (p.y - rect.y) / rect.height : 0.0f));
    return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

void Triangle(std::vector<UiVertex>& out, const UiRect& rect, const glm::vec4& uv, glm::vec2 a, glm::vec2 b, glm::vec2 c,
              const Color& color) {
    for (glm::vec2 p : {a, b, c}) out.push_back({glm::vec3(p, 0.0f), UvAt(rect, uv, p), color});
}

// Where a ray from inside the rectangle (or on its edge) leaves it.
glm::vec2 Exit(const UiRect& r, glm::vec2 from, glm::vec2 dir) {
    // The nearest side in the ray's direction wins. From (50, 25) in a 100 by 50 rectangle,
    // direction (1, 0) gives t = 50 and the point (100, 25).
    float t = 1e30f;
    // Components close to zero are skipped, since a ray parallel to a side does not reach it and
    // the division would blow up.
    if (dir.x > 1e-6f) t = std::min(t, (r.x + r.width - from.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, (r.x - from.x) / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (r.y + r.height - from.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, (r.y - from.y) / dir.y);
    // A start on the edge pointing outward, or rounded slightly past it, stays where it is instead
    // of moving backwards.
    return from + dir * std::max(t, 0.0f);
}

// The rectangle fitted inside the given one with the sprite's proportions, placed by the pivot.
UiRect PreserveAspect(const UiRect& r, glm::vec2 size, glm::vec2 pivot) {
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    // A 200 by 100 sprite has ratio 2. In a 100 by 100 rectangle the height becomes 50, and a
    // pivot of 0.5 moves y up by half of the 50 left over.
    float ratio = size.x / size.y;
    UiRect out = r;
    if (ratio > r.width / r.height) {
        out.height = r.width / ratio;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * ratio;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

// Cuts the rectangle into a three by three grid: corners keep their border size while edges and
// middle stretch. The image must have a sprite, which the caller checks.
void Sliced(std::vector<UiVertex>& out, const Image& image, const UiRect& r, const glm::vec4& uv, const Color& color) {
    const Sprite& s = *image.GetSprite();
    glm::vec4 b = s.Border();  // left, bottom, right, top
    const auto& tex = s.GetTexture();
    // Borders are divided by the texture's size to get texture coordinates; without a usable
    // texture the sprite's own size stands in, at least 1 so the division holds.
    float tw = tex && tex->Width() > 0 ? static_cast<float>(tex->Width()) : std::max(s.Rect().width, 1.0f);
    float th = tex && tex->Height() > 0 ? static_cast<float>(tex->Height()) : std::max(s.Rect().height, 1.0f);
    // Borders wider than the rectangle shrink together.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    // Borders of 30 and 30 in a height of 40 give 2/3, so each becomes 20 high and the middle row
    // vanishes.
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    // The texture cuts use the unshrunk borders, so a border that had to shrink is squeezed whole
    // and not cropped.
    float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops cells without area, such as those of a zero border or of a middle used up by
            // shrunken borders.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(out, UiRect::FromMinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}), {us[i], vs[j], us[i + 1], vs[j + 1]}, color);
        }
}

// The sprite at its own size, repeated from the lower-left corner; the last row and column cut short.
// A sprite so small that the tiles would run into the thousands is stretched instead.
bool Tiled(std::vector<UiVertex>& out, const Image& image, const UiRect& r, const glm::vec4& uv, const Color& color) {
    glm::vec2 tile = image.GetSprite()->NativeSize();
    // False means that nothing was added, and the caller then draws one stretched quad.
    if (tile.x <= 0 || tile.y <= 0) return false;
    // A 100 by 50 rectangle with 32 by 32 tiles needs 4 columns and 2 rows, so 8 quads.
    float nx = std::ceil(r.width / tile.x), ny = std::ceil(r.height / tile.y);
    if (nx * ny > 4096) return false;
    // The small margin keeps rounding in the running sum from adding a sliver of a tile at the far
    // edge.
    for (float y = r.y; y < r.y + r.height - 1e-4f; y += tile.y)
        for (float x = r.x; x < r.x + r.width - 1e-4f; x += tile.x) {
            glm::vec2 hi = glm::min(glm::vec2(x, y) + tile, r.Max());
            // The share of the tile that fits also cuts its texture: the fourth 32 wide column in
            // a width of 100 has 4 left, so it shows the first 0.125 of the picture.
            glm::vec2 part = (hi - glm::vec2(x, y)) / tile;
            Quad(out, UiRect::FromMinMax({x, y}, hi),
                 {uv.x, uv.y, uv.x + (uv.z - uv.x) * part.x, uv.y + (uv.w - uv.y) * part.y}, color);
        }
    return true;
}

void Filled(std::vector<UiVertex>& out, const Image& image, const UiRect& r, const glm::vec4& uv, const Color& color) {
    float f = image.FillAmount();
    // An empty fill adds no triangles at all.
    if (f <= 0) return;
    int origin = image.FillOrigin();
    bool cw = image.FillClockwise();
    switch (image.GetFillMethod()) {
        case Image::FillMethod::Horizontal: {
            UiRect part = r;
            glm::vec4 puv = uv;
            part.width = r.width * f;
            // Odd origins fill from the right. With width 200, amount 0.25 and u from 0 to 1, the
            // part starts at 150, is 50 wide and shows u from 0.75 to 1, so the picture is
            // uncovered and not squeezed.
            if (origin % 2 == 1) {
                part.x = r.x + r.width - part.width;
                puv.x = uv.z - (uv.z - uv.x) * f;
            } else {
                puv.z = uv.x + (uv.z - uv.x) * f;
            }
            Quad(out, part, puv, color);
            return;
        }
        case Image::FillMethod::Vertical: {
            UiRect part = r;
            glm::vec4 puv = uv;
            part.height = r.height * f;
            // Works like the horizontal case, with odd origins filling down from the top.
            if (origin % 2 == 1) {
                part.y = r.y + r.height - part.height;
                puv.y = uv.w - (uv.w - uv.y) * f;
            } else {
                puv.w = uv.y + (uv.w - uv.y) * f;
            }
            Quad(out, part, puv, color);
            return;
        }
        case Image::FillMethod::Radial90: {
            // From a corner: bottom-left, top-left, top-right, bottom-right.
            const glm::vec2 corners[4] = {r.Min(), {r.x, r.y + r.height}, r.Max(), {r.x + r.width, r.y}};
            const float inward[4] = {kPi / 4, -kPi / 4, -3 * kPi / 4, 3 * kPi / 4};
            int o = origin % 4;
            // The inward angle points along the diagonal into the rectangle, and the quarter turn
            // reaches 45 degrees to either side of it. From the bottom-left, clockwise starts at
            // 90 degrees and falls towards 0; the other way starts at 0 and rises.
            float start = cw ? inward[o] + kPi / 4 : inward[o] - kPi / 4;
            RadialFill(out, r, uv, corners[o], start, (cw ? -1.0f : 1.0f) * kPi / 2 * f, color);
            return;
        }
        case Image::FillMethod::Radial180: {
            // From the middle of an edge: bottom, left, top, right.
            glm::vec2 c = r.Center();
            const glm::vec2 edges[4] = {{c.x, r.y}, {r.x, c.y}, {c.x, r.y + r.height}, {r.x + r.width, c.y}};
            const float inward[4] = {kPi / 2, 0, -kPi / 2, kPi};
            int o = origin % 4;
            // The half turn lies 90 degrees to either side of the inward direction. From the
            // bottom edge, clockwise starts at 180 degrees, pointing left, and passes over the top
            // towards 0.
            float start = cw ? inward[o] + kPi / 2 : inward[o] - kPi / 2;
            RadialFill(out, r, uv, edges[o], start, (cw ? -1.0f : 1.0f) * kPi * f, color);
            return;
        }
        case Image::FillMethod::Radial360: {
            // Starting at the bottom, right, top or left.
            const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
            // Origin 2, clockwise, at amount 0.25 starts straight up and sweeps to the right,
            // which fills the top-right quarter.
            RadialFill(out, r, uv, r.Center(), starts[origin % 4], (cw ? -1.0f : 1.0f) * 2 * kPi * f, color);
            return;
        }
    }
}

}  // namespace

// Two triangles sharing the diagonal from the minimum to the maximum corner, written out as six
// vertices because the list has no indices.
void Quad(std::vector<UiVertex>& out, const UiRect& r, const glm::vec4& uv, const Color& color) {
    UiVertex a{{r.x, r.y, 0}, {uv.x, uv.y}, color};
    UiVertex b{{r.x + r.width, r.y, 0}, {uv.z, uv.y}, color};
    UiVertex c{{r.x + r.width, r.y + r.height, 0}, {uv.z, uv.w}, color};
    UiVertex d{{r.x, r.y + r.height, 0}, {uv.x, uv.w}, color};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Fills a wedge of the rectangle as a fan around the centre, which may lie inside or on the edge.
// Angles are in radians and a negative sweep runs clockwise with y up. The fill follows the angle,
// so equal steps need not cover equal areas.
void RadialFill(std::vector<UiVertex>& out, const UiRect& rect, const glm::vec4& uv, glm::vec2 centre, float startAngle,
                float sweep, const Color& color) {
    // More than a full turn would draw over the same area again.
    float amount = std::min(std::abs(sweep), 2 * kPi);
    if (amount <= 0) return;
    float sign = sweep < 0 ? -1.0f : 1.0f;
    auto dir = [](float a) { return glm::vec2(std::cos(a), std::sin(a)); };
    // The boundary from the start ray to the end ray: the rectangle's corners in between, by angle.
    std::vector<std::pair<float, glm::vec2>> points;
    points.emplace_back(0.0f, Exit(rect, centre, dir(startAngle)));
    for (glm::vec2 corner : {rect.Min(), glm::vec2(rect.x + rect.width, rect.y), rect.Max(), glm::vec2(rect.x, rect.y + rect.height)}) {
        glm::vec2 d = corner - centre;
        // A corner that is the centre itself, as in the 90 degree fill, has no direction to
        // measure.
        if (glm::length(d) < 1e-5f) continue;
        // Measures how far along the sweep the corner lies. In a square swept clockwise from the
        // top by a quarter turn, the top-right corner is at (45 - 90) * -1 = 45 degrees and is
        // kept, while the bottom-right one at 135 lies past the end.
        float rel = (std::atan2(d.y, d.x) - startAngle) * sign;
        rel = std::fmod(rel, 2 * kPi);
        // fmod keeps the sign of its input, so negative results are moved up into the range from 0
        // to a full turn.
        if (rel < 0) rel += 2 * kPi;
        // Corners practically on the start or end ray are left out, since the exit points already
        // stand there.
        if (rel > 1e-5f && rel < amount - 1e-5f) points.emplace_back(rel, corner);
    }
    points.emplace_back(amount, Exit(rect, centre, dir(startAngle + sign * amount)));
    // Only the corners are sorted; the first and last points are the ends of the sweep and must
    // keep their places.
    std::sort(points.begin() + 1, points.end() - 1, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + 1 < points.size(); ++i) Triangle(out, rect, uv, centre, points[i].second, points[i + 1].second, color);
}

// Appends the image's triangles. Without a sprite the whole texture range is used, and sliced or
// tiled images then become one plain quad.
void ImageTriangles(std::vector<UiVertex>& out, const Image& image, const UiRect& rect, const Color& color) {
    const SpritePtr& sprite = image.GetSprite();
    glm::vec4 uv = sprite ? sprite->OuterUv() : glm::vec4(0, 0, 1, 1);
    UiRect r = rect;
    bool fitted = image.ImageType() == Image::Type::Simple || image.ImageType() == Image::Type::Filled;
    if (fitted && image.PreserveAspect() && sprite) {
        // Recovers the pivot from a rectangle whose origin is the pivot point: x -25 with width
        // 100 gives 0.25. A side of zero length counts as centred.
        glm::vec2 pivot(rect.width != 0 ? -rect.x / rect.width : 0.5f, rect.height != 0 ? -rect.y / rect.height : 0.5f);
        r = PreserveAspect(rect, sprite->NativeSize(), pivot);
    }
    switch (image.ImageType()) {
        // Returns even when nothing was added, so that an empty fill does not end up as the full
        // quad below.
        case Image::Type::Filled: Filled(out, image, r, uv, color); return;
        case Image::Type::Sliced:
            if (sprite && sprite->Border() != glm::vec4(0.0f)) {
                Sliced(out, image, r, uv, color);
                return;
            }
            break;
        case Image::Type::Tiled:
            if (sprite && Tiled(out, image, r, uv, color)) return;
            break;
        default: break;
    }
    Quad(out, r, uv, color);
}

// Sums the size of each triangle whatever its winding, so overlapping triangles count twice and
// one or two leftover vertices are ignored. Corners (0, 0), (4, 0) and (0, 3) give 12 * 0.5 = 6.
float Area(const std::vector<UiVertex>& t) {
    float a = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        glm::vec2 p(t[i].position), q(t[i + 1].position), s(t[i + 2].position);
        a += std::abs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

}  // namespace engine::UiGeometry
