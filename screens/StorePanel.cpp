/*
 * Runs the store page as the data source of a recycling list. Showing the page sorts the skins
 * into data, reloads the list, sets the bonus texts and preview, then jumps near the selected
 * skin. CellForRow fills rows on demand, and while the page is enabled, selection and unlock
 * events refresh the rows in view. Filling a row can itself broadcast a selection, so m_Reloading
 * mutes the panel's own handler during a fill.
 */
#include "screens/StorePanel.h"

#include "core/events/EventManager.h"
#include "data/ActorDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "screens/StoreCellView.h"
#include "screens/StoreSkins.h"
#include "ui/LayoutMirror.h"
#include "ui/ListCellTemplate.h"
#include "ui/UINodeRef.h"

namespace dravo {

StorePanel::StorePanel(const nlohmann::json& fields) : m_Fields(fields) {
    if (auto it = fields.find("m_StoreCellView"); it != fields.end() && it->is_string())
        m_StoreCellView = it->get<std::string>();
}

void StorePanel::Awake() {
    engine::GameObject* root = GetGameObject();
    FollowsWritingDirection::AttachPart(root, "Stage");
    engine::GameObject* view = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "StoreScroller");
    if (!view) view = root;
    if (!view->GetComponent<engine::RectMask2D>()) view->AddComponent<engine::RectMask2D>();
    StoreScroller = view->GetComponent<engine::RecyclingListView>();
    if (!StoreScroller) StoreScroller = view->AddComponent<engine::RecyclingListView>();
    m_ScoreAdditionText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_ScoreAdditionText");
    m_DiamondAdditionText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_DiamondAdditionText");
    m_ActorRawImage = UINodeRef::Resolve<engine::RawImage>(root, m_Fields, "m_ActorRawImage");
}

void StorePanel::OnEnable() { Listen(true); }

void StorePanel::OnDisable() { Listen(false); }

void StorePanel::OnDestroy() {
    Listen(false);
    // The list holds this panel as its data source, so the link is cut before the panel goes; the
    // list may have been destroyed first, hence the check.
    if (StoreScroller && !StoreScroller->IsDestroyed()) StoreScroller->SetDataSource(nullptr);
}

void StorePanel::Listen(bool attach) {
    // OnDisable and OnDestroy both detach; the second call finds nothing changed and returns.
    if (attach == m_Listening) return;
    m_Listening = attach;
    const auto selected = engine::MakeAction<&StorePanel::OnChangeSelectedActor>(this);
    const auto unlocked = engine::MakeAction<&StorePanel::UnlockActor>(this);
    if (attach) {
        EventManager::OnChangeSelectedActor.AddEventHandler(selected);
        EventManager::UnlockActor.AddEventHandler(unlocked);
    } else {
        EventManager::OnChangeSelectedActor.RemoveEventHandler(selected);
        EventManager::UnlockActor.RemoveEventHandler(unlocked);
    }
}

void StorePanel::OnShowPanel(bool isShow) {
    // The page sits in the main panel's slot of its name, which starts hidden.
    if (isShow)
        if (engine::Transform* slot = GetTransform().GetParent(); slot && !slot->GetGameObject()->ActiveSelf())
            slot->GetGameObject()->SetActive(true);
    // Activation can run OnEnable, so the handlers may already be attached when the reload below
    // starts broadcasting.
    GetGameObject()->SetActive(isShow);
    if (!isShow) return;
    // Order sorts the manager's own list in place and returns a separate vector, which stays fixed
    // for the rows until the page is shown again.
    data = StoreSkins::Order(ActorDataMgr::Instance()->ActorList());
    if (StoreScroller) {
        StoreScroller->SetDataSource(this);
        m_Reloading = true;
        StoreScroller->ReloadData();
        m_Reloading = false;
    }
    SetAdditionTexts();
    if (m_ActorRawImage) m_ActorRawImage->SetTexture(StoreSkins::PreviewTarget(), "ActorRt");
    const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable();
    if (data.empty() || !selected || !StoreScroller) return;
    // A skin not in the list gives -1, which JumpRow turns into the top row.
    const int position = selected->id > 0 ? StoreSkins::IndexOf(data, selected->id) : 0;
    StoreScroller->JumpToIndex(JumpRow(position), 0.0f, 0.0f);
}

// Gives the row above the skin's own, so the skin appears with a row before it. Position 7 is in
// row 2 and yields 7 / 3 - 1 = 1; positions 0 to 5 all yield 0.
int StorePanel::JumpRow(int position) {
    if (position < numberOfCellsPerRow) return 0;
    return position / numberOfCellsPerRow - 1;
}

// Having no selected skin counts as a bonus of 0, which reads as a plain 100%.
void StorePanel::SetAdditionTexts() {
    const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable();
    if (m_DiamondAdditionText) m_DiamondAdditionText->SetText(StoreSkins::BonusSummary(selected ? selected->diamond_bonus : 0));
    if (m_ScoreAdditionText) m_ScoreAdditionText->SetText(StoreSkins::BonusSummary(selected ? selected->score_bonus : 0));
}

void StorePanel::Refresh() {
    // The items of a grid being filled announce the selected skin; the fill itself draws them.
    if (m_Reloading) return;
    if (StoreScroller) StoreScroller->RefreshActiveCellViews();
    SetAdditionTexts();
}

void StorePanel::OnChangeSelectedActor(bool) { Refresh(); }

void StorePanel::UnlockActor(int) { Refresh(); }

int StorePanel::CellCount(engine::RecyclingListView&) {
    // Rounds up so that a part-filled last row still counts: 7 skins give (7 + 2) / 3 = 3 rows, 6
    // give 2, and an empty list gives 0.
    return (static_cast<int>(data.size()) + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float StorePanel::CellSize(engine::RecyclingListView&, int) { return kRowHeight; }

engine::GameObject* StorePanel::CellForRow(engine::RecyclingListView& list, int index) {
    engine::GameObject* obj = DequeueOrMakeCell(list, m_StoreCellView);
    if (auto* row = obj ? obj->GetComponent<StoreCellView>() : nullptr) {
        // Rows are filled both inside ReloadData and on their own while scrolling. Setting the
        // flag here covers the second case; putting back the earlier value, not false, keeps the
        // flag up for the remaining rows of a reload. Without it, the selected skin's broadcast
        // would refresh the list in the middle of building a row.
        const bool reloading = m_Reloading;
        m_Reloading = true;
        // Row 2 starts at skin 6; SetData hides the items that fall past the end.
        row->SetData(data, index * numberOfCellsPerRow);
        m_Reloading = reloading;
    }
    return obj;
}

}  // namespace dravo
