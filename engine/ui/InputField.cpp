/*
 * Edits UTF-8 text from keyboard, paste and input method events and shows it in a Text component
 * with a blinking caret. While the field is focused and owns the text input, Update passes the
 * frame's events to HandleEvent. Insertions are filtered by Accept and end in Assign, which stores
 * the text, redraws through Refresh and then tells the listeners. Refresh records which stretch is
 * shown and where the caret falls in it, and PlaceCaret relies on that record. m_Caret is a byte
 * offset into m_Text, while positions in the shown text count code points.
 */
#include "engine/ui/InputField.h"

#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {

// Characters looked at on either side of the caret when fitting a long line into its box: more than
// any box shows, few enough that a keystroke in a very long text stays cheap.
constexpr int kFitWindow = 512;

// The length comes from the first byte alone. A stray continuation byte (0x80 to 0xBF) counts as a
// sequence of one, so loops that step by the result keep advancing on malformed text.
size_t SequenceLength(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Puts six bits in each continuation byte and the rest in the lead byte. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The range counts code points, not bytes, and an end past the string is cut to its size.
std::string EncodeUtf8(const std::u32string& s, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < s.size(); ++i) AppendUtf8(out, s[i]);
    return out;
}

// Code points of s with the byte offset each starts at (and the end offset last).
struct CodePoint {
    char32_t cp;
    size_t at;
};
std::vector<CodePoint> Split(const std::string& s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        // A sequence cut off by the end of the string is shortened to the bytes that are left, so
        // substr and the step stay inside s.
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(s[i])), s.size() - i);
        std::u32string one = DecodeUtf8(s.substr(i, n));
        // Bytes that decode to nothing still get an entry, so every stretch of s keeps an offset
        // the caret logic can use.
        out.push_back({one.empty() ? U'\uFFFD' : one[0], i});
        i += n;
    }
    return out;
}

// Code points that attach to the one before: the zero width joiner, the emoji skin tones, the tag
// characters, and whatever Unicode classes as a mark.
bool IsExtend(char32_t c) {
    if (c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)) return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
}
bool IsRegional(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

enum class Jamo { None, L, V, T, LV, LVT };
Jamo JamoOf(char32_t c) {
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Jamo::L;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Jamo::V;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Jamo::T;
    // Precomposed syllables come in blocks of 28, the first of each having no trailing consonant:
    // U+AC00 is LV, U+AC01 is LVT. Only an LV syllable can still take a trailing T.
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 == 0 ? Jamo::LV : Jamo::LVT;
    return Jamo::None;
}

// Byte offsets where a reader's characters begin, and the text's end: the grapheme clusters of
// the common cases (marks, emoji modifier and joiner sequences, flags, Hangul syllables, CR LF).
std::vector<size_t> Boundaries(const std::string& s) {
    std::vector<CodePoint> cps = Split(s);
    std::vector<size_t> out;
    // Counts the regional indicators in a row before the current code point. An odd count means
    // the previous one is the first half of a flag, so four in a row (16 bytes) give boundaries at
    // 0 and 8, then the end at 16.
    int regionalRun = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i].cp;
        bool join = false;
        if (i > 0) {
            char32_t p = cps[i - 1].cp;
            Jamo pj = JamoOf(p), cj = JamoOf(c);
            join = (p == '\r' && c == '\n') || IsExtend(c) || (p == 0x200D && i > 1) ||
                   (IsRegional(c) && IsRegional(p) && regionalRun % 2 == 1) ||
                   (pj == Jamo::L && cj != Jamo::None && cj != Jamo::T) ||
                   ((pj == Jamo::LV || pj == Jamo::V) && (cj == Jamo::V || cj == Jamo::T)) ||
                   ((pj == Jamo::LVT || pj == Jamo::T) && cj == Jamo::T);
            // Line breaks override the other rules: only CR LF stays together, so a combining mark
            // after a line feed starts a character of its own.
            if (c == '\n' || c == '\r' || p == '\n') join = join && p == '\r' && c == '\n';
        }
        regionalRun = IsRegional(c) ? regionalRun + 1 : 0;
        if (!join) out.push_back(cps[i].at);
    }
    // The end is added even for empty text, so the result is never empty and a lower_bound for an
    // offset within the text always finds an entry.
    out.push_back(s.size());
    return out;
}

