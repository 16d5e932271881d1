/*
 * Runs the skin strip as data source of a horizontal recycling list and keeps the use button and
 * in-use mark in step with the selection. Showing the panel attaches the handlers, resets the
 * selection to the skin in use, rebuilds the rows and scrolls to it; hiding detaches them. Cells
 * broadcast the same selection event that the panel listens to, so m_Reloading blocks Refresh
 * while cells are being filled.
 */
#include "screens/ReadyStorePanel.h"

#include <algorithm>

#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RecyclingListView.h"
#include "screens/ReadyStoreItem.h"
#include "screens/StoreSkins.h"
#include "ui/LayoutMirror.h"
#include "ui/ListCellTemplate.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

ReadyStorePanel::ReadyStorePanel(const nlohmann::json& fields) : m_Fields(fields) {
    // The member's default cell name stays when the field is absent or is not a string.
    if (auto it = fields.find("m_ReadyStoreItem"); it != fields.end() && it->is_string())
        m_ReadyStoreItem = it->get<std::string>();
}

void ReadyStorePanel::Awake() {
    engine::GameObject* root = GetGameObject();
    FollowsWritingDirection::AttachPart(root, "Header");
    engine::GameObject* view = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_Scroller");
    // Without a viewport node the panel's root takes that role; mask and list view are added below
    // where the template has none.
    if (!view) view = root;
    if (!view->GetComponent<engine::RectMask2D>()) view->AddComponent<engine::RectMask2D>();
    m_Scroller = view->GetComponent<engine::RecyclingListView>();
    if (!m_Scroller) m_Scroller = view->AddComponent<engine::RecyclingListView>();
    m_Scroller->SetOrientation(engine::RecyclingListView::Orientation::Horizontal);
    m_UseBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_UseBtn");
    m_InUseObj = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_InUseObj");
    m_CloseBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_CloseBtn");
}

void ReadyStorePanel::OnDestroy() {
    Attach(false);
    // The list keeps this panel as its data source, so the link is cut before the panel goes,
    // unless the list was destroyed first.
    if (m_Scroller && !m_Scroller->IsDestroyed()) m_Scroller->SetDataSource(nullptr);
}

void ReadyStorePanel::Attach(bool attach) {
    // Showing, hiding and destroying all come through here; the flag keeps handlers from being
    // added or removed twice.
    if (attach == m_Attached) return;
    m_Attached = attach;
    const auto selected = engine::MakeAction<&ReadyStorePanel::OnChangeSelectedActor>(this);
    const auto unlocked = engine::MakeAction<&ReadyStorePanel::UnlockActor>(this);
    const auto use = engine::MakeAction<&ReadyStorePanel::OnUseBtn>(this);
    const auto close = engine::MakeAction<&ReadyStorePanel::OnCloseBtn>(this);
    if (attach) {
        EventManager::OnChangeSelectedActor.AddEventHandler(selected);
        EventManager::UnlockActor.AddEventHandler(unlocked);
        UIEvent::AddListener(m_UseBtn, EventTriggerType::PointerClick, use);
        UIEvent::AddListener(m_CloseBtn, EventTriggerType::PointerClick, close);
    } else {
        EventManager::OnChangeSelectedActor.RemoveEventHandler(selected);
        EventManager::UnlockActor.RemoveEventHandler(unlocked);
        UIEvent::RemoveListener(m_UseBtn, EventTriggerType::PointerClick, use);
        UIEvent::RemoveListener(m_CloseBtn, EventTriggerType::PointerClick, close);
        if (m_Scroller && !m_Scroller->IsDestroyed()) m_Scroller->OnScrolled().RemoveAllListeners();
    }
}

void ReadyStorePanel::OnShowPanel(bool isShow) {
    // A repeated state is skipped, except that while m_FristShow is set even an unchanged state is
    // applied. Only a showing clears that flag.
    if (isShow == m_Show && !m_FristShow) return;
    m_Show = isShow;
    GetTransform().SetLocalScale(glm::vec3(isShow ? 1.0f : 0.0f));
    if (!isShow) {
        Attach(false);
        return;
    }
    m_FristShow = false;
    Attach(true);
    ActorDataMgr* skins = ActorDataMgr::Instance();
    // Each showing starts from the skin in use, so one that was tapped but not put to use is no
    // longer selected.
    skins->OnChangeCurSelectedActor(PlayerDataMgr::Instance()->CurActorId());
    data = StoreSkins::Order(skins->ActorList());
    if (m_Scroller) {
        m_Scroller->SetDataSource(this);
        // Filling the selected row broadcasts OnChangeSelectedActor, which would otherwise call
        // Refresh on the active cells in the middle of the reload.
        m_Reloading = true;
        m_Scroller->ReloadData();
        m_Reloading = false;
    }
    // Needed here because Refresh, which also sets the buttons, was blocked during the reload.
    SetButtons();
    const ActorTable* selected = skins->CurSelectedActorTable();
    const int position = selected ? StoreSkins::IndexOf(data, selected->id) : 0;
    // Leaves one skin visible before the selected one: position 5 jumps to row 4, while position 0
    // stays at row 0 through the max.
    if (m_Scroller && !data.empty()) m_Scroller->JumpToIndex(std::max(position - 1, 0), 0.0f, 0.0f);
}

void ReadyStorePanel::SetButtons() {
    const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable();
    // With no selection this is false, so the use button shows and the in-use mark is hidden.
    const bool inUse = selected && StoreSkins::IsInUse(*selected);
    SetShown(m_UseBtn ? m_UseBtn->GetGameObject() : nullptr, !inUse);
    SetShown(m_InUseObj, inUse);
}

void ReadyStorePanel::Refresh() {
    if (m_Reloading) return;
    if (m_Scroller) m_Scroller->RefreshActiveCellViews();
    SetButtons();
}

// The flag in the event is ignored; Refresh reads the selection itself.
void ReadyStorePanel::OnChangeSelectedActor(bool) { Refresh(); }

void ReadyStorePanel::UnlockActor(int) { Refresh(); }

void ReadyStorePanel::OnUseBtn(engine::PointerEventData&) {
    if (const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable())
        PlayerDataMgr::Instance()->OnChangeActorUse(selected->id);
}

void ReadyStorePanel::OnCloseBtn(engine::PointerEventData&) {
    // Hidden and detached first, so handlers of the close event find the panel already closed.
    OnShowPanel(false);
    EventManager::OnCloseReadyStoreNotify.BroadCastEvent();
}

int ReadyStorePanel::CellCount(engine::RecyclingListView&) { return static_cast<int>(data.size()); }

float ReadyStorePanel::CellSize(engine::RecyclingListView&, int) { return kCellWidth; }

engine::GameObject* ReadyStorePanel::CellForRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
    engine::GameObject* obj = DequeueOrMakeCell(list, m_ReadyStoreItem);
    if (auto* item = obj ? obj->GetComponent<ReadyStoreItem>() : nullptr) {
        // Rows are filled both inside ReloadData and later while scrolling, so the earlier value
        // is put back instead of false. During a reload it is true and stays true after this row;
        // clearing it would let the next row's broadcast through to Refresh.
        const bool reloading = m_Reloading;
        m_Reloading = true;
        item->OnInit(data[static_cast<size_t>(index)]);
        m_Reloading = reloading;
    }
    return obj;
}

}  // namespace dravo
