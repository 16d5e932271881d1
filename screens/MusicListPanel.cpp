/*
 * Builds the rows of the song list for the chosen filter, serves them to a recycling list, and
 * moves the title bar with the scroll position. ChangeState fills data, InitList reloads the list
 * and jumps to the current song, and CellForRow picks a cell template by row kind. SetUp runs once
 * from Start; later enablings rebuild the rows under the last filter. When a scroll begins,
 * OnScrollingChanged arms a check that Update repeats until the list is slow enough, and only then
 * are icons asked for.
 */
#include "screens/MusicListPanel.h"

#include <algorithm>
#include <cmath>

#include "content/NetworkManager.h"
#include "core/events/EventManager.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "ui/ButtonTransition.h"
#include "ui/LayoutMirror.h"
#include "ui/ListCellTemplate.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace {

// Row kinds kept in DataType. CellForRow treats a value other than the daily or local one as a
// plain song.
constexpr int kSongRow = 0, kDailyRow = 1, kLocalRow = 2;

}  // namespace

MusicListPanel::MusicListPanel(const nlohmann::json& fields) : m_Fields(fields) {
    UINodeRef::ReadField(fields, "m_MusicItem", m_MusicItem);
    UINodeRef::ReadField(fields, "m_DailyMusicItem", m_DailyMusicItem);
    UINodeRef::ReadField(fields, "m_OpenLocalPanelItem", m_OpenLocalPanelItem);
    UINodeRef::ReadField(fields, "GroupPadTop", GroupPadTop);
    UINodeRef::ReadField(fields, "PadTop", PadTop);
    UINodeRef::ReadField(fields, "TopPos", TopPos);
}

void MusicListPanel::Awake() {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* view = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "MusicListScroller");
    // Without a scroller node the panel's own node carries the list and its mask.
    if (!view) view = root;
    ScrollerMask = view->GetComponent<engine::RectMask2D>();
    if (!ScrollerMask) ScrollerMask = view->AddComponent<engine::RectMask2D>();
    MusicListScroller = view->GetComponent<engine::RecyclingListView>();
    if (!MusicListScroller) MusicListScroller = view->AddComponent<engine::RecyclingListView>();
    TitleRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "TitleRect");
    // The filter tabs and the search button read from the right in a right-to-left language; the
    // header above them has rows of its own.
    if (TitleRect) FollowsWritingDirection::Attach(TitleRect->GetGameObject(), {"Header", "Glyph"});
    // The resting height is taken once, before any scrolling. OnPlaceTitle offsets from it each
    // time, so the shifts do not add up.
    if (TitleRect) m_TitleBaseY = TitleRect->AnchoredPosition().y;
    m_AllSongsBtn = UINodeRef::Resolve<ButtonTransition>(root, m_Fields, "m_AllSongsBtn");
    m_HotBtn = UINodeRef::Resolve<ButtonTransition>(root, m_Fields, "m_HotBtn");
    m_SearchBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_SearchBtn");
    m_TopBtn = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_TopBtn");
}

void MusicListPanel::Start() { SetUp(); }

// Before the first frame: the rows of all songs, shown from the current song.
void MusicListPanel::SetUp() {
    // Without a list m_SetUp stays false, which also makes OnEnable and OnDestroy skip their list
    // work.
    if (m_SetUp || !MusicListScroller) return;
    m_SetUp = true;
    MusicListScroller->SetDataSource(this);
    // No reload yet: InitList does it below, once the padding is set.
    ChangeState(GlobalEnum::MusicListPanelTag::All, false);
    MusicListScroller->SetPadding(static_cast<float>(GroupPadTop), 0.0f);
    m_ScrollerMaskPad = glm::vec4(0.0f, 0.0f, 0.0f, static_cast<float>(PadTop));
    if (ScrollerMask) ScrollerMask->SetPadding(m_ScrollerMaskPad);
    InitList();
    // The scroll listeners come last, so the first jump does not go through them; InitList places
    // the title itself.
    MusicListScroller->OnScrolled().AddListener(
        engine::Action<engine::RecyclingListView&, float>::Bind<&MusicListPanel::OnScrolled>(this));
    MusicListScroller->OnScrollingChanged().AddListener(
        engine::Action<engine::RecyclingListView&, bool>::Bind<&MusicListPanel::OnScrollingChanged>(this));
}

void MusicListPanel::InitList() {
    if (!MusicListScroller) return;
    // The order matters: the jump needs the new rows in the list, and the title is placed from the
    // position that the jump leaves.
    MusicListScroller->ReloadData();
    OnJumpToDataIndex(PlayerDataMgr::Instance()->CurMusicId());
    OnPlaceTitle();
}

void MusicListPanel::OnEnable() {
    Bind(true);
    // The first enabling comes before Start, so there is nothing to rebuild yet.
    if (!m_SetUp) return;
    // The last filter, over the catalogue and daily song of today: a new day brings a new daily row.
    ChangeState(m_Tag, false);
    InitList();
}

