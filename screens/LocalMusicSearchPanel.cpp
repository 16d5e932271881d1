/*
 * Filters the device's audio files by the typed text and feeds the matches to a recycling list as
 * its data source. Typing and resets both end in OnSearchInput, which rebuilds data, reloads the
 * list and updates the two tips; the list then takes its rows from CellCount, CellSize and
 * CellForRow. Awake finds or makes the widgets, Start hands over the data source, and Bind
 * attaches the listeners while the panel is enabled. The first fill belongs to Start, because
 * OnEnable refills only once m_Started is set.
 */
#include "screens/LocalMusicSearchPanel.h"

#include "core/TextCase.h"
#include "core/events/EventManager.h"
#include "data/LanguageMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/LocalMusicItem.h"
#include "ui/ListCellTemplate.h"
#include "ui/LocalTextMeshCommon.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace {

// The text of a path field, or the default.
std::string PathOr(const nlohmann::json& fields, const char* key, const std::string& fallback) {
    auto it = fields.find(key);
    // A field that is present but not a string counts as missing, so get is not called on the
    // wrong type.
    return it != fields.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The small letter of a two-byte capital, or the letter itself.
char32_t Lower(char32_t c) {
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c == 0x130) return U'i';
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x179 || c == 0x17B || c == 0x17D) return c + 1;
    if (c >= 0x460 && c <= 0x4FF && c % 2 == 0 && !(c >= 0x482 && c <= 0x489)) return c + 1;
    return c;
}

}  // namespace

LocalMusicSearchPanel::LocalMusicSearchPanel(const nlohmann::json& fields) : m_Fields(fields) {
    // Without a string in the field the default address from the class stays.
    if (auto it = fields.find("m_MusicItem"); it != fields.end() && it->is_string()) m_MusicItem = it->get<std::string>();
}

void LocalMusicSearchPanel::Awake() {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* view = m_Fields.contains("m_SearchScroller")
                                   ? UINodeRef::Find(root, UINodeRef::PathFor(m_Fields, "m_SearchScroller"))
                                   : root;
    // A path that leads to no node falls back to the root as well, so the list has a node to live
    // on.
    if (!view) view = root;
    if (!view->GetComponent<engine::RectMask2D>()) view->AddComponent<engine::RectMask2D>();
    m_SearchScroller = view->GetComponent<engine::RecyclingListView>();
    if (!m_SearchScroller) m_SearchScroller = view->AddComponent<engine::RecyclingListView>();

    // The child paths are built on this one: a field at "Top/Search" has its text looked up at
    // "Top/Search/Text".
    const std::string fieldPath = PathOr(m_Fields, "m_SearchInputField", "m_SearchInputField");
    if (engine::GameObject* field = UINodeRef::Find(root, fieldPath)) {
        m_SearchInputField = field->GetComponent<engine::InputField>();
        if (!m_SearchInputField) m_SearchInputField = field->AddComponent<engine::InputField>();
        m_InputText = UINodeRef::As<engine::Text>(UINodeRef::Find(root, PathOr(m_Fields, "m_InputText", fieldPath + "/Text")));
        m_Placeholder =
            UINodeRef::As<engine::Text>(UINodeRef::Find(root, PathOr(m_Fields, "m_Placeholder", fieldPath + "/Placeholder")));
        // File names and typed text are shown as written, never as markup.
        if (m_InputText) m_InputText->SetRichText(false);
        // Wiring that the template already made wins; only gaps are filled here.
        if (!m_SearchInputField->TextComponent()) m_SearchInputField->SetTextComponent(m_InputText);
        if (!m_SearchInputField->Placeholder()) m_SearchInputField->SetPlaceholder(m_Placeholder);
    }
    m_ClearInput = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_ClearInput");
    m_EmptyTip = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_EmptyTip");
    m_NoMatchTip = UINodeRef::Resolve<engine::GameObject>(root, m_Fields, "m_NoMatchTip");
}

void LocalMusicSearchPanel::Start() {
    m_Started = true;
    // The source has to be set before OnSearchInput, whose reload makes the list ask it for rows.
    if (m_SearchScroller) m_SearchScroller->SetDataSource(this);
    OnSearchInput("");
    OnChangeLanguageNotify();
}

void LocalMusicSearchPanel::OnEnable() {
    Bind(true);
    // A panel shown again lists the latest fetch from the start.
    if (m_Started) {
        // Bind has already attached the change listener, so the field is emptied silently and the
        // call below does the one search.
        if (m_SearchInputField) m_SearchInputField->SetTextWithoutNotify("");
        OnSearchInput("");
    }
}

void LocalMusicSearchPanel::OnDisable() {
    Bind(false);
    // The list is a component of its own and may be destroyed before this panel, hence the check
    // before it is touched.
    if (m_SearchScroller && !m_SearchScroller->IsDestroyed()) m_SearchScroller->ClearAll();
}

void LocalMusicSearchPanel::OnDestroy() {
    Bind(false);
    // The list keeps this panel as its data source, so the link is cut before the panel is gone.
    if (m_SearchScroller && !m_SearchScroller->IsDestroyed()) m_SearchScroller->SetDataSource(nullptr);
}