size_t CodePointCount(const std::string& s, size_t from = 0, size_t to = std::string::npos) {
    to = std::min(to, s.size());
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts once.
    for (size_t i = from; i < to; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

bool Secret(InputField::ContentType t) {
    return t == InputField::ContentType::Password || t == InputField::ContentType::Pin;
}

}  // namespace

// The part of typed that the field takes at byte offset `at`: the limit and the content type apply.
std::string InputField::Accept(const std::string& typed, size_t at) const {
    std::string out;
    // The limit and the single dot and minus are judged against the text already in m_Text plus
    // what this call has accepted. With a limit of 5 and "abc" in the field, typing "wxyz" yields
    // "wx".
    size_t count = CodePointCount(m_Text);
    bool hasDot = m_Text.find('.') != std::string::npos;
    bool hasMinus = m_Text.find('-') != std::string::npos;
    for (size_t i = 0; i < typed.size();) {
        size_t n = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
        std::string ch = typed.substr(i, n);
        i += n;
        if (m_Limit > 0 && count >= static_cast<size_t>(m_Limit)) break;
        // A multi-byte character leaves c as zero, which the numeric, Pin, Alphanumeric and Email
        // cases refuse; the default case takes it.
        char c = ch.size() == 1 ? ch[0] : '\0';
        // Control characters never go in; a line break only where the field keeps them.
        if (ch.size() == 1 && (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) &&
            !(c == '\n' && m_Line == LineType::MultiLineNewline))
            continue;
        // A minus is taken only as the first accepted character at offset 0, so the caret's
        // position matters as well as the text.
        bool atStart = at == 0 && out.empty();
        bool ok = true;
        switch (m_Content) {
            case ContentType::IntegerNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && atStart && !hasMinus);
                break;
            case ContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && atStart && !hasMinus) || (c == '.' && !hasDot);
                break;
            case ContentType::Pin: ok = c >= '0' && c <= '9'; break;
            case ContentType::Alphanumeric: ok = c != '\0' && std::isalnum(static_cast<unsigned char>(c)); break;
            case ContentType::Email: ok = c != '\0' && c != ' '; break;
            default: break;
        }
        // A refused character is skipped and the rest still gets its turn: typing "2.7" after
        // "1.5" in a decimal field adds "27".
        if (!ok) continue;
        if (c == '.') hasDot = true;
        if (c == '-') hasMinus = true;
        out += ch;
        ++count;
    }
    return out;
}

// Expects m_Caret to be set for the new text already. Unchanged text is still redrawn, because the
// caret may have moved, but listeners hear nothing. They are called last, so they see the new
// text, caret and display together.
void InputField::Assign(std::string text, bool notify) {
    if (text == m_Text) {
        Refresh();
        return;
    }
    m_Text = std::move(text);
    m_Caret = std::min(m_Caret, m_Text.size());
    Refresh();
    if (notify) m_OnValueChanged.Invoke(m_Text);
}

