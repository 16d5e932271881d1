/*
 * Draws one skin and turns taps into changes of the selected or used skin. OnInit copies the
 * record and draws everything through Look; Refresh later redoes only the parts that follow the
 * selection and use. Taps don't redraw the item directly: they change the data managers and
 * broadcast OnChangeSelectedActor, which brings the listening panel to refresh its active rows.
 */
#include "screens/StoreItem.h"

#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

void StoreItem::Awake() {
    if (m_Resolved) return;
    m_Resolved = true;
    engine::GameObject* root = GetGameObject();
    Btn = UINodeRef::Resolve<UIButton>(root, m_Fields, "Btn");
    if (!Btn) Btn = root->GetComponent<UIButton>();
    m_UseBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_UseBtn");
    m_InUseObj = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_InUseObj");
    Look.Resolve(root, m_Fields, "ActorImage");
}

void StoreItem::OnEnable() { Bind(true); }
void StoreItem::OnDisable() { Bind(false); }

// m_Bound keeps attach and detach in pairs, so a repeated enable can't add a listener twice and
// make one tap count double.
void StoreItem::Bind(bool attach) {
    if (attach == m_Bound) return;
    m_Bound = attach;
    const auto tap = engine::MakeAction<&StoreItem::OnBtn>(this);
    const auto use = engine::MakeAction<&StoreItem::OnUseBtn>(this);
    if (attach) {
        UIEvent::AddListener(Btn, EventTriggerType::PointerClick, tap);
        UIEvent::AddListener(m_UseBtn, EventTriggerType::PointerClick, use);
    } else {
        UIEvent::RemoveListener(Btn, EventTriggerType::PointerClick, tap);
        UIEvent::RemoveListener(m_UseBtn, EventTriggerType::PointerClick, use);
    }
}

void StoreItem::OnInit(const ActorTable* record) {
    // The nodes must be resolved before SetActive below, since activation can run OnEnable, and
    // Bind needs the buttons.
    Awake();
    // A copy, not the pointer: the record lives in the panel's vector, which is replaced each time
    // the page is shown.
    m_Table = record ? std::optional<ActorTable>(*record) : std::nullopt;
    GetGameObject()->SetActive(record != nullptr);
    if (!record) return;
    Look.Show(*m_Table);
    SetButtons();
    const bool selected = StoreSkins::IsSelected(*m_Table);
    // The preview follows the grid: the selected skin's item puts it in front of the camera.
    if (selected) EventManager::OnChangeSelectedActor.BroadCastEvent(false);
    Look.ShowSelected(selected);
}

// An empty place has no record and stays as it is; picture, grade and bonus depend only on the
// skin and are left alone.
void StoreItem::Refresh() {
    if (!m_Table) return;
    Look.ShowSelected(StoreSkins::IsSelected(*m_Table));
    Look.HideLock();
    SetButtons();
}

void StoreItem::SetButtons() {
    if (!m_Table) return;
    const bool inUse = StoreSkins::IsInUse(*m_Table);
    SetShown(m_UseBtn ? m_UseBtn->GetGameObject() : nullptr, !inUse);
    SetShown(m_InUseObj, inUse);
}

// The manager is updated before the broadcast because the handlers read the current selection back
// from it. m_Table is dereferenced unchecked, so callers test it first.
void StoreItem::Select() {
    ActorDataMgr::Instance()->OnChangeCurSelectedActor(m_Table->id);
    EventManager::OnChangeSelectedActor.BroadCastEvent(false);
}

void StoreItem::OnBtn(engine::PointerEventData&) {
    if (m_Table) Select();
}

void StoreItem::OnUseBtn(engine::PointerEventData&) {
    if (!m_Table) return;
    Select();
    // The skin to put on is read back from the manager, so nothing is put on when it reports no
    // selection.
    if (const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable())
        PlayerDataMgr::Instance()->OnChangeActorUse(selected->id);
}

}  // namespace dravo
