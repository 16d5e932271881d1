/*
 * Packs rasterised glyphs into one alpha image and turns text layouts into textured quads. Glyph()
 * returns a cached slot or rasterises the glyph, has Place() find room on a shelf, and copies the
 * pixels in. The image grows in height only, and glyphs stay until Clear() drops them all. Version
 * counters and a dirty row range record what changed since the image was last taken over.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr int kPadding = 1;  // empty pixels between glyphs, so filtering never bleeds
std::atomic<size_t> s_Rasterised{0};
}  // namespace

size_t GlyphAtlas::RasterisedTotal() { return s_Rasterised.load(); }

GlyphAtlas::GlyphAtlas(int width, int height, int maxHeight)
    : m_Width(std::max(width, 16)), m_Height(std::max(height, 16)), m_MaxHeight(std::max(maxHeight, height)),
      m_Alpha(static_cast<size_t>(m_Width) * m_Height, 0) {}

void GlyphAtlas::Clear() {
    m_Glyphs.clear();
    std::fill(m_Alpha.begin(), m_Alpha.end(), 0);
    m_ShelfX = m_ShelfY = m_ShelfHeight = 0;
    m_FullLogged = false;
    ++m_Version;
    ++m_LayoutVersion;
    m_Dirty = DirtyRows{0, 0, true};
}

// Reading resets the range, so a caller that drops the result loses those updates.
GlyphAtlas::DirtyRows GlyphAtlas::TakeDirtyRows() {
    DirtyRows d = m_Dirty;
    m_Dirty = DirtyRows{};
    return d;
}

// Fills shelves from left to right. The position is written only on success. In an atlas 256 wide
// with the shelf at 250, a glyph 10 wide needs 261 and starts a new shelf.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + kPadding > m_Width) return false;
    if (m_ShelfX + w + kPadding > m_Width) {  // next shelf
        m_ShelfY += m_ShelfHeight;
        m_ShelfX = 0;
        m_ShelfHeight = 0;
    }
    while (m_ShelfY + h + kPadding > m_Height) {
        // Height only doubles, so the limit may not be reached: from 512 with a limit of 1500 it
        // grows to 1024 and then refuses.
        if (m_Height * 2 > m_MaxHeight) return false;
        m_Height *= 2;  // rows are whole, so the pixels held stay where they are
        m_Alpha.resize(static_cast<size_t>(m_Width) * m_Height, 0);
        ++m_LayoutVersion;  // v is relative to the height
        m_Dirty.whole = true;
    }
    x = m_ShelfX;
    y = m_ShelfY;
    m_ShelfX += w + kPadding;
    m_ShelfHeight = std::max(m_ShelfHeight, h + kPadding);
    return true;
}

const AtlasGlyph* GlyphAtlas::Glyph(const FontFace& face, uint32_t glyph, int pixelSize, bool bold, bool italic) {
    Key key{&face, glyph, pixelSize, static_cast<uint8_t>((bold ? 1 : 0) | (italic ? 2 : 0))};
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return it->second.visible ? &it->second.glyph : nullptr;
    // The slot is made before rasterising, so a blank, failed or unplaced glyph is remembered and
    // not tried again until Clear().
    Slot& slot = m_Glyphs[key];
    ++s_Rasterised;
    GlyphBitmap bm;
    if (!face.Rasterize(glyph, pixelSize, bold, italic, bm) || bm.width == 0 || bm.height == 0) return nullptr;
    int x = 0, y = 0;
    if (!Place(bm.width, bm.height, x, y)) {
        if (!m_FullLogged) Log::Warning("Glyph atlas is full; some glyphs are not drawn");
        m_FullLogged = true;
        return nullptr;
    }
    for (int row = 0; row < bm.height; ++row)
        std::copy_n(bm.alpha.begin() + static_cast<ptrdiff_t>(row) * bm.width, bm.width,
                    m_Alpha.begin() + static_cast<ptrdiff_t>(y + row) * m_Width + x);
    slot.visible = true;
    slot.glyph = AtlasGlyph{x, y, bm.width, bm.height, bm.left, bm.top};
    ++m_Version;
    // An empty range starts at this glyph; otherwise it widens to cover both, including untouched
    // rows in between.
    if (m_Dirty.bottom <= m_Dirty.top) {
        m_Dirty.top = y;
        m_Dirty.bottom = y + bm.height;
    } else {
        m_Dirty.top = std::min(m_Dirty.top, y);
        m_Dirty.bottom = std::max(m_Dirty.bottom, y + bm.height);
    }
    return &slot.glyph;
}

std::vector<GlyphQuad> GlyphAtlas::Quads(const TextLayoutResult& layout) {
    // Draw first: the atlas may grow, which changes every uv.
    std::vector<const AtlasGlyph*> placed;
    placed.reserve(layout.glyphs.size());
    for (const LayoutGlyph& g : layout.glyphs)
        placed.push_back(g.face ? Glyph(*g.face, g.glyph, g.pixelSize, g.syntheticBold, g.syntheticItalic) : nullptr);
    std::vector<GlyphQuad> quads;
    quads.reserve(layout.glyphs.size());
    const float iw = 1.0f / static_cast<float>(m_Width), ih = 1.0f / static_cast<float>(m_Height);
    // placed runs parallel to layout.glyphs, with null for glyphs that draw nothing, so one index
    // serves both.
    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasGlyph* a = placed[i];
        if (!a) continue;
        const LayoutGlyph& g = layout.glyphs[i];
        GlyphQuad q;
        // Whole pixels, so the coverage maps one to one onto the screen and stays sharp.
        q.x0 = std::round(g.x) + static_cast<float>(a->left);
        // Screen y grows downwards while top counts upwards from the baseline: a pen at 100.4 with
        // top 12 and height 15 covers 88 to 103.
        q.y0 = std::round(g.y) - static_cast<float>(a->top);
        q.x1 = q.x0 + static_cast<float>(a->width);
        q.y1 = q.y0 + static_cast<float>(a->height);
        q.u0 = static_cast<float>(a->x) * iw;
        q.v0 = static_cast<float>(a->y) * ih;
        q.u1 = static_cast<float>(a->x + a->width) * iw;
        q.v1 = static_cast<float>(a->y + a->height) * ih;
        q.color = g.color;
        quads.push_back(q);
    }
    return quads;
}

std::shared_ptr<Texture> GlyphAtlas::ToTexture(const std::string& name) const {
    // White everywhere, with coverage in alpha only, so a tint colour multiplies through
    // unchanged.
    std::vector<uint8_t> rgba(m_Alpha.size() * 4, 255);
    for (size_t i = 0; i < m_Alpha.size(); ++i) rgba[i * 4 + 3] = m_Alpha[i];
    return std::make_shared<Texture>(name, m_Width, m_Height, std::move(rgba));
}

}  // namespace engine