void InputField::SetText(const std::string& text) {
    // The old text is set aside while Accept runs, so its length, dot and minus do not count
    // against the replacement. It is put back afterwards because Assign compares with it to decide
    // whether anything changed.
    std::string old;
    old.swap(m_Text);
    std::string accepted = Accept(text, 0);
    m_Text.swap(old);
    m_Caret = accepted.size();
    Assign(std::move(accepted), true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    std::string old;
    old.swap(m_Text);
    std::string accepted = Accept(text, 0);
    m_Text.swap(old);
    m_Caret = accepted.size();
    Assign(std::move(accepted), false);
}

void InputField::SetCharacterLimit(int limit) {
    // Zero means no limit, and negative values are treated the same.
    m_Limit = limit < 0 ? 0 : limit;
    if (m_Limit > 0 && CodePointCount(m_Text) > static_cast<size_t>(m_Limit)) SetText(m_Text);
}

void InputField::SetTextComponent(Text* t) {
    m_TextComponent = t;
    // Typed characters show as they are: "<b>" is three characters, not markup.
    if (t) t->SetRichText(false);
    Refresh();
}
void InputField::SetPlaceholder(Graphic* g) {
    m_Placeholder = g;
    Refresh();
}

void InputField::SetCaretPosition(size_t bytes) {
    std::vector<size_t> b = Boundaries(m_Text);
    // An offset inside a character moves forward to that character's end. The clamp to the text
    // size guarantees that the search finds a boundary.
    auto it = std::lower_bound(b.begin(), b.end(), std::min(bytes, m_Text.size()));
    m_Caret = *it;
    RestartBlink();
    Refresh();
}

void InputField::MoveCaret(int characters) {
    std::vector<size_t> b = Boundaries(m_Text);
    auto it = std::lower_bound(b.begin(), b.end(), m_Caret);
    // Steps over whole characters and stops at either end. For "a" followed by a two-byte letter
    // the boundaries are 0, 1, 3, so -1 from offset 3 lands on 1.
    long index = std::clamp<long>(static_cast<long>(it - b.begin()) + characters, 0, static_cast<long>(b.size()) - 1);
    m_Caret = b[static_cast<size_t>(index)];
    RestartBlink();
    Refresh();
}

void InputField::SetCaretColor(const Color& c) {
    m_CaretColor = c;
    // Remembers that a colour was chosen, since the caret image may not exist yet; without it
    // EnsureCaret copies the text's colour.
    m_CaretColorSet = true;
    if (m_CaretImage) m_CaretImage->SetColor(c);
}

bool InputField::CaretShown() const { return m_CaretImage && m_CaretImage->Enabled() && m_CaretObject->ActiveSelf(); }

// Starts the visible half of the blink anew, so the caret stays lit while the user types or moves
// it.
void InputField::RestartBlink() { m_BlinkStart = Time::TimeSinceStart(); }

void InputField::Refresh() {
    if (m_Placeholder) m_Placeholder->SetEnabled(m_Text.empty() && m_Composition.empty());
    if (!m_TextComponent) return;
    std::string before = m_Text.substr(0, m_Caret), after = m_Text.substr(m_Caret);
    if (Secret(m_Content)) {
        // One star for each code point keeps the caret's index the same in the masked text as in
        // the real one.
        before = std::string(CodePointCount(before), '*');
        after = std::string(CodePointCount(after), '*');
    }
    std::u32string display = DecodeUtf8(before + m_Composition + after);
    // The composition is shown at the caret without being part of m_Text, so the shown caret is
    // the code points before it plus the input method's own cursor, clamped to the composition.
    int caret = static_cast<int>(CodePointCount(before)) +
                std::clamp(m_CompositionCursor, 0, static_cast<int>(CodePointCount(m_Composition)));
    int len = static_cast<int>(display.size());
    int start = 0, end = len;
    RectTransform* rt = RectTransform::Of(m_TextComponent->GetGameObject());
    float width = rt ? rt->Rect().width : 0.0f;
    const ITextMeasurer& m = Text::Measurer();
    int size = m_TextComponent->FontSize();
    const std::string& font = m_TextComponent->Font();
    auto fits = [&](int from, int to) {
        return m.Width(EncodeUtf8(display, static_cast<size_t>(from), static_cast<size_t>(to)), font, size) <= width;
    };
    // A single line longer than its box shows the stretch around the caret, as far left as still fits.
    if (m_Line == LineType::SingleLine && width > 0 && !fits(0, len)) {
        // Starting from the last shown position keeps the text from jumping while the caret moves
        // inside the visible stretch.
        start = std::clamp(m_ShownStart, 0, caret);
        if (!fits(start, caret)) {
            // Binary search for the smallest start from which the text up to the caret still fits.
            // If the box holds five equal characters and the caret is at 8 of 8, start becomes 3
            // and characters 3 to 7 are shown. The empty range at the caret is the fallback.
            int lo = std::max(start, caret - kFitWindow), hi = caret;  // smallest start that fits
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                if (fits(mid, caret)) hi = mid;
                else lo = mid + 1;
            }
            start = lo;
        } else if (fits(start, len)) {
            int lo = std::max(0, start - kFitWindow), hi = start;  // text went from the end: pull back
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                if (fits(mid, len)) hi = mid;
                else lo = mid + 1;
            }
            start = lo;
        }
        int lo = caret, hi = std::min(len, caret + kFitWindow);  // largest end that fits
        while (lo < hi) {
            // Rounding up is needed because lo is set to mid: with hi at lo + 1, rounding down
            // would repeat the same mid forever.
            int mid = (lo + hi + 1) / 2;
            if (fits(start, mid)) lo = mid;
            else hi = mid - 1;
        }
        end = lo;
    }
    m_ShownStart = start;
    // Counted from the first shown code point, as PlaceCaret measures within m_Shown and not the
    // whole text.
    m_ShownCaret = caret - start;
    m_Shown = EncodeUtf8(display, static_cast<size_t>(start), static_cast<size_t>(end));
    m_TextComponent->SetText(m_Shown);
}

