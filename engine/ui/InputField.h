#pragma once
// A one-line (or multi-line) text entry. A tap selects it for typing: it takes the keyboard
// (engine::Input's text input) and shows a blinking caret; typed and pasted text is checked against
// the content type and the character limit and goes in at the caret; an input method's composition
// shows at the caret until it is committed. Backspace and Delete remove a whole character as the
// reader sees it (a base letter with its marks, an emoji sequence); Left, Right, Home and End move
// the caret. Enter (on a single line) or Escape ends the edit, as does a tap elsewhere.
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class Graphic;
class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Email, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    const std::string& GetText() const { return m_Text; }
    // Replaces the text as typed input would (limit and content type apply); listeners hear a change.
    // The caret goes to the end.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    int CharacterLimit() const { return m_Limit; }
    void SetCharacterLimit(int limit);  // 0: no limit
    ContentType GetContentType() const { return m_Content; }
    void SetContentType(ContentType t) { m_Content = t; }
    LineType GetLineType() const { return m_Line; }
    void SetLineType(LineType t) { m_Line = t; }
    bool ReadOnly() const { return m_ReadOnly; }
    void SetReadOnly(bool v) { m_ReadOnly = v; }

    // The text shown (the field's text, masked for passwords; rich text is turned off on it) and the
    // placeholder shown when empty.
    Text* TextComponent() const { return m_TextComponent; }
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const { return m_Placeholder; }
    void SetPlaceholder(Graphic* g);
    // Where a template's field finds them at its start when none was set: the first Text of a child
    // of that name (below the field), and the first graphic of the other.
    void SetChildNames(std::string textChild, std::string placeholderChild);

    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    // Ends the edit: onEndEdit runs with the text.
    void DeactivateInputField();

    // Editing at the caret while focused (what the keyboard events do).
    void InsertText(const std::string& utf8);
    // Line breaks become spaces on a single line.
    void Paste(const std::string& utf8);
    void Backspace();
    void DeleteForward();
    void Submit();
    // The input method's text being composed (empty when it is committed or cancelled) and its caret
    // in code points; shown at the caret, not part of the text.
    void SetComposition(const std::string& utf8, int cursor);
    const std::string& Composition() const { return m_Composition; }
    // One key as the keyboard gives it while focused.
    void HandleKey(Key key);

    // Byte offset of the caret in the text, always at a character boundary.
    size_t CaretPosition() const { return m_Caret; }
    void SetCaretPosition(size_t bytes);
    void MoveCaret(int characters);  // by whole characters, negative to the left

    // The caret's look: a bar of this width (UI units) in the text's colour unless set, blinking
    // on and off once per period (game seconds; 0 keeps it on).
    float CaretWidth() const { return m_CaretWidth; }
    void SetCaretWidth(float w) { m_CaretWidth = w > 0 ? w : 1.0f; }
    float CaretBlinkPeriod() const { return m_BlinkPeriod; }
    void SetCaretBlinkPeriod(float seconds) { m_BlinkPeriod = seconds < 0 ? 0 : seconds; }
    void SetCaretColor(const Color& c);
    // The caret's bar (made on the first focus, a child of the text component), and whether it shows now.
    Image* Caret() const { return m_CaretImage; }
    bool CaretShown() const;
    // The part of the display text in view on a single line too long for its box (code points).
    int FirstShownCharacter() const { return m_ShownStart; }

    CallbackList<const std::string&>& OnValueChanged() { return m_OnValueChanged; }
    CallbackList<const std::string&>& OnEndEdit() { return m_OnEndEdit; }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    std::string Accept(const std::string& typed, size_t at) const;
    void Assign(std::string text, bool notify);
    void Refresh();
    void PlaceCaret();
    void EnsureCaret();
    void RestartBlink();
    void HandleEvent(const TextEvent& e);
    glm::vec4 ScreenRect() const;

    std::string m_Text;
    std::string m_TextChild = "Text";
    std::string m_PlaceholderChild = "Placeholder";
    size_t m_Caret = 0;
    std::string m_Composition;
    int m_CompositionCursor = 0;
    int m_Limit = 0;
    ContentType m_Content = ContentType::Standard;
    LineType m_Line = LineType::SingleLine;
    bool m_ReadOnly = false;
    bool m_Focused = false;
    Text* m_TextComponent = nullptr;
    Graphic* m_Placeholder = nullptr;
    Image* m_CaretImage = nullptr;
    GameObject* m_CaretObject = nullptr;
    float m_CaretWidth = 3.0f;
    float m_BlinkPeriod = 1.0f;
    bool m_CaretColorSet = false;
    Color m_CaretColor{1, 1, 1, 1};
    float m_BlinkStart = 0.0f;
    // What the text component shows: the display text from this code point, and where in it the caret is.
    int m_ShownStart = 0;
    int m_ShownCaret = 0;
    std::string m_Shown;
    CallbackList<const std::string&> m_OnValueChanged;
    CallbackList<const std::string&> m_OnEndEdit;
};

}  // namespace engine
