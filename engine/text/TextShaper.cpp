/*
 * Splits a paragraph into runs that a font can shape in one call, and shapes them. Itemize works
 * out per-character direction levels, scripts and faces for the whole paragraph, and its result
 * can then be passed to Shape for any range, such as a wrapped line. Shape groups neighbours with
 * equal properties, swaps in styled faces or marks the effects to draw, and returns glyphs with
 * advances in em. Advances spreads those over the characters in pixels, for finding line breaks.
 */
#include "engine/text/TextShaper.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace engine {
namespace {

bool IsUndetermined(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Characters that belong to the one before them: marks, joiners, variation selectors.
bool AttachesToPrevious(char32_t c) {
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

}  // namespace

// A line feed is not counted, as paragraphs are split at it before they get here.
bool IsWhiteSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The arrays in the result run parallel to the text. Styles are padded with 0 or cut to its
// length, so a caller with one style may pass an empty list.
ParagraphItems TextShaper::Itemize(std::u32string text, std::vector<uint16_t> styles) const {
    ParagraphItems it;
    const size_t n = text.size();
    it.text = std::move(text);
    it.styles = std::move(styles);
    it.styles.resize(n, 0);
    it.levels.assign(n, 0);
    it.scripts.assign(n, 0);
    it.faces.assign(n, m_Chain.Primary());
    if (n == 0) return it;
    const auto* chars = reinterpret_cast<const FriBidiChar*>(it.text.data());

    // Embedding levels; the paragraph's direction comes from its first strong character.
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    // A neutral start value leaves the direction to be found from the text, and the call writes
    // the result back into dir. If it fails, the levels stay 0 and the paragraph reads left to
    // right.
    FriBidiParType dir = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &dir,
                                            levels.data()) > 0) {
        for (size_t i = 0; i < n; ++i) it.levels[i] = static_cast<uint8_t>(levels[i]);
        it.baseLevel = FRIBIDI_IS_RTL(dir) ? 1 : 0;
    }

    // Scripts: common and inherited characters take the script before them (or, at the start, after).
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    hb_script_t last = HB_SCRIPT_INVALID;
    for (size_t i = 0; i < n; ++i) {
        hb_script_t s = hb_unicode_script(ufuncs, it.text[i]);
        if (IsUndetermined(s)) {
            it.scripts[i] = last == HB_SCRIPT_INVALID ? 0 : static_cast<uint32_t>(last);
            continue;
        }
        // The first character with a script of its own also fills those before it: in "12 abc" the
        // digits and the space become Latin at index 3. If there is none, the scripts stay 0.
        if (last == HB_SCRIPT_INVALID)
            for (size_t k = 0; k < i; ++k) it.scripts[k] = static_cast<uint32_t>(s);
        last = s;
        it.scripts[i] = static_cast<uint32_t>(s);
    }

    // Faces: the first of the chain that has the character. Neutral characters (spaces, digits,
    // punctuation) keep the face of their neighbours where it has them, so they do not split runs.
    auto pick = [&](char32_t c) -> const FontFace* {
        for (const auto& f : m_Chain.regular)
            if (f->HasGlyph(c)) return f.get();
        if (auto f = m_Library.FaceForCharacter(c)) return f.get();
        return m_Chain.Primary();
    };
    // Two passes are needed: the first settles the characters with a script of their own, so that
    // the second can look ahead to a face already chosen.
    std::vector<bool> neutral(n, false);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = it.text[i];
        // A mark must share the face of the character before it, because a change of face would
        // start a new run and part it from its base.
        if (AttachesToPrevious(c) && i > 0) {
            it.faces[i] = it.faces[i - 1];
        } else if (IsUndetermined(hb_unicode_script(ufuncs, c))) {
            neutral[i] = true;
        } else {
            it.faces[i] = pick(c);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (!neutral[i]) continue;
        char32_t c = it.text[i];
        // This pass goes left to right, so the face before is already final, even for a neutral
        // character. A row of spaces and punctuation thus carries one face along.
        const FontFace* prev = i > 0 ? it.faces[i - 1] : nullptr;
        const FontFace* next = nullptr;
        for (size_t k = i + 1; k < n && !next; ++k)
            if (!neutral[k]) next = it.faces[k];
        if (prev && prev->HasGlyph(c))
            it.faces[i] = prev;
        else if (next && next->HasGlyph(c))
            it.faces[i] = next;
        else
            it.faces[i] = pick(c);
    }
    return it;
}

