#pragma once
// A one-line (or multi-line) text entry. A tap selects it for typing; typed text is checked against
// the content type and the character limit; the edit ends on submit or when another object is
// selected. Text typed on a keyboard arrives through InsertText (the backend's text input).
#include <string>

#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Email, Password, Pin };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    const std::string& GetText() const { return m_Text; }
    // Replaces the text as typed input would (limit and content type apply); listeners hear a change.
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

    // The text shown (the field's text, masked for passwords) and the placeholder shown when empty.
    Text* TextComponent() const { return m_TextComponent; }
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const { return m_Placeholder; }
    void SetPlaceholder(Graphic* g);

    bool IsFocused() const { return m_Focused; }
    void ActivateInputField();
    // Ends the edit: onEndEdit runs with the text.
    void DeactivateInputField();
    // Typing while focused.
    void InsertText(const std::string& utf8);
    void Backspace();
    void Submit();

    CallbackList<const std::string&>& OnValueChanged() { return m_OnValueChanged; }
    CallbackList<const std::string&>& OnEndEdit() { return m_OnEndEdit; }

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void Update() override;

private:
    std::string Validate(const std::string& current, const std::string& typed) const;
    void Assign(std::string text, bool notify);
    void Refresh();

    std::string m_Text;
    int m_Limit = 0;
    ContentType m_Content = ContentType::Standard;
    LineType m_Line = LineType::SingleLine;
    bool m_ReadOnly = false;
    bool m_Focused = false;
    Text* m_TextComponent = nullptr;
    Graphic* m_Placeholder = nullptr;
    CallbackList<const std::string&> m_OnValueChanged;
    CallbackList<const std::string&> m_OnEndEdit;
};

}  // namespace engine
