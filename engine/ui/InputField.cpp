#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {
size_t CodePoints(const std::string& s) { return DecodeUtf8(s).size(); }

// The UTF-8 characters of s, one string each.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0) n = 4;
        else if (c >= 0xE0) n = 3;
        else if (c >= 0xC0) n = 2;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}
}  // namespace

std::string InputField::Validate(const std::string& current, const std::string& typed) const {
    std::string out = current;
    for (const std::string& ch : Characters(typed)) {
        if (m_Limit > 0 && CodePoints(out) >= static_cast<size_t>(m_Limit)) break;
        char c = ch.size() == 1 ? ch[0] : '\0';
        if (c == '\r') continue;
        if (c == '\n' && m_Line != LineType::MultiLineNewline) continue;
        bool ok = true;
        switch (m_Content) {
            case ContentType::IntegerNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && out.empty());
                break;
            case ContentType::DecimalNumber:
                ok = (c >= '0' && c <= '9') || (c == '-' && out.empty()) ||
                     (c == '.' && out.find('.') == std::string::npos);
                break;
            case ContentType::Pin: ok = c >= '0' && c <= '9'; break;
            case ContentType::Alphanumeric: ok = c != '\0' && std::isalnum(static_cast<unsigned char>(c)); break;
            case ContentType::Email: ok = c != '\0' && c != ' '; break;
            default: break;
        }
        if (ok) out += ch;
    }
    return out;
}

void InputField::Assign(std::string text, bool notify) {
    if (text == m_Text) {
        Refresh();
        return;
    }
    m_Text = std::move(text);
    Refresh();
    if (notify) m_OnValueChanged.Invoke(m_Text);
}

void InputField::SetText(const std::string& text) { Assign(Validate("", text), true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Assign(Validate("", text), false); }

void InputField::SetCharacterLimit(int limit) {
    m_Limit = limit < 0 ? 0 : limit;
    Assign(Validate("", m_Text), true);
}

void InputField::SetTextComponent(Text* t) {
    m_TextComponent = t;
    Refresh();
}
void InputField::SetPlaceholder(Graphic* g) {
    m_Placeholder = g;
    Refresh();
}

void InputField::Refresh() {
    if (m_TextComponent) {
        if (m_Content == ContentType::Password || m_Content == ContentType::Pin)
            m_TextComponent->SetText(std::string(CodePoints(m_Text), '*'));
        else
            m_TextComponent->SetText(m_Text);
    }
    if (m_Placeholder) m_Placeholder->SetEnabled(m_Text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActiveAndEnabled() || !IsInteractable() || m_ReadOnly) return;
    m_Focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_Focused) return;
    m_Focused = false;
    m_OnEndEdit.Invoke(m_Text);
}

void InputField::InsertText(const std::string& utf8) {
    if (!m_Focused) return;
    Assign(Validate(m_Text, utf8), true);
}

void InputField::Backspace() {
    if (!m_Focused || m_Text.empty()) return;
    auto chars = Characters(m_Text);
    chars.pop_back();
    std::string t;
    for (auto& c : chars) t += c;
    Assign(t, true);
}

void InputField::Submit() { DeactivateInputField(); }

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
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (m_Focused && m_Line != LineType::MultiLineNewline && Input::GetKeyDown(Key::Enter)) Submit();
}

}  // namespace engine
