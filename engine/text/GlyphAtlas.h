#pragma once
// Rasterised glyphs packed into one 8-bit coverage texture, each glyph (face, glyph, size, bold,
// italic) drawn once, and the textured quads that draw a laid-out text from it. The renderer uploads
// only the rows drawn since its last upload (TakeDirtyRows), and all of it when the atlas grew.
#include <cstdint>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/FontFace.h"
#include "engine/text/TextLayout.h"

namespace engine {

struct AtlasGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas
    int left = 0, top = 0;                    // bearings from the pen point (top: up to the first row)
};

// Positions in the layout's pixels (y down), uvs in [0, 1] with v down the atlas rows.
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color color{1, 1, 1, 1};
};

class GlyphAtlas {
public:
    // The atlas grows taller (keeping what it holds) up to maxHeight rows.
    explicit GlyphAtlas(int width = 512, int height = 256, int maxHeight = 4096);

    // The glyph's place, drawn on first request; null for a glyph without pixels (a space) or one that
    // no longer fits (logged once per atlas).
    const AtlasGlyph* Glyph(const FontFace& face, uint32_t glyph, int pixelSize, bool bold, bool italic);
    // Quads of every visible glyph of a layout, drawing the ones still missing.
    std::vector<GlyphQuad> Quads(const TextLayoutResult& layout);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<uint8_t>& Alpha() const { return m_Alpha; }
    // Glyphs drawn so far (those without pixels included).
    size_t GlyphCount() const { return m_Glyphs.size(); }
    // Glyphs rasterised into any atlas of the process so far, for measuring what a change draws.
    static size_t RasterisedTotal();
    // Changes whenever pixels change.
    uint64_t Version() const { return m_Version; }
    // Changes only when the uvs of glyphs already placed change (the atlas grew or was cleared): quads
    // made before stay good while it holds.
    uint64_t LayoutVersion() const { return m_LayoutVersion; }
    // The rows drawn since the last call, [top, bottom) (empty when none), and whether the whole atlas
    // is to be uploaded again (it grew or was cleared since).
    struct DirtyRows {
        int top = 0, bottom = 0;
        bool whole = false;
    };
    DirtyRows TakeDirtyRows();
    // White pixels with the coverage as alpha, for an RGBA8 texture.
    std::shared_ptr<Texture> ToTexture(const std::string& name) const;
    void Clear();

private:
    struct Key {
        const FontFace* face;
        uint32_t glyph;
        int size;
        uint8_t flags;  // 1 bold, 2 italic
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.face);
            h ^= (static_cast<size_t>(k.glyph) << 20) ^ (static_cast<size_t>(k.size) << 4) ^ k.flags;
            return h * 0x9E3779B97F4A7C15ull;
        }
    };
    struct Slot {
        bool visible = false;
        AtlasGlyph glyph;
    };
    bool Place(int w, int h, int& x, int& y);

    int m_Width, m_Height, m_MaxHeight;
    std::vector<uint8_t> m_Alpha;
    std::unordered_map<Key, Slot, KeyHash> m_Glyphs;
    int m_ShelfX = 0, m_ShelfY = 0, m_ShelfHeight = 0;
    uint64_t m_Version = 0;
    uint64_t m_LayoutVersion = 0;
    DirtyRows m_Dirty{0, 0, true};
    bool m_FullLogged = false;
};

}  // namespace engine
