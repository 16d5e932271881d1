#include "screens/ScreenPanels.h"

#include <memory>

#include "core/UIConst.h"
#include "game/SettlementPanel.h"
#include "screens/CalibrationPanel.h"
#include "screens/UIMainPanel.h"
#include "ui/UIManager.h"

namespace dravo {

void RegisterScreenPanels() {
    UIManager::RegisterPanel<UIMainPanel>(UIConst::UIMainPanel);
    RegisterCalibrationPanel();
    SettlementPanel::OpenMainPanel = [](GlobalEnum::MainPanelType type, engine::Action<> openAction) {
        if (UIManager* mgr = UIManager::Instance())
            mgr->OpenPanel<UIMainPanel>(std::make_shared<UIMainPanelParam>(type, std::move(openAction)));
    };
}

}  // namespace dravo
