#include "screens/MenuKeys.h"

#include "core/UIConst.h"
#include "engine/scene/GameObject.h"
#include "screens/CalibrationPanel.h"
#include "ui/ButtonTransition.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusTargets.h"
#include "ui/UINodeRef.h"

namespace dravo {
namespace {

using Keys = FocusNavigator::PanelKeys;

Keys Named(std::vector<std::string> main, std::vector<std::string> back) {
    Keys k;
    k.main = std::move(main);
    k.back = std::move(back);
    return k;
}

// The home screen: Escape closes the search page, then brings another page back to the song list;
// on the song list it does nothing (the desktop's window closes the game, never a key).
engine::GameObject* HomeBack(engine::GameObject* root) {
    if (engine::GameObject* close = UINodeRef::Find(root, "Header/CloseBtn"); close && FocusTargets::Reachable(close))
        return close;
    engine::GameObject* songs = UINodeRef::Find(root, "MusicListTransition");
    auto* tab = songs ? songs->GetComponent<ButtonTransition>() : nullptr;
    return tab && !tab->IsSelected ? songs : nullptr;
}

}  // namespace

void RegisterMenuKeys() {
    Keys home;
    home.backNode = &HomeBack;
    FocusNavigator::SetPanelKeys(UIConst::UIMainPanel, home);
    // The ready screen (with its skin strip), the pause screen and the fail screen share a panel:
    // only the names of the view on show can be reached.
    FocusNavigator::SetPanelKeys(UIConst::PlayingPanel,
                                 Named({"GameBeginBtn", "ResumeBtn", "ReviveBtn", "RetryBtn"},
                                       {"m_CloseBtn", "ReadyPanelBackHomeBtn", "ResumeBtn", "NotRevive"}));
    FocusNavigator::SetPanelKeys(UIConst::SettlementPanel, Named({"NextMiddleBtn", "AdNextMiddleBtn"}, {"BackHomeBtn"}));
    FocusNavigator::SetPanelKeys(UIConst::ChatRoomPanel, Named({"PlayBtn"}, {"ClsoeBtn"}));
    for (const char* closing : {UIConst::LanguagePanel, UIConst::EvaluationPanel, UIConst::DebuggingPanel,
                                UIConst::CardsPanel, UIConst::LocalSearchPanel})
        FocusNavigator::SetPanelKeys(closing, Named({}, {"CloseBtn"}));
    // The chat toast and the advert notice go by themselves; the toast's card joins the screen below.
    Keys overlay;
    overlay.overlay = true;
    FocusNavigator::SetPanelKeys(UIConst::ChatNotificationPanel, overlay);
    FocusNavigator::SetPanelKeys(UIConst::NoAdvertisingTipsPanel, overlay);
    // While the clicks play the calibration takes every key as a tap on the beat (its start button
    // is hidden then); before and after, its buttons are reached like any others.
    Keys calibration = Named({"StartBtn"}, {"DoneBtn"});
    calibration.ownsKeys = [](engine::GameObject* root) {
        engine::GameObject* start = UINodeRef::Find(root, "StartBtn");
        return start && !start->ActiveSelf();
    };
    FocusNavigator::SetPanelKeys(CalibrationPanel::kName, calibration);
}

}  // namespace dravo
