#pragma once
// The language screen: the list of the seventeen interface languages over the whole screen, and a
// close button. Opened from the settings page.
#include <nlohmann/json.hpp>

#include "engine/ui/PointerEventData.h"
#include "screens/LanguageScrolled.h"
#include "ui/UIBasePanel.h"
#include "ui/UIBasePanelCtrl.h"

namespace dravo {

class LanguageScrolled;
class UIButton;

class LanguagePanelCtrl : public UIBasePanelCtrl {
public:
    explicit LanguagePanelCtrl(const nlohmann::json& f = nlohmann::json::object()) : UIBasePanelCtrl(f) {
        Bind("CloseBtn", CloseBtn);
        Bind("LanguageScrolled", LanguageScrolled);
    }
    UIButton* CloseBtn = nullptr;
    ::dravo::LanguageScrolled* LanguageScrolled = nullptr;
};

class LanguagePanel : public UIBasePanel {
public:
    explicit LanguagePanel(UIOpenParameterPtr param);

    void OnOpen(UIOpenParameterPtr param) override;
    void Close(engine::Action<> callBack = {}) override;
    void OnCloseBtn(engine::PointerEventData&) { Close(); }

private:
    void BindClose(bool bind);

    LanguagePanelCtrl* m_Ctrl = nullptr;
    bool m_CloseBound = false;
    bool m_Mirrored = false;  // the title bar laid out from the right, for Arabic
};

}  // namespace dravo