void InputField::EnsureCaret() {
    // The caret object is made once, on the first activation that has a text component, and reused
    // afterwards.
    if (m_CaretObject || !m_TextComponent) return;
    m_CaretObject = GameObject::Create("Caret", &GetGameObject()->GetTransform());
    RectTransform::Ensure(m_CaretObject);
    m_CaretImage = m_CaretObject->AddComponent<Image>();
    // The bar lies over the text and must not catch touches meant for the field.
    m_CaretImage->SetRaycastTarget(false);
    m_CaretImage->SetColor(m_CaretColorSet ? m_CaretColor : m_TextComponent->GetColor());
}

// The bar at the caret: measured in the text's own box with its font, size and alignment, placed
// in the field's space so it draws over the text.
void InputField::PlaceCaret() {
    if (!m_CaretObject) return;
    bool show = m_Focused && m_TextComponent && m_TextComponent->IsActiveAndEnabled();
    if (show && m_BlinkPeriod > 0) {
        // The bar shows in the first half of each period; a period of zero or less leaves it
        // steadily on.
        float phase = std::fmod(Time::TimeSinceStart() - m_BlinkStart, m_BlinkPeriod);
        show = phase < m_BlinkPeriod * 0.5f;
    }
    m_CaretImage->SetEnabled(show);
    if (!show) return;
    RectTransform* textRect = RectTransform::Of(m_TextComponent->GetGameObject());
    RectTransform* own = RectTransform::Of(GetGameObject());
    RectTransform* caretRect = RectTransform::Of(m_CaretObject);
    if (!textRect || !own || !caretRect) return;
    const ITextMeasurer& m = Text::Measurer();
    const Text& t = *m_TextComponent;
    int size = t.ResolvedFontSize();
    float lineHeight = m.LineHeight(t.Font(), size) * t.LineSpacing();
    UiRect box = textRect->Rect();
    float wrap = t.HorizontalMode() == Text::HorizontalOverflow::Wrap ? box.width : 0.0f;
    std::u32string shown = DecodeUtf8(m_Shown);
    std::string prefix = EncodeUtf8(shown, 0, static_cast<size_t>(std::max(0, m_ShownCaret)));
    TextBlock all = t.Layout();
    // Lays out only the text before the caret, with the same wrapping as the whole. Its last line
    // gives the caret's line, and that line's width gives the caret's x.
    TextBlock upTo = LayoutText(m, prefix.empty() ? std::string() : prefix, t.Font(), size, wrap, t.LineSpacing());
    size_t line = upTo.lines.empty() ? 0 : upTo.lines.size() - 1;
    // A caret after a line break starts the next line.
    if (!prefix.empty() && prefix.back() == '\n') line = upTo.lines.size();
    // Counts the caret's own line even when the layout has no such line yet, as after a final line
    // break, so the block height includes it.
    size_t lines = std::max<size_t>({all.lines.size(), line + 1, 1});
    float x = upTo.lines.empty() || (!prefix.empty() && prefix.back() == '\n')
                  ? 0.0f
                  : m.Width(upTo.lines.back(), t.Font(), size);
    float lineWidth = line < all.lines.size() ? m.Width(all.lines[line], t.Font(), size) : 0.0f;
    // The alignment value holds column and row as a 3 by 3 grid: 4 gives column 1 and row 1,
    // centred both ways.
    int column = static_cast<int>(t.Alignment()) % 3, row = static_cast<int>(t.Alignment()) / 3;
    float left = box.x + (column == 0 ? 0.0f : column == 1 ? (box.width - lineWidth) * 0.5f : box.width - lineWidth);
    float blockHeight = lineHeight * static_cast<float>(lines);
    // The y axis points up, so lines are counted down from top. In a box from 0 to 100 with two
    // lines of 20, the middle row gives top = 70 and line centres at 60 and 40.
    float top = row == 0 ? box.Max().y : row == 1 ? box.y + (box.height + blockHeight) * 0.5f : box.y + blockHeight;
    glm::vec2 local(left + x, top - lineHeight * (static_cast<float>(line) + 0.5f));
    // Text box space to the field's, through the screen.
    glm::vec2 world = textRect->WorldRect().Min() + (local - box.Min()) * (textRect->WorldRect().Size() / glm::max(box.Size(), glm::vec2(1e-4f)));
    glm::vec2 inField = own->WorldToLocal(world);
    // Both anchors sit on the field's pivot, so inField is applied as an offset from that point
    // and the size delta is the bar's real size.
    caretRect->SetAnchors(own->Pivot(), own->Pivot());
    caretRect->SetPivot({0.5f, 0.5f});
    caretRect->SetAnchoredPosition(inField);
    caretRect->SetSizeDelta({m_CaretWidth, lineHeight * 0.9f});
    // Moves the bar behind no sibling, so children added to the field later do not cover it.
    m_CaretObject->GetTransform().SetAsLastSibling();
}

