/*
 * Shows one skin record and reports taps on it. The selection lives in ActorDataMgr, not in the
 * cell, so a tap changes it there and broadcasts, and Refresh later reads it back to redraw the
 * frame and scale.
 */
#include "screens/ReadyStoreItem.h"

#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "engine/scene/GameObject.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

void ReadyStoreItem::Awake() {
    if (m_Resolved) return;
    m_Resolved = true;
    engine::GameObject* root = GetGameObject();
    m_Btn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_Btn");
    // Without a resolved "m_Btn" the cell's own root serves as the button.
    if (!m_Btn) m_Btn = root->GetComponent<UIButton>();
    Look.Resolve(root, m_Fields, "m_ActorImage");
}

void ReadyStoreItem::OnEnable() { Bind(true); }
void ReadyStoreItem::OnDisable() { Bind(false); }

void ReadyStoreItem::Bind(bool attach) {
    if (attach == m_Bound) return;
    m_Bound = attach;
    const auto tap = engine::MakeAction<&ReadyStoreItem::OnBtn>(this);
    if (attach)
        UIEvent::AddListener(m_Btn, EventTriggerType::PointerClick, tap);
    else
        UIEvent::RemoveListener(m_Btn, EventTriggerType::PointerClick, tap);
}

void ReadyStoreItem::OnInit(const ActorTable& record) {
    // The cell may be filled before the engine has woken it; m_Resolved lets the lookup run just
    // once.
    Awake();
    m_Table = record;
    Look.Show(record);
    const bool selected = StoreSkins::IsSelected(record);
    // The character on the road follows the strip's selection.
    if (selected) EventManager::OnChangeSelectedActor.BroadCastEvent(true);
    ShowSelection();
}

void ReadyStoreItem::Refresh() {
    if (!m_Table) return;
    ShowSelection();
    Look.HideLock();
}

void ReadyStoreItem::ShowSelection() {
    const bool selected = StoreSkins::IsSelected(*m_Table);
    Look.ShowSelected(selected);
    GetTransform().SetLocalScale(selected ? m_One * kSelectedScale : m_One);
}

void ReadyStoreItem::OnBtn(engine::PointerEventData&) {
    if (!m_Table) return;
    // The selection must change before the broadcast, since listeners read the new one from
    // ActorDataMgr.
    ActorDataMgr::Instance()->OnChangeCurSelectedActor(m_Table->id);
    EventManager::OnChangeSelectedActor.BroadCastEvent(true);
}

}  // namespace dravo
