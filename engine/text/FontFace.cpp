/*
 * Loads a font face, shapes text with HarfBuzz and draws glyphs with FreeType, both reading the
 * same mapped file. Load fills in the family, style and line metrics; Shape and HasGlyph then need
 * only the HarfBuzz font. Rasterize opens the FreeType face on first use and draws one glyph into
 * an alpha bitmap. Shaped measures are in ems, so one result serves any text size, while bitmaps
 * are made for one pixel size.
 */
#include "engine/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <map>
#include <mutex>

namespace engine {

namespace {

// One read-only mapping per font file, shared by its faces (a collection holds four CJK faces) and
// by both libraries: the file's pages are held once however many faces and uses it has.
struct FontFile {
    hb_blob_t* blob = nullptr;
    ~FontFile() { hb_blob_destroy(blob); }
};

// The table holds weak pointers, so a file is unmapped when its last face goes and mapped again on
// the next request. The lock covers the mapping too, so two threads cannot both map one path.
// Failures are not stored, and a later call tries again.
std::shared_ptr<FontFile> MapFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<FontFile>> files;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = files.find(path); it != files.end())
        if (auto held = it->second.lock()) return held;
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return nullptr;
    auto file = std::make_shared<FontFile>();
    file->blob = blob;
    files[path] = file;
    return file;
}

// FreeType's library, shared by every face: opening and closing faces goes through it one at a time.
std::mutex& FreeTypeMutex() {
    static std::mutex mutex;
    return mutex;
}

FT_Library FreeType() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return library;
}

}  // namespace

struct FontFace::Impl {
    std::shared_ptr<FontFile> file;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    float upem = 1000;

    // FreeType opens the face only when a glyph is first drawn; measuring never needs it.
    mutable std::mutex ftMutex;
    mutable FT_Face ftFace = nullptr;
    mutable bool ftFailed = false;

    // The body runs before the members are destroyed, so the mapped file is still there when
    // FreeType closes a face that reads from it.
    ~Impl() {
        if (ftFace) {
            std::lock_guard<std::mutex> lock(FreeTypeMutex());
            FT_Done_Face(ftFace);
        }
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
    }

    // The caller must hold ftMutex, which guards ftFace and ftFailed; the library lock is taken
    // second. A failure is remembered, so a bad face is not opened again for each glyph.
    bool OpenFreeType(int index) const {
        if (ftFace) return true;
        if (ftFailed) return false;
        std::lock_guard<std::mutex> lock(FreeTypeMutex());
        unsigned length = 0;
        const char* data = hb_blob_get_data(file->blob, &length);
        FT_Library library = FreeType();
        if (!library || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data), static_cast<FT_Long>(length),
                                           index, &ftFace) != 0) {
            ftFailed = true;
            ftFace = nullptr;
            return false;
        }
        return true;
    }
};

std::shared_ptr<FontFace> FontFace::Load(const std::string& path, int faceIndex, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<FontFace> {
        if (error) *error = why;
        return nullptr;
    };
    std::shared_ptr<FontFile> file = MapFile(path);
    if (!file) return fail("cannot read " + path);
    unsigned count = hb_face_count(file->blob);
    // The negative test comes first, so the cast cannot turn -1 into a huge index. A file that is
    // not a font counts zero faces.
    if (faceIndex < 0 || static_cast<unsigned>(faceIndex) >= count)
        return fail(count == 0 ? path + " is not a font" : path + " has no face " + std::to_string(faceIndex));
    std::shared_ptr<FontFace> f(new FontFace());
    f->m_Impl = std::make_unique<Impl>();
    Impl& im = *f->m_Impl;
    im.file = std::move(file);
    im.face = hb_face_create(im.file->blob, static_cast<unsigned>(faceIndex));
    im.font = hb_font_create(im.face);
    im.upem = static_cast<float>(hb_face_get_upem(im.face));
    if (im.upem <= 0) im.upem = 1000;
    f->m_Path = path;
    f->m_FaceIndex = faceIndex;

    char name[256];
    unsigned len = sizeof(name);
    if (hb_ot_name_get_utf8(im.face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_LANGUAGE_INVALID, &len, name) == 0) {
        // The first call overwrote the length with the size of its result, so the buffer size is
        // set again before the fallback to the older family name.
        len = sizeof(name);
        hb_ot_name_get_utf8(im.face, HB_OT_NAME_ID_FONT_FAMILY, HB_LANGUAGE_INVALID, &len, name);
    }
    f->m_Family.assign(name, len);
    // Semi-bold, at weight 600, already counts as bold.
    f->m_Bold = hb_style_get_value(im.font, HB_STYLE_TAG_WEIGHT) >= 600.0f;
    f->m_Italic = hb_style_get_value(im.font, HB_STYLE_TAG_ITALIC) > 0.5f ||
                  hb_style_get_value(im.font, HB_STYLE_TAG_SLANT_ANGLE) != 0.0f;

    hb_position_t asc = 0, desc = 0, gap = 0;
    if (hb_ot_metrics_get_position(im.font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &asc) &&
        hb_ot_metrics_get_position(im.font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &desc)) {
        hb_ot_metrics_get_position(im.font, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &gap);
        f->m_Ascender = static_cast<float>(asc) / im.upem;
        // HarfBuzz gives a descender below the baseline as negative, and the sign is flipped here:
        // -500 in a 2000-unit em becomes 0.25.
        f->m_Descender = static_cast<float>(-desc) / im.upem;
        f->m_LineGap = static_cast<float>(gap) / im.upem;
    }
    return f;
}