glm::vec4 InputField::ScreenRect() const {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    if (!rt) return glm::vec4(0.0f);
    UiRect r = rt->WorldRect();
    return {r.x, r.y, r.width, r.height};
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable() || m_ReadOnly) return;
    // Activating a field that is already focused, as a click after a select does, must not restart
    // the blink.
    if (!m_Focused) RestartBlink();
    m_Focused = true;
    Input::BeginTextInput(this, ScreenRect());
    EnsureCaret();
    Refresh();
    PlaceCaret();
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    // Cleared before anything is called, so a listener that deactivates the field again returns at
    // once and the end of an edit is reported once. An unfinished composition is dropped, not
    // committed.
    m_Focused = false;
    m_Composition.clear();
    m_CompositionCursor = 0;
    Input::EndTextInput(this);
    Refresh();
    if (m_CaretImage) m_CaretImage->SetEnabled(false);
    m_OnEndEdit.Invoke(m_Text);
}

void InputField::InsertText(const std::string& utf8) {
    if (!m_Focused) return;
    std::string accepted = Accept(utf8, m_Caret);
    // Runs even when nothing is accepted, so a refused key still lights the caret.
    RestartBlink();
    if (accepted.empty()) return;
    std::string t = m_Text;
    t.insert(m_Caret, accepted);
    // Moved before Assign, whose redraw uses the caret together with the new text.
    m_Caret += accepted.size();
    Assign(std::move(t), true);
}

void InputField::Paste(const std::string& utf8) {
    // Accept would drop the line breaks and tabs and run the words together, so they become spaces
    // here. CR LF gives one space: "a\r\nb" turns into "a b".
    if (m_Line != LineType::MultiLineNewline) {
        std::string flat;
        for (size_t i = 0; i < utf8.size(); ++i) {
            char c = utf8[i];
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
            flat += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
        }
        InsertText(flat);
        return;
    }
    std::string kept;
    for (char c : utf8)
        if (c != '\r') kept += c;
    InsertText(kept);
}

void InputField::Backspace() {
    if (!m_Focused || m_Caret == 0) return;
    std::vector<size_t> b = Boundaries(m_Text);
    auto it = std::lower_bound(b.begin(), b.end(), m_Caret);
    // Removes back to the previous character boundary, so a letter with a combining mark goes as
    // one. If the caret is inside a character, only the part before it goes.
    size_t from = it == b.begin() ? 0 : *(it - 1);
    std::string t = m_Text;
    t.erase(from, m_Caret - from);
    m_Caret = from;
    RestartBlink();
    Assign(std::move(t), true);
}

void InputField::DeleteForward() {
    if (!m_Focused || m_Caret >= m_Text.size()) return;
    std::vector<size_t> b = Boundaries(m_Text);
    // upper_bound finds the first boundary past the caret, so the whole character after it is
    // removed and the caret stays put.
    auto it = std::upper_bound(b.begin(), b.end(), m_Caret);
    size_t to = it == b.end() ? m_Text.size() : *it;
    std::string t = m_Text;
    t.erase(m_Caret, to - m_Caret);
    RestartBlink();
    Assign(std::move(t), true);
}

void InputField::Submit() { DeactivateInputField(); }

void InputField::SetComposition(const std::string& utf8, int cursor) {
    if (!m_Focused) return;
    m_Composition = utf8;
    // An empty composition means the input method has cancelled, and the cursor goes back to zero
    // with it.
    m_CompositionCursor = utf8.empty() ? 0 : cursor;
    RestartBlink();
    Refresh();
}

