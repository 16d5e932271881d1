/*
 * Searches the song catalogue by name as the text changes and serves the songs found to a
 * recycling list as its data source. Awake finds or makes the nodes, SetUp connects the list once,
 * and Bind keeps the field, button and event handlers attached while the page is enabled. A text
 * goes through OnSearchInput, which refills data and reloads the list; the list then asks
 * CellForRow for its cells. The results are pointers into the catalogue, so the address and size
 * kept with the lower-cased names also tell when those pointers are out of date.
 */
#include "screens/SearchPanel.h"

#include "content/NetworkManager.h"
#include "core/GlobalEnum.h"
#include "core/TextCase.h"
#include "core/events/EventManager.h"
#include "data/LanguageMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "game/MusicListScrollerData.h"
#include "ui/ListCellTemplate.h"
#include "ui/LocalTextMeshCommon.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

// The cell template's name is plain text and can be read at once, while the node fields wait for
// Awake, which has a game object to resolve them in. A missing or non-string value keeps the
// default name.
SearchPanel::SearchPanel(const nlohmann::json& fields) : m_Fields(fields) {
    if (auto it = fields.find("m_MusicItem"); it != fields.end() && it->is_string()) m_MusicItem = it->get<std::string>();
}

void SearchPanel::Awake() {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* view = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_SearchScroller");
    // Without a viewport in the template the page's own object carries the list. The mask and the
    // list view are added just where they are lacking, so those a template brings keep their
    // settings.
    if (!view) view = root;
    if (!view->GetComponent<engine::RectMask2D>()) view->AddComponent<engine::RectMask2D>();
    m_SearchScroller = view->GetComponent<engine::RecyclingListView>();
    if (!m_SearchScroller) m_SearchScroller = view->AddComponent<engine::RecyclingListView>();
    if (engine::GameObject* field = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_SearchInputField")) {
        m_SearchInputField = field->GetComponent<engine::InputField>();
        if (!m_SearchInputField) {
            // The text and placeholder are connected for a field made here; a field from the
            // template is taken as it is.
            m_SearchInputField = field->AddComponent<engine::InputField>();
            m_SearchInputField->SetTextComponent(UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_InputText"));
            m_SearchInputField->SetPlaceholder(UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_Placeholder"));
        }
    }
    m_ClearInput = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_ClearInput");
    m_CloseBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_CloseBtn");
    m_ResultCaption = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_ResultCaption");
    m_EmptyText = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_EmptyText");
}

void SearchPanel::Start() { SetUp(); }

// Reached from both Start and OnShowPanel, since either may come first; m_SetUp lets the work
// happen once. Without a list view the flag stays false, so OnDestroy knows there is nothing to
// take back.
void SearchPanel::SetUp() {
    if (m_SetUp || !m_SearchScroller) return;
    m_SetUp = true;
    // The data source goes in before the first search, because OnSearchInput ends by reloading the
    // list.
    m_SearchScroller->SetDataSource(this);
    OnSearchInput("");
    OnChangeLanguageNotify();
    m_SearchScroller->OnScrollingChanged().AddListener(
        engine::Action<engine::RecyclingListView&, bool>::Bind<&SearchPanel::OnScrollingChanged>(this));
}

void SearchPanel::OnEnable() { Bind(true); }

void SearchPanel::OnDisable() {
    Bind(false);
    if (m_SearchInputField && m_SearchInputField->IsFocused()) m_SearchInputField->DeactivateInputField();
    // When a whole screen is torn down the list view may be destroyed before this component, hence
    // the IsDestroyed check here and in OnDestroy.
    if (m_SearchScroller && !m_SearchScroller->IsDestroyed()) m_SearchScroller->ClearAll();
}

void SearchPanel::OnDestroy() {
    // Does nothing when OnDisable has already unbound the page.
    Bind(false);
    if (m_SetUp && m_SearchScroller && !m_SearchScroller->IsDestroyed()) {
        m_SearchScroller->OnScrollingChanged().RemoveListener(
            engine::Action<engine::RecyclingListView&, bool>::Bind<&SearchPanel::OnScrollingChanged>(this));
        m_SearchScroller->SetDataSource(nullptr);
    }
}

// Attaches or detaches all the handlers together. A call that asks for the present state returns
// early, so no handler is added twice.
void SearchPanel::Bind(bool attach) {
    if (attach == m_Bound) return;
    m_Bound = attach;
    // The actions are built again on each call instead of being kept. Removal relies on an action
    // made from the same object and method matching the one that was added.
    const auto clear = engine::MakeAction<&SearchPanel::OnClearInput>(this);
    const auto close = engine::MakeAction<&SearchPanel::OnCloseBtn>(this);
    const auto changed = engine::Action<const std::string&>::Bind<&SearchPanel::OnSearchInput>(this);
    const auto ended = engine::Action<const std::string&>::Bind<&SearchPanel::OnEndEdit>(this);
    const auto switched = engine::MakeAction<&SearchPanel::OnSwitchSongsToPlay>(this);
    const auto language = engine::MakeAction<&SearchPanel::OnChangeLanguageNotify>(this);
    if (attach) {
        if (m_SearchInputField) {
            m_SearchInputField->OnValueChanged().AddListener(changed);
            m_SearchInputField->OnEndEdit().AddListener(ended);
        }
        UIEvent::AddListener(m_ClearInput, EventTriggerType::PointerClick, clear);
        UIEvent::AddListener(m_CloseBtn, EventTriggerType::PointerClick, close);
        EventManager::OnSwitchSongsToPlay.AddEventHandler(switched);
        EventManager::OnChangeLanguageNotify.AddEventHandler(language);
    } else {
        // The field is touched on detaching only while it still exists; it may have been destroyed
        // before this page.
        if (m_SearchInputField && !m_SearchInputField->IsDestroyed()) {
            m_SearchInputField->OnValueChanged().RemoveListener(changed);
            m_SearchInputField->OnEndEdit().RemoveListener(ended);
        }
        UIEvent::RemoveListener(m_ClearInput, EventTriggerType::PointerClick, clear);
        UIEvent::RemoveListener(m_CloseBtn, EventTriggerType::PointerClick, close);
        EventManager::OnSwitchSongsToPlay.RemoveEventHandler(switched);
        EventManager::OnChangeLanguageNotify.RemoveEventHandler(language);
    }
}

void SearchPanel::OnShowPanel(bool isShow) {
    GetGameObject()->SetActive(isShow);
    if (!isShow) return;
    // A catalogue changed in place can keep its address and size, which LowerNames could not tell
    // from an unchanged one. The null address forces the names to be made again.
    m_LowerNamesOf = nullptr;  // the catalogue may have changed since the last visit
    SetUp();
    // A fresh visit: the text of the last one is gone and the hot songs show.
    if (m_SearchInputField) m_SearchInputField->SetText("");
    // Searching directly makes the list right even without an input field, or when the field was
    // empty already and setting its text changed nothing.
    OnSearchInput("");
    // The hot songs shown are a finished search: their covers may load.
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
}

// For a caller without a cache: it lower-cases every name on each call, which the page itself
// avoids by passing LowerNames to the other form.
std::vector<const MusicData*> SearchPanel::Search(const std::vector<MusicData>& catalogue, const std::string& text) {
    std::vector<std::string> lower;
    lower.reserve(catalogue.size());
    for (const MusicData& song : catalogue) lower.push_back(ToLowerText(song.name));
    return Search(catalogue, lower, text);
}

// Both sides are compared in lower case, so the text "LO" is searched as "lo" and finds "Hello" as
// well as "Love". lowerNames must run parallel to the catalogue, entry i belonging to song i; the
// loop ends with the shorter of the two. The pointers returned point into the catalogue, so they
// hold only as long as its storage stays put.
std::vector<const MusicData*> SearchPanel::Search(const std::vector<MusicData>& catalogue,
                                                  const std::vector<std::string>& lowerNames, const std::string& text) {
    std::vector<const MusicData*> found;
    // Empty text is settled first because find("") matches every name and would list the whole
    // catalogue instead of the hot songs.
    if (text.empty()) {
        for (const MusicData& song : catalogue)
            if (song.tag == static_cast<int>(GlobalEnum::MusicTag::Hot)) found.push_back(&song);
        return found;
    }
    const std::string needle = ToLowerText(text);
    for (size_t i = 0; i < catalogue.size() && i < lowerNames.size(); ++i)
        if (lowerNames[i].find(needle) != std::string::npos) found.push_back(&catalogue[i]);
    return found;
}

const std::vector<std::string>& SearchPanel::LowerNames(const std::vector<MusicData>& catalogue) {
    // The cache is valid while the catalogue has the same storage and length. If 300 songs grow to
    // 301, the count differs and the names are made again even if the address stayed the same. The
    // last test also catches a list of names that does not fit a catalogue with songs in it.
    if (m_LowerNamesOf != catalogue.data() || m_LowerNamesCount != catalogue.size() ||
        (!catalogue.empty() && m_LowerNames.size() != catalogue.size())) {
        m_LowerNames.clear();
        m_LowerNames.reserve(catalogue.size());
        for (const MusicData& song : catalogue) m_LowerNames.push_back(ToLowerText(song.name));
        // Address and count are recorded after the rebuild; CellForRow compares them with the
        // current catalogue before it follows a pointer in data.
        m_LowerNamesOf = catalogue.data();
        m_LowerNamesCount = catalogue.size();
    }
    return m_LowerNames;
}

// Runs for each change of the text. The text is kept in m_Text so that CellForRow can repeat the
// search on a new catalogue.
void SearchPanel::OnSearchInput(const std::string& text) {
    const std::vector<MusicData>& catalogue = MusicListDataMgr::Instance()->AllMusicDatas();
    m_Text = text;
    data = Search(catalogue, LowerNames(catalogue), text);
    // The reload starts at the top, as a scroll position from the previous results means nothing
    // for the new ones.
    if (m_SearchScroller) m_SearchScroller->ReloadData(0.0f);
    if (m_ResultCaption) m_ResultCaption->SetActive(text.empty());
    // The line for no results needs a text that found nothing. An empty field without hot songs
    // leaves it hidden and shows the caption over an empty list.
    if (m_EmptyText) m_EmptyText->SetActive(data.empty() && !text.empty());
}

// Covers are asked for when editing ends, not in OnSearchInput, so passing results between
// keystrokes send out no load notice.
void SearchPanel::OnEndEdit(const std::string&) {
    if (m_SearchScroller) m_SearchScroller->ClearRecycled();
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
}

void SearchPanel::OnClearInput(engine::PointerEventData&) {
    // With no field there is no change event to start the search, so that branch runs it itself.
    if (m_SearchInputField)
        m_SearchInputField->SetText("");
    else
        OnSearchInput("");
}

void SearchPanel::OnCloseBtn(engine::PointerEventData&) { EventManager::OnCloseSearchPanel.BroadCastEvent(); }

// Gives the typed text a font for the current language. When no font is found the present one
// stays.
void SearchPanel::OnChangeLanguageNotify() {
    if (!m_SearchInputField || !m_SearchInputField->TextComponent()) return;
    if (LanguageMgr* fonts = LanguageMgr::Instance())
        if (const FontAsset* font = fonts->OnGetFont(PlayerDataMgr::Instance()->Lang()))
            m_SearchInputField->TextComponent()->SetFont(LocalTextMeshCommon::FontName(*font));
}

// The id is not needed, since the refresh covers all active cells whichever song was chosen. With
// no results there is nothing to refresh.
void SearchPanel::OnSwitchSongsToPlay(int) {
    if (!data.empty() && m_SearchScroller) m_SearchScroller->RefreshActiveCellViews();
}

void SearchPanel::OnScrollingChanged(engine::RecyclingListView& list, bool scrolling) {
    // Covers wait until the list comes to rest, so songs that merely pass by during a scroll do
    // not set off loading.
    if (scrolling) return;
    list.ClearRecycled();
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
    if (NetworkManager* net = NetworkManager::Instance()) net->OnClearMusicIconDic();
}

int SearchPanel::CellCount(engine::RecyclingListView&) { return static_cast<int>(data.size()); }

float SearchPanel::CellSize(engine::RecyclingListView&, int) { return kCellHeight; }

engine::GameObject* SearchPanel::CellForRow(engine::RecyclingListView& list, int index) {
    // A catalogue made anew since the search: the records found are searched for again.
    const std::vector<MusicData>& catalogue = MusicListDataMgr::Instance()->AllMusicDatas();
    if (catalogue.data() != m_LowerNamesOf || catalogue.size() != m_LowerNamesCount)
        data = Search(catalogue, LowerNames(catalogue), m_Text);
    // The repeated search can find fewer songs than the list was last told of, so the index is
    // checked after it and not before.
    if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
    engine::GameObject* obj = DequeueOrMakeCell(list, m_MusicItem);
    // A template without an IMusicListCell part still yields its cell, just not filled with a
    // song.
    if (IMusicListCell* cell = FindCellPart<IMusicListCell>(obj)) cell->OnInit(*data[static_cast<size_t>(index)]);
    return obj;
}

}  // namespace dravo
