/*
 * Makes the settings screens' components available to templates by name and their panels available
 * to UIManager. It also fills in the settlement's hook for opening the rating panel.
 */
#include "screens/SettingTypes.h"

#include <memory>

#include "core/UIConst.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/InputField.h"
#include "game/SettlementPanel.h"
#include "screens/DebuggingPanel.h"
#include "screens/EvaluationPanel.h"
#include "screens/LanguageItem.h"
#include "screens/LanguagePanel.h"
#include "screens/LanguageScrolled.h"
#include "screens/SettingPanel.h"
#include "ui/UIManager.h"

namespace dravo {

// Kept apart from the panels so that templates can be used without registering any. RegisterOnce
// allows this to be called again, as RegisterSettingPanels does for itself.
void RegisterSettingTypes() {
    engine::ComponentRegistry::RegisterOnce<SettingPanel>("SettingPanel");
    engine::ComponentRegistry::RegisterOnce<LanguagePanelCtrl>("LanguagePanelCtrl");
    engine::ComponentRegistry::RegisterOnce<LanguageScrolled>("LanguageScrolled");
    engine::ComponentRegistry::RegisterOnce<LanguageItem>("LanguageItem");
    engine::ComponentRegistry::RegisterOnce<EvaluationPanelCtrl>("EvaluationPanelCtrl");
    engine::ComponentRegistry::RegisterOnce<DebuggingPanelCtrl>("DebuggingPanelCtrl");
    engine::ComponentRegistry::RegisterOnce<engine::InputField>("InputField");
}

void RegisterSettingPanels() {
    // The component names come first, so they are known before a panel can be opened and its
    // template built.
    RegisterSettingTypes();
    UIManager::RegisterPanel<LanguagePanel>(UIConst::LanguagePanel);
    UIManager::RegisterPanel<EvaluationPanel>(UIConst::EvaluationPanel);
    UIManager::RegisterPanel<DebuggingPanel>(UIConst::DebuggingPanel);
    // The settlement passes the action to run on closing; it is moved into the panel's parameter,
    // which then owns it.
    SettlementPanel::OpenEvaluationPanel = [](engine::Action<> closeAction) {
        if (UIManager* mgr = UIManager::Instance())
            mgr->OpenPanel<EvaluationPanel>(std::make_shared<EvaluationPanelParam>(std::move(closeAction)));
    };
}

}  // namespace dravo