void InputField::HandleKey(Key key) {
    if (!m_Focused) return;
    // While an input method composes, its own keys edit the composition.
    if (!m_Composition.empty() && key != Key::Escape) return;
    switch (key) {
        case Key::Backspace: Backspace(); break;
        case Key::Delete: DeleteForward(); break;
        case Key::Left: MoveCaret(-1); break;
        case Key::Right: MoveCaret(1); break;
        case Key::Home: SetCaretPosition(0); break;
        case Key::End: SetCaretPosition(m_Text.size()); break;
        case Key::Enter:
            // The line break passes through Accept like typed text, so the character limit applies
            // to it too.
            if (m_Line == LineType::MultiLineNewline) InsertText("\n");
            else Submit();
            break;
        case Key::Escape: DeactivateInputField(); break;
        default: break;  // space and letters come as text; the rest mean nothing to a field
    }
}

void InputField::HandleEvent(const TextEvent& e) {
    switch (e.kind) {
        case TextEvent::Kind::Text:
            // A commit replaces the composition it came from.
            m_Composition.clear();
            m_CompositionCursor = 0;
            InsertText(e.text);
            // InsertText returns without redrawing when nothing is accepted, which would leave the
            // old composition on screen.
            Refresh();
            break;
        case TextEvent::Kind::Paste: Paste(e.text); break;
        case TextEvent::Kind::Composition: SetComposition(e.text, e.cursor); break;
        case TextEvent::Kind::Key: HandleKey(e.key); break;
    }
}

void InputField::SetChildNames(std::string textChild, std::string placeholderChild) {
    m_TextChild = std::move(textChild);
    m_PlaceholderChild = std::move(placeholderChild);
}

void InputField::Start() {
    // Searches all descendants with a stack, testing children as their parent is opened. The field
    // itself is never matched, and an empty or unknown name gives null.
    auto below = [this](const std::string& name) -> GameObject* {
        if (name.empty()) return nullptr;
        std::vector<Transform*> open{&GetGameObject()->GetTransform()};
        while (!open.empty()) {
            Transform* t = open.back();
            open.pop_back();
            for (Transform* c : t->Children()) {
                if (c->GetGameObject()->Name() == name) return c->GetGameObject();
                open.push_back(c);
            }
        }
        return nullptr;
    };
    // Names are only a fallback: a component set before Start is kept.
    if (!m_TextComponent)
        if (GameObject* o = below(m_TextChild)) SetTextComponent(o->GetComponent<Text>());
    if (!m_Placeholder)
        if (GameObject* o = below(m_PlaceholderChild)) SetPlaceholder(o->GetComponent<Graphic>());
}

// Submit ends the edit but leaves m_Selected true, so a click needs its own way back into editing.
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() {
    m_Selected = true;
    ActivateInputField();
}
void InputField::OnDeselect() {
    m_Selected = false;
    DeactivateInputField();
}

void InputField::OnDisable() {
    // Ends the edit before the base class handles the disable, so the keyboard is released and
    // listeners get the final text.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnDestroy() {
    // Releases the text input directly instead of through DeactivateInputField, so no end edit
    // callback or redraw runs during destruction.
    Input::EndTextInput(this);
    m_CaretObject = nullptr;
    m_CaretImage = nullptr;
}

void InputField::Update() {
    if (!m_Focused) return;
    if (Input::TextInputOwner() != this) {
        // Another field took the keyboard.
        DeactivateInputField();
        return;
    }
    const std::vector<TextEvent>& events = Input::TextEvents();
    // Listeners may type, or end the edit: work on this frame's events as they were.
    std::vector<TextEvent> batch(events.begin(), events.end());
    for (const TextEvent& e : batch) {
        // Once an event ends the edit, such as Enter in a single line field, the rest of the batch
        // is dropped.
        if (!m_Focused) break;
        HandleEvent(e);
    }
}

void InputField::LateUpdate() {
    // Runs after Update so the bar follows this frame's edits. The check on the image gives an
    // unfocused field one more pass to hide a bar that is still enabled.
    if (m_CaretObject && (m_Focused || m_CaretImage->Enabled())) PlaceCaret();
}

}  // namespace engine
