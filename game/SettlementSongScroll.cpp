/*
 * Runs the song list on the settlement screen and supplies its rows. Awake finds or creates the
 * list and its mask, SetUp attaches this object to the list once, and each showing rebuilds Data
 * before the list is reloaded. The list then asks back through CellCount, CellSize and CellForRow,
 * all of which read Data, so Data has to be filled before a reload. Scroll events move the title
 * and the mask together, and the end of a scroll starts a new round of cover loading.
 */
#include "game/SettlementSongScroll.h"

#include <algorithm>

#include "core/events/EventManager.h"
#include "content/NetworkManager.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "game/SettlementSongItem.h"
#include "ui/ListCellTemplate.h"
#include "ui/UINodeRef.h"

namespace dravo {

// The whole field set is kept as well, because the paths of m_Scroller and m_Title can only be
// resolved in Awake, when there is an object tree to search.
SettlementSongScroll::SettlementSongScroll(const nlohmann::json& fields) : m_Fields(fields) {
    UINodeRef::ReadField(fields, "m_MusicItem", m_MusicItem);
    UINodeRef::ReadField(fields, "m_DailyMusicItem", m_DailyMusicItem);
    UINodeRef::ReadField(fields, "GroupPadTop", GroupPadTop);
    UINodeRef::ReadField(fields, "PadTop", PadTop);
    UINodeRef::ReadField(fields, "TopPos", TopPos);
}

void SettlementSongScroll::Awake() {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* view = m_Fields.contains("m_Scroller") ? UINodeRef::Find(root, UINodeRef::PathFor(m_Fields, "m_Scroller")) : root;
    if (!view) view = root;
    ScrollerMask = view->GetComponent<engine::RectMask2D>();
    if (!ScrollerMask) ScrollerMask = view->AddComponent<engine::RectMask2D>();
    m_Scroller = view->GetComponent<engine::RecyclingListView>();
    if (!m_Scroller) m_Scroller = view->AddComponent<engine::RecyclingListView>();
    m_Title = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_Title");
    // The resting height is taken once, and OnPlaceTitle adds its offset to this value rather than
    // to the current position, so repeated calls do not add up.
    if (m_Title) m_TitleBaseY = m_Title->AnchoredPosition().y;
}

void SettlementSongScroll::Start() { SetUp(); }

// Once, before the list is first shown: the rows start GroupPadTop down, clipped from PadTop.
void SettlementSongScroll::SetUp() {
    // Both Start and OnShow come here and either may be first. The flag keeps the listeners from
    // being added twice; with no list the flag stays unset.
    if (m_SetUp || !m_Scroller) return;
    m_SetUp = true;
    m_Scroller->SetDataSource(this);
    m_Scroller->SetPadding(static_cast<float>(GroupPadTop), 0.0f);
    m_Scroller->ReloadData();
    m_ScrollerMaskPad = glm::vec4(0.0f, 0.0f, 0.0f, static_cast<float>(PadTop));
    if (ScrollerMask) ScrollerMask->SetPadding(m_ScrollerMaskPad);
    m_Scroller->OnScrolled().AddListener(
        engine::Action<engine::RecyclingListView&, float>::Bind<&SettlementSongScroll::OnScrolled>(this));
    m_Scroller->OnScrollingChanged().AddListener(
        engine::Action<engine::RecyclingListView&, bool>::Bind<&SettlementSongScroll::OnScrollingChanged>(this));
}

void SettlementSongScroll::OnEnable() {
    if (m_Listening) return;
    m_Listening = true;
    EventManager::OnSwitchSongsToPlay.AddEventHandler(engine::MakeAction<&SettlementSongScroll::OnSwitchSongsToPlay>(this));
}

void SettlementSongScroll::OnDisable() {
    // OnDestroy also calls this method, so the flag makes a second pass return before it touches
    // the event or the list.
    if (!m_Listening) return;
    m_Listening = false;
    EventManager::OnSwitchSongsToPlay.RemoveEventHandler(
        engine::MakeAction<&SettlementSongScroll::OnSwitchSongsToPlay>(this));
    if (m_Scroller && !m_Scroller->IsDestroyed()) m_Scroller->ClearAll();
}

void SettlementSongScroll::OnDestroy() {
    OnDisable();
    // Only a completed SetUp has anything to undo. The data source and both listeners refer to
    // this object, so they are withdrawn before it goes away, or a list that outlives it would
    // call into freed memory.
    if (m_SetUp && m_Scroller && !m_Scroller->IsDestroyed()) {
        m_Scroller->OnScrolled().RemoveListener(
            engine::Action<engine::RecyclingListView&, float>::Bind<&SettlementSongScroll::OnScrolled>(this));
        m_Scroller->OnScrollingChanged().RemoveListener(
            engine::Action<engine::RecyclingListView&, bool>::Bind<&SettlementSongScroll::OnScrollingChanged>(this));
        m_Scroller->SetDataSource(nullptr);
    }
}

void SettlementSongScroll::OnShow(bool isShow) {
    GetGameObject()->SetActive(isShow);
    if (!isShow) return;
    // SetUp may reload the list while Data still holds the old rows or none; the reload after
    // BuildRows is the one that shows the new rows, from position 0.
    SetUp();
    BuildRows();
    if (m_Scroller) m_Scroller->ReloadData(0.0f);
    OnPlaceTitle();
    // The cells made by the reload fetch their covers.
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
}

void SettlementSongScroll::BuildRows() {
    Data.clear();
    int wanted = kRowCount;
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    // From the second settlement on (this one is already counted) the daily song leads, until the
    // player has played it today.
    if (save->TotalGameCounts() >= 2) {
        // An id of 0 means no daily song is set yet. The id is read again on the next line, after
        // this call has had its chance to set one.
        if (save->DailyRecommendedMusicId() == 0) music->GetRecommendedSongs();
        if (const MusicData* daily = music->GetMusicDataById(save->DailyRecommendedMusicId())) {
            const PlayerMusicData* record = save->GetDataMyID(daily->id);
            // No record, or no daily experience in it, counts as not played today. The daily row
            // then takes one of the twelve places, leaving 11 random songs; otherwise all 12 are
            // requested at random.
            if (!record || record->dailyExperience <= 0) {
                Data.push_back({1, *daily});
                --wanted;
            }
        }
    }
    for (MusicData& song : music->GetRandomMusicDatas(wanted)) Data.push_back({0, std::move(song)});
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
}

void SettlementSongScroll::OnPlaceTitle() {
    // With the default sizes, a position of 300 raises the title by 300 and cuts the mask's top
    // padding from 825 to 525. At 900 the offset stops at 685 and the padding at 140. A negative
    // position, above the first row, counts as 0.
    const float y = std::clamp(m_Scroller ? m_Scroller->ScrollPosition() : 0.0f, 0.0f, static_cast<float>(TopPos));
    if (m_Title) m_Title->SetAnchoredPosition({m_Title->AnchoredPosition().x, m_TitleBaseY + y});
    m_ScrollerMaskPad.w = static_cast<float>(PadTop) - y;
    if (ScrollerMask) ScrollerMask->SetPadding(m_ScrollerMaskPad);
    EventManager::OnMusicListScrolled.BroadCastEvent();
}

void SettlementSongScroll::OnScrolled(engine::RecyclingListView&, float) { OnPlaceTitle(); }

void SettlementSongScroll::OnScrollingChanged(engine::RecyclingListView& list, bool scrolling) {
    if (scrolling) return;
    list.ClearRecycled();
    // Clearing the cover cache also drops the fetches under way, so it comes before the visible
    // cells ask for theirs: the other way round, rows scrolled into view never got a cover.
    if (NetworkManager* net = NetworkManager::Instance()) net->OnClearMusicIconDic();
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
}

void SettlementSongScroll::OnSwitchSongsToPlay(int) {
    // The rows themselves have not changed, so the cells in view are refreshed without a reload,
    // which keeps the scroll position.
    if (m_Scroller) m_Scroller->RefreshActiveCellViews();
}

int SettlementSongScroll::CellCount(engine::RecyclingListView&) { return static_cast<int>(Data.size()); }

float SettlementSongScroll::CellSize(engine::RecyclingListView&, int) { return kCellHeight; }

engine::GameObject* SettlementSongScroll::CellForRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(Data.size())) return nullptr;
    const MusicListScrollerData& row = Data[static_cast<size_t>(index)];
    // DataType 1 marks the daily row made in BuildRows; every other value uses the ordinary cell.
    const std::string& kind = row.DataType == 1 ? m_DailyMusicItem : m_MusicItem;
    engine::GameObject* obj = DequeueOrMakeCell(list, kind);
    if (!obj) return nullptr;
    if (IMusicListCell* cell = FindCellPart<IMusicListCell>(obj)) cell->OnInit(row.musicData);
    // Cells that come into view while the list is scrolling wait until it rests; one that appears
    // otherwise (the list laid out anew, a window of another shape) would never be told.
    if (!list.IsScrolling())
        if (auto* item = obj->GetComponent<SettlementSongItem>()) item->OnLoadMusicIcon();
    return obj;
}

}  // namespace dravo
