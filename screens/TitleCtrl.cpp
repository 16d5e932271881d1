/*
 * Mirrors two player counters into text widgets while the component is enabled. Awake finds the
 * widgets through the template fields, OnEnable subscribes to the change events, and each event
 * handler reads its number afresh from PlayerDataMgr. A widget that was not found is skipped.
 */
#include "screens/TitleCtrl.h"

#include <string>

#include "core/events/EventManager.h"
#include "data/PlayerDataMgr.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UINodeRef.h"

namespace dravo {

void TitleCtrl::Awake() {
    GoldText = UINodeRef::Resolve<engine::Text>(GetGameObject(), m_Fields, "GoldText");
    CupText = UINodeRef::Resolve<engine::Text>(GetGameObject(), m_Fields, "CupText");
    m_GoldImage = UINodeRef::Resolve<engine::Image>(GetGameObject(), m_Fields, "m_GoldImage");
}

void TitleCtrl::OnEnable() {
    if (!m_Listening) {
        m_Listening = true;
        EventManager::OnChangeDiamondNotify.AddEventHandler(engine::MakeAction<&TitleCtrl::OnChangeDiamondNotify>(this));
        EventManager::OnChangeStarNumNotify.AddEventHandler(engine::MakeAction<&TitleCtrl::OnChangeStarNumNotify>(this));
    }
    // The events only announce later changes, so both texts are written here too; without this
    // they would show whatever they held before the component was enabled.
    OnChangeDiamondNotify();
    OnChangeStarNumNotify();
}

// Each removal passes an action built from the same method and object as the one added in
// OnEnable.
void TitleCtrl::OnDisable() {
    if (!m_Listening) return;
    m_Listening = false;
    EventManager::OnChangeDiamondNotify.RemoveEventHandler(engine::MakeAction<&TitleCtrl::OnChangeDiamondNotify>(this));
    EventManager::OnChangeStarNumNotify.RemoveEventHandler(engine::MakeAction<&TitleCtrl::OnChangeStarNumNotify>(this));
}

void TitleCtrl::OnChangeDiamondNotify() {
    if (GoldText) GoldText->SetText(std::to_string(PlayerDataMgr::Instance()->Diamond()));
}

void TitleCtrl::OnChangeStarNumNotify() {
    if (CupText) CupText->SetText(std::to_string(PlayerDataMgr::Instance()->StarNum()));
}

}  // namespace dravo