FontFace::~FontFace() = default;

bool FontFace::HasGlyph(char32_t c) const {
    hb_codepoint_t g = 0;
    // Glyph 0 is the font's "missing glyph" box, so it does not count as having the character.
    return hb_font_get_nominal_glyph(m_Impl->font, c, &g) && g != 0;
}

void FontFace::Shape(const std::u32string& text, size_t start, size_t count, bool rightToLeft, uint32_t script,
                     const std::string& language, std::vector<ShapedGlyph>& out) const {
    struct Buffer {
        hb_buffer_t* b = hb_buffer_create();
        ~Buffer() { hb_buffer_destroy(b); }
    };
    thread_local Buffer held;  // reused: shaping allocates nothing once it has grown
    hb_buffer_t* buffer = held.b;
    // Also resets direction, script and language, so nothing carries over from the previous run,
    // while the memory is kept.
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with a range, so letters that join across the run's edges are
    // shaped in context. Cluster values are therefore indices into the full text, not into the
    // run.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(count));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (script) hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
    if (!language.empty()) hb_buffer_set_language(buffer, hb_language_from_string(language.c_str(), -1));
    // Fills in only what is still unset, so a given script or language is kept.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_Impl->font, buffer, nullptr, 0);

    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    float inv = 1.0f / m_Impl->upem;
    out.reserve(out.size() + n);
    for (unsigned i = 0; i < n; ++i) {
        ShapedGlyph g;
        g.glyph = info[i].codepoint;
        g.cluster = info[i].cluster;
        // The font's default scale is its units per em, so an advance of 1024 in a 2048-unit font
        // becomes 0.5 em.
        g.advance = static_cast<float>(pos[i].x_advance) * inv;
        g.offsetX = static_cast<float>(pos[i].x_offset) * inv;
        g.offsetY = static_cast<float>(pos[i].y_offset) * inv;
        out.push_back(g);
    }
}

bool FontFace::Rasterize(uint32_t glyph, int pixelSize, bool bold, bool italic, GlyphBitmap& out) const {
    out = GlyphBitmap{};
    // Size, transform and glyph slot all live on the shared face, so the lock is held until the
    // pixels are copied out.
    std::lock_guard<std::mutex> lock(m_Impl->ftMutex);
    if (pixelSize <= 0 || !m_Impl->OpenFreeType(m_FaceIndex)) return false;
    FT_Face face = m_Impl->ftFace;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Light hinting keeps the advances the shaper measured (unhinted) close to what is drawn.
    // A slant of about 12 degrees where the family has no italic of its own.
    FT_Matrix shear{0x10000, italic ? 0x0366A : 0, 0, 0x10000};
    // The transform stays on the face between calls, so an upright glyph has to clear the one an
    // italic glyph left.
    FT_Set_Transform(face, italic ? &shear : nullptr, nullptr);
    if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The product is the em height in 64ths of a pixel, and a 24th of it is added: at 48
        // pixels that is 3072 / 24 = 128, or 2 pixels. It must come before rendering, as it
        // changes the outline.
        FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&slot->outline, strength);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.alpha.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // Rows are copied one by one because FreeType's row stride can exceed the width, while the
        // output is tightly packed.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + out.width, out.alpha.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return true;
}

}  // namespace engine