void MusicListPanel::OnDisable() {
    Bind(false);
    if (MusicListScroller && !MusicListScroller->IsDestroyed()) MusicListScroller->ClearAll();
    // A scroll cut short by hiding is forgotten, so its end is not reported when the panel comes
    // back.
    m_Drag = false;
}

void MusicListPanel::OnDestroy() {
    Bind(false);
    if (m_SetUp && MusicListScroller && !MusicListScroller->IsDestroyed()) {
        // These listeners exist only after SetUp, hence the test of m_SetUp above.
        MusicListScroller->OnScrolled().RemoveListener(
            engine::Action<engine::RecyclingListView&, float>::Bind<&MusicListPanel::OnScrolled>(this));
        MusicListScroller->OnScrollingChanged().RemoveListener(
            engine::Action<engine::RecyclingListView&, bool>::Bind<&MusicListPanel::OnScrollingChanged>(this));
        MusicListScroller->SetDataSource(nullptr);
    }
}

void MusicListPanel::Bind(bool attach) {
    // Repeated calls with the same value do nothing, so no button gets two listeners and OnDestroy
    // may follow OnDisable.
    if (attach == m_Bound) return;
    m_Bound = attach;
    const auto all = engine::MakeAction<&MusicListPanel::OnAllSongsBtn>(this);
    const auto hot = engine::MakeAction<&MusicListPanel::OnHotBtn>(this);
    const auto search = engine::MakeAction<&MusicListPanel::OnSearchBtn>(this);
    const auto top = engine::MakeAction<&MusicListPanel::OnTopBtn>(this);
    const auto switched = engine::MakeAction<&MusicListPanel::OnSwitchSongsToPlay>(this);
    if (attach) {
        UIEvent::AddListener(m_AllSongsBtn, EventTriggerType::PointerClick, all);
        UIEvent::AddListener(m_HotBtn, EventTriggerType::PointerClick, hot);
        UIEvent::AddListener(m_SearchBtn, EventTriggerType::PointerClick, search);
        UIEvent::AddListener(m_TopBtn, EventTriggerType::PointerClick, top);
        EventManager::OnSwitchSongsToPlay.AddEventHandler(switched);
    } else {
        UIEvent::RemoveListener(m_AllSongsBtn, EventTriggerType::PointerClick, all);
        UIEvent::RemoveListener(m_HotBtn, EventTriggerType::PointerClick, hot);
        UIEvent::RemoveListener(m_SearchBtn, EventTriggerType::PointerClick, search);
        UIEvent::RemoveListener(m_TopBtn, EventTriggerType::PointerClick, top);
        EventManager::OnSwitchSongsToPlay.RemoveEventHandler(switched);
    }
}

void MusicListPanel::OnShowPanel(bool isShow) { GetGameObject()->SetActive(isShow); }

// Marks the chosen tab and rebuilds data from the catalogue. Callers that pass false for refresh
// must reload the list themselves, or it keeps showing rows that data no longer holds.
void MusicListPanel::ChangeState(GlobalEnum::MusicListPanelTag tag, bool refresh) {
    m_Tag = tag;
    if (m_AllSongsBtn) m_AllSongsBtn->OnSetBtnStyle(tag == GlobalEnum::MusicListPanelTag::All);
    if (m_HotBtn) m_HotBtn->OnSetBtnStyle(tag == GlobalEnum::MusicListPanelTag::Hot);
    data.clear();
    const std::vector<MusicData>& songs = MusicListDataMgr::Instance()->AllMusicDatas();
    // One place more than the songs, for the local row added at the end.
    data.reserve(songs.size() + 1);
    if (tag == GlobalEnum::MusicListPanelTag::All) {
        const int daily = PlayerDataMgr::Instance()->DailyRecommendedMusicId();
        for (const MusicData& song : songs) {
            // The daily song moves to the front instead of being listed twice: songs 1, 2, 3 with
            // daily 2 become 2, 1, 3.
            if (song.id == daily)
                data.insert(data.begin(), MusicListScrollerData{kDailyRow, song});
            else
                data.push_back({kSongRow, song});
        }
    } else {
        for (const MusicData& song : songs)
            if (song.tag == static_cast<int>(GlobalEnum::MusicTag::Hot)) data.push_back({kSongRow, song});
    }
    // The local row goes second, so the example above ends as 2, local, 1, 3. With no songs the
    // minimum is 0 and it becomes the only row, which keeps the insert position in range.
    data.insert(data.begin() + std::min<size_t>(1, data.size()), MusicListScrollerData{kLocalRow, MusicData{}});
    if (refresh && MusicListScroller) MusicListScroller->ReloadData();
}

// Gives the row before the song, so that the list does not start right at it: a song at index 3
// gives 2, and one at index 1 or 0 gives 0. An id that is not among the rows, as under the hot
// filter, leads to the top.
int MusicListPanel::JumpTarget(const std::vector<MusicListScrollerData>& rows, int id) {
    if (id <= 0) return 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].musicData.id == id) return i == 0 ? 0 : static_cast<int>(i) - 1;
    return 0;
}