// Adds or removes the listeners as one set. m_Bound makes a repeated call do nothing, so OnDisable
// followed by OnDestroy removes them once.
void LocalMusicSearchPanel::Bind(bool bind) {
    if (m_Bound == bind) return;
    m_Bound = bind;
    // The actions are built afresh on each call; removal counts on one made from the same method
    // and object matching the one that was added.
    const auto changed = engine::MakeAction<&LocalMusicSearchPanel::OnFieldChanged>(this);
    const auto ended = engine::MakeAction<&LocalMusicSearchPanel::OnEndEdit>(this);
    const auto clear = engine::MakeAction<&LocalMusicSearchPanel::OnClearInput>(this);
    const auto language = engine::MakeAction<&LocalMusicSearchPanel::OnChangeLanguageNotify>(this);
    if (bind) {
        if (m_SearchInputField) {
            m_SearchInputField->OnValueChanged().AddListener(changed);
            m_SearchInputField->OnEndEdit().AddListener(ended);
        }
        UIEvent::AddListener(m_ClearInput, EventTriggerType::PointerClick, clear);
        EventManager::OnChangeLanguageNotify.AddEventHandler(language);
    } else {
        // The field gets the same check as the list, and only on removal, since teardown may have
        // reached it first.
        if (m_SearchInputField && !m_SearchInputField->IsDestroyed()) {
            m_SearchInputField->OnValueChanged().RemoveListener(changed);
            m_SearchInputField->OnEndEdit().RemoveListener(ended);
        }
        UIEvent::RemoveListener(m_ClearInput, EventTriggerType::PointerClick, clear);
        EventManager::OnChangeLanguageNotify.RemoveEventHandler(language);
    }
}

// Rebuilds the shown rows from the whole library each time rather than narrowing the last result,
// so deleting a letter brings files back.
void LocalMusicSearchPanel::OnSearchInput(const std::string& text) {
    std::vector<AudioFile> found;
    const std::vector<AudioFile>& files = LocalMusicDataMgr::Instance()->FileDataList();
    if (text.empty()) {
        found = files;
    } else {
        // Both sides are lowered, and the match may start anywhere in the name: "SON" finds
        // "my.song.mp3". The wanted text is lowered once, outside the loop.
        const std::string wanted = ToLowerText(text);
        for (const AudioFile& file : files)
            if (ToLowerText(file.name).find(wanted) != std::string::npos) found.push_back(file);
    }
    // The new rows must be in place before the reload, because CellCount and CellForRow read data.
    data = std::move(found);
    if (m_SearchScroller) m_SearchScroller->ReloadData();
    ShowTips();
}

void LocalMusicSearchPanel::ShowTips() {
    // This looks at the library, not at the matches, so the two tips exclude each other: with 0
    // files only the empty tip shows, and with 12 files and no match only the other one.
    const bool noFiles = LocalMusicDataMgr::Instance()->FileDataList().empty();
    if (m_EmptyTip && m_EmptyTip->ActiveSelf() != noFiles) m_EmptyTip->SetActive(noFiles);
    const bool noMatch = !noFiles && data.empty();
    if (m_NoMatchTip && m_NoMatchTip->ActiveSelf() != noMatch) m_NoMatchTip->SetActive(noMatch);
}

void LocalMusicSearchPanel::OnEndEdit(const std::string&) {
    // The list's recycled cells are dropped when editing ends, not on each typed letter, which
    // would throw away cells that the next search could use again.
    if (m_SearchScroller) m_SearchScroller->ClearRecycled();
    EventManager::OnLoadMusicIconNotify.BroadCastEvent();
}

void LocalMusicSearchPanel::OnClearInput(engine::PointerEventData&) {
    // SetText is used here, not the silent setter of OnEnable: the change listener has to run so
    // that OnSearchInput lists all files again.
    if (m_SearchInputField) m_SearchInputField->SetText("");
}

void LocalMusicSearchPanel::OnChangeLanguageNotify() {
    LanguageMgr* fonts = LanguageMgr::Instance();
    const FontAsset* font = fonts ? fonts->OnGetFont(PlayerDataMgr::Instance()->Lang()) : nullptr;
    // Without a font for the language both texts keep the one they have.
    if (!font) return;
    const std::string name = LocalTextMeshCommon::FontName(*font);
    if (m_InputText) m_InputText->SetFont(name);
    if (m_Placeholder) m_Placeholder->SetFont(name);
}

int LocalMusicSearchPanel::CellCount(engine::RecyclingListView&) { return static_cast<int>(data.size()); }

// All rows are equally high, so the index plays no part.
float LocalMusicSearchPanel::CellSize(engine::RecyclingListView&, int) { return kCellHeight; }

engine::GameObject* LocalMusicSearchPanel::CellForRow(engine::RecyclingListView& list, int index) {
    // The index is checked before any cell is taken, so a row outside data yields no cell and no
    // read past the end.
    if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
    engine::GameObject* obj = DequeueOrMakeCell(list, m_MusicItem);
    if (!obj) return nullptr;
    // A dequeued cell may still hold an earlier file, so it is filled on every request. A template
    // without the component still gives a row, only unfilled.
    if (auto* item = obj->GetComponent<LocalMusicItem>()) item->OnInit(data[static_cast<size_t>(index)]);
    return obj;
}

}  // namespace dravo