std::vector<ShapedRun> TextShaper::Shape(const ParagraphItems& items, size_t begin, size_t end,
                                         const std::vector<TextStyle>& styles, bool lineEnd) const {
    std::vector<ShapedRun> runs;
    end = std::min(end, items.text.size());
    if (begin >= end) return runs;
    // A copy of the levels, since the reset below holds for this line only and the items are
    // shared by all lines of the paragraph.
    std::vector<uint8_t> levels(items.levels.begin() + static_cast<ptrdiff_t>(begin),
                                items.levels.begin() + static_cast<ptrdiff_t>(end));
    // Spaces at the end of a line take the paragraph's level, so that reordering puts them at the
    // outer edge, where the layouter expects them.
    if (lineEnd)
        for (size_t k = levels.size(); k > 0 && IsWhiteSpace(items.text[begin + k - 1]); --k)
            levels[k - 1] = items.baseLevel;

    const std::u32string line = items.text.substr(begin, end - begin);
    auto styleOf = [&](uint16_t s) -> const TextStyle& {
        static const TextStyle plain;
        return s < styles.size() ? styles[s] : plain;
    };
    size_t i = begin;
    while (i < end) {
        // The run extends while level, script, face and style all agree, as a shaping call takes a
        // single value of each.
        size_t j = i + 1;
        while (j < end && levels[j - begin] == levels[i - begin] && items.scripts[j] == items.scripts[i] &&
               items.faces[j] == items.faces[i] && items.styles[j] == items.styles[i])
            ++j;
        ShapedRun run;
        run.begin = i;
        run.end = j;
        run.level = levels[i - begin];
        run.script = items.scripts[i];
        run.style = items.styles[i];
        const TextStyle& style = styleOf(run.style);
        run.face = items.faces[i];
        if ((style.bold || style.italic) && run.face) {
            // The family's own styled face where it has one, else the nearest drawn with effects.
            size_t k = 0;
            while (k < m_Chain.regular.size() && m_Chain.regular[k].get() != run.face) ++k;
            // The styled lists are read at the index the face has in the regular list. A missing
            // entry gives null, which leads to the next choice; a face from outside the chain
            // matches no regular entry.
            auto at = [&](const std::vector<std::shared_ptr<FontFace>>& v) {
                return k < v.size() ? v[k].get() : nullptr;
            };
            const FontFace* regular = run.face;
            // The closest real face wins. For bold italic text without such a face, a bold one is
            // taken and slanted, then an italic one thickened, and last the regular face gets both
            // effects.
            if (style.bold && style.italic && at(m_Chain.boldItalic)) {
                run.face = at(m_Chain.boldItalic);
            } else if (style.bold && at(m_Chain.bold)) {
                run.face = at(m_Chain.bold);
                run.syntheticItalic = style.italic && !run.face->IsItalic();
            } else if (style.italic && at(m_Chain.italic)) {
                run.face = at(m_Chain.italic);
                run.syntheticBold = style.bold && !run.face->IsBold();
            } else {
                run.syntheticBold = style.bold && !regular->IsBold();
                run.syntheticItalic = style.italic && !regular->IsItalic();
            }
        }
        if (run.face) {
            // The whole line is passed with the run's range in it, so the clusters come back
            // counted from the line's start and are moved to paragraph positions below.
            run.face->Shape(line, i - begin, j - i, run.RightToLeft(), run.script, m_Chain.language, run.glyphs);
            float extra = run.syntheticBold ? kSyntheticBoldAdvance : 0.0f;
            float em = 0;
            for (ShapedGlyph& g : run.glyphs) {
                g.cluster += static_cast<uint32_t>(begin);
                // Thickened glyphs need more room, but those without an advance, such as marks,
                // keep none, or they would push the following text away.
                if (g.advance > 0) g.advance += extra;
                em += g.advance;
            }
            run.width = em * static_cast<float>(style.size);
        }
        // A run without a face is still returned, with no glyphs, so that the runs cover the full
        // range.
        runs.push_back(std::move(run));
        i = j;
    }
    return runs;
}

// A cluster's whole advance goes to its first character. A ligature for three characters at index
// 4, 0.9 em wide at size 20, gives 18 at 4 and 0 at 5 and 6, so line breaking must also check
// cluster starts.
std::vector<float> TextShaper::Advances(const ParagraphItems& items, const std::vector<ShapedRun>& runs,
                                        const std::vector<TextStyle>& styles) {
    std::vector<float> adv(items.text.size(), 0.0f);
    for (const ShapedRun& r : runs) {
        float size = r.style < styles.size() ? static_cast<float>(styles[r.style].size) : 14.0f;
        for (const ShapedGlyph& g : r.glyphs)
            if (g.cluster < adv.size()) adv[g.cluster] += g.advance * size;
    }
    return adv;
}

}  // namespace engine