void MusicListPanel::OnJumpToDataIndex(int id) {
    if (data.empty() || !MusicListScroller) return;
    MusicListScroller->JumpToIndex(JumpTarget(data, id), 0.5f, 0.0f);
    // Sent after the jump, so the request for icons meets the cells of the new position.
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
}

void MusicListPanel::OnPlaceTitle() {
    // A list pulled past its top reports a negative position; it counts as 0 so the title does not
    // leave its resting place.
    const float y = std::max(0.0f, MusicListScroller ? MusicListScroller->ScrollPosition() : 0.0f);
    // The title moves with the rows until TopPos and then stays. If TopPos were 200 and PadTop
    // 500, a scroll of 150 would shift the title by 150 and leave a mask padding of 350; from 200
    // on they stay at 200 and 300.
    const float stuck = std::min(y, static_cast<float>(TopPos));
    if (TitleRect) TitleRect->SetAnchoredPosition({TitleRect->AnchoredPosition().x, m_TitleBaseY + stuck});
    m_ScrollerMaskPad.w = static_cast<float>(PadTop) - stuck;
    if (ScrollerMask) ScrollerMask->SetPadding(m_ScrollerMaskPad);
    // Scaled to zero rather than deactivated, the button is hidden until the title has reached its
    // stop.
    if (m_TopBtn) m_TopBtn->GetTransform().SetLocalScale(glm::vec3(y > static_cast<float>(TopPos) ? 1.0f : 0.0f));
    EventManager::OnMusicListScrolled.BroadCastEvent();
}

void MusicListPanel::OnScrolled(engine::RecyclingListView&, float) { OnPlaceTitle(); }

void MusicListPanel::OnScrollingChanged(engine::RecyclingListView& list, bool scrolling) {
    // Only the start of a scroll is used; its end is found from the speed in OnCheckScrollEnd.
    if (!scrolling) return;
    // A list already at its end has nowhere to coast: no end to wait for.
    if (list.ContentSize() > list.ScrollPosition() + list.ViewSize()) {
        m_Drag = true;
        m_Time = 0.0f;
    }
}

void MusicListPanel::Update() { OnCheckScrollEnd(engine::Time::DeltaTime()); }

// Looks at the speed once per m_TimeInterval instead of every frame, and only while a scroll is
// pending.
void MusicListPanel::OnCheckScrollEnd(float deltaTime) {
    if (!m_Drag || !MusicListScroller) return;
    m_Time += deltaTime;
    if (m_Time < m_TimeInterval) return;
    m_Time = 0.0f;
    // The length of the velocity ignores its direction. A list that is still too fast keeps m_Drag
    // set and is looked at again after another interval.
    if (glm::length(MusicListScroller->Velocity()) > m_MinSpeed) return;
    // Cleared here so that the work below runs once per scroll.
    m_Drag = false;
    MusicListScroller->ClearRecycled();
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
    if (NetworkManager* net = NetworkManager::Instance()) net->OnClearMusicIconDic();
}

void MusicListPanel::OnSwitchSongsToPlay(int) {
    // The id is not needed: redrawing the active cells updates both the song that was current and
    // the new one.
    if (MusicListScroller) MusicListScroller->RefreshActiveCellViews();
}

// The filter buttons ask for the reload, as no InitList follows them.
void MusicListPanel::OnAllSongsBtn(engine::PointerEventData&) { ChangeState(GlobalEnum::MusicListPanelTag::All, true); }
void MusicListPanel::OnHotBtn(engine::PointerEventData&) { ChangeState(GlobalEnum::MusicListPanelTag::Hot, true); }
void MusicListPanel::OnSearchBtn(engine::PointerEventData&) { EventManager::OnOpenSearchPanel.BroadCastEvent(); }

void MusicListPanel::OnTopBtn(engine::PointerEventData&) {
    if (!data.empty() && MusicListScroller) MusicListScroller->JumpToIndex(0);
    // Called directly, so title, mask and button match the new position without waiting for a
    // scroll event.
    OnPlaceTitle();
}

int MusicListPanel::CellCount(engine::RecyclingListView&) { return static_cast<int>(data.size()); }

float MusicListPanel::CellSize(engine::RecyclingListView&, int) { return kCellHeight; }

engine::GameObject* MusicListPanel::CellForRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
    const MusicListScrollerData& row = data[static_cast<size_t>(index)];
    const std::string& kind = row.DataType == kDailyRow   ? m_DailyMusicItem
                              : row.DataType == kLocalRow ? m_OpenLocalPanelItem
                                                          : m_MusicItem;
    engine::GameObject* obj = DequeueOrMakeCell(list, kind);
    // The local row carries only an empty MusicData, so its cell is not given a song.
    if (IMusicListCell* cell = FindCellPart<IMusicListCell>(obj); cell && row.DataType != kLocalRow)
        cell->OnInit(row.musicData);
    return obj;
}

}  // namespace dravo
