#pragma once
// The tuning panel, reached by five taps on the settings page's version number: one text field per
// tuning value of the game data, each under a title that states the value in use. Every keystroke
// that leaves a number applies it at once to whatever reads the value next; nothing is saved.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/ui/PointerEventData.h"
#include "screens/DebuggingPanelCtrl.h"
#include "ui/UIBasePanel.h"
#include "ui/UIOpenParameterBase.h"

namespace dravo {

class DebuggingPanelParam : public UIOpenParameterBase {
public:
    // Run right after the panel has opened; may be empty.
    engine::Action<> OpenAction;
};

class DebuggingPanel : public UIBasePanel {
public:
    explicit DebuggingPanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;

    // The field's whole text as a finite number (blanks around it allowed), or nothing.
    static std::optional<float> ParseValue(std::string_view text);
    // Applies a typed value to tuning value i (held to its range), then writes every title.
    void OnValueChanged(size_t i, const std::string& text);
    // "<title><value with two decimals>" for every pair.
    void OnWriteTitles();
    // The landing clips bounce to the new height a quarter of the way through, back at rest by three
    // quarters.
    void OnChangeClips(float value);
    void OnCloseBtn(engine::PointerEventData&) { Close(); }

    DebuggingPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<DebuggingPanelParam> m_Param;

private:
    template <size_t I>
    void OnField(const std::string& text) {
        OnValueChanged(I, text);
    }
    void Bind(bool bind);
    template <size_t... I>
    void BindFields(bool bind, std::index_sequence<I...>);

    bool m_Bound = false;
    bool m_Mirrored[2] = {false, false};  // the title bar and the rows laid out from the right, for Arabic
};

}  // namespace dravo
