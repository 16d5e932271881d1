/*
 * Fits a set of textures into one square atlas by placing them in rows and copying their pixels
 * over. Each attempt computes scaled sizes and tries to place them all; a failed attempt halves
 * the scale. Pixels are copied only after a layout succeeds, and the same placements then give the
 * texture rectangles. Placements count y from the bottom while pixel rows are stored top first, so
 * the copy turns the row index round.
 */
#include "engine/render/TexturePacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
};

// Places every box in rows (top row first in memory is irrelevant: y counts from the bottom); false when
// they do not fit in size x size.
bool Shelve(const std::vector<std::pair<int, int>>& sizes, int padding, int size, std::vector<Placement>& out) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first, so the first box in a row sets its height. The stable sort keeps equal
    // heights in source order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    out.assign(sizes.size(), {});
    int x = 0, y = 0, rowH = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        // An empty box keeps its zero placement, which the caller takes as nothing to draw.
        if (w <= 0 || h <= 0) continue;
        if (w > size || h > size) return false;
        // With size 100 and padding 10, a 60 x 40 box moves x to 70; a 50 x 30 box would end at
        // 120, so it starts a new row at y = 50. The x > 0 test keeps a row from being closed
        // while empty.
        if (x > 0 && x + w > size) {
            x = 0;
            y += rowH + padding;
            rowH = 0;
        }
        if (y + h > size) return false;
        out[i] = {x, y, w, h};
        x += w + padding;
        rowH = std::max(rowH, h);
    }
    return true;
}

// Box-filtered copy of src scaled to w x h into dst at (dx, dy); rows are stored top first.
void Blit(const Texture& src, int w, int h, std::vector<uint8_t>& dst, int dstSize, int dx, int dy) {
    const auto& px = src.Pixels();
    int sw = src.Width(), sh = src.Height();
    // Too few pixels for the stated size: the area stays transparent instead of reading past the
    // end.
    if (px.size() < static_cast<size_t>(sw) * sh * 4) return;
    for (int y = 0; y < h; ++y) {
        // Source rows averaged into this one: 5 rows into 2 gives 0-1 and 2-4. At least one row is
        // taken, so n is never zero.
        int sy0 = y * sh / h, sy1 = std::max(sy0 + 1, (y + 1) * sh / h);
        for (int x = 0; x < w; ++x) {
            int sx0 = x * sw / w, sx1 = std::max(sx0 + 1, (x + 1) * sw / w);
            unsigned sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n)
                    for (int c = 0; c < 4; ++c) sum[c] += px[(static_cast<size_t>(sy) * sw + sx) * 4 + c];
            // Destination row: y counts from the bottom of the atlas, the pixel rows from the top.
            int row = dstSize - 1 - (dy + (h - 1 - y));
            // In an atlas of 8, a box of height 2 at dy = 0 has its top row in pixel row 6 and its
            // bottom row in 7.
            size_t o = (static_cast<size_t>(row) * dstSize + dx + x) * 4;
            for (int c = 0; c < 4; ++c) dst[o + c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
}

}  // namespace

PackedAtlas PackTextures(const std::vector<std::shared_ptr<const Texture>>& sources, int padding, int atlasSize,
                         std::string name) {
    PackedAtlas out;
    atlasSize = std::max(1, atlasSize);
    padding = std::max(0, padding);
    std::vector<Placement> places;
    float scale = 1.0f;
    // The padding is not scaled, so it takes a growing share of the atlas as the sources shrink.
    for (int attempt = 0; attempt < 16; ++attempt, scale *= 0.5f) {
        std::vector<std::pair<int, int>> sizes;
        for (auto& t : sources) {
            if (!t) {
                sizes.emplace_back(0, 0);
                continue;
            }
            // Rounds down but keeps at least one pixel: at 0.5, a width of 5 becomes 2 and a width
            // of 1 stays 1.
            int w = t->Width() > 0 ? std::max(1, static_cast<int>(std::floor(t->Width() * scale))) : 0;
            int h = t->Height() > 0 ? std::max(1, static_cast<int>(std::floor(t->Height() * scale))) : 0;
            sizes.emplace_back(w, h);
        }
        if (Shelve(sizes, padding, atlasSize, places)) break;
        places.clear();
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(atlasSize) * atlasSize * 4, 0);
    out.rects.resize(sources.size());
    // No placements, because no attempt fitted or there were no sources, gives scale 0; the rects
    // stay empty and the texture fully transparent.
    out.scale = places.empty() ? 0.0f : scale;
    for (size_t i = 0; i < places.size(); ++i) {
        const Placement& p = places[i];
        if (p.w == 0 || !sources[i]) continue;
        Blit(*sources[i], p.w, p.h, pixels, atlasSize, p.x, p.y);
        float s = static_cast<float>(atlasSize);
        out.rects[i] = {p.x / s, p.y / s, p.w / s, p.h / s};
    }
    out.texture = std::make_shared<Texture>(std::move(name), atlasSize, atlasSize, std::move(pixels));
    return out;
}

}  // namespace engine
