/*
 * Connects the menu screens to the panel manager by handing each group its own registration call.
 * The one direct piece of wiring is the hook through which the settlement opens the main panel
 * without knowing that panel's type.
 */
#include "screens/ScreenPanels.h"

#include <memory>

#include "core/UIConst.h"
#include "game/SettlementPanel.h"
#include "screens/CalibrationPanel.h"
#include "screens/CardsPanel.h"
#include "screens/ChatTypes.h"
#include "screens/MenuKeys.h"
#include "screens/SettingTypes.h"
#include "screens/StoreTypes.h"
#include "screens/UIMainPanel.h"
#include "ui/UIManager.h"

namespace dravo {

void RegisterScreenPanels() {
    RegisterStoreTypes();
    UIManager::RegisterPanel<UIMainPanel>(UIConst::UIMainPanel);
    RegisterChatPanels();
    RegisterCardsPanels();
    RegisterSettingPanels();
    RegisterCalibrationPanel();
    RegisterMenuKeys();
    // The lambda captures nothing and asks for the manager at call time, so registration may run
    // before a manager exists.
    SettlementPanel::OpenMainPanel = [](GlobalEnum::MainPanelType type, engine::Action<> openAction) {
        if (UIManager* mgr = UIManager::Instance())
            mgr->OpenPanel<UIMainPanel>(std::make_shared<UIMainPanelParam>(type, std::move(openAction)));
    };
}

}  // namespace dravo
