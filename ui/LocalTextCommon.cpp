/*
 * Keeps a text in step with the language table. Enabling subscribes to the language event, looks
 * up the row for m_LangId and writes it out; each later event writes the kept row again in the
 * language then set. Both ways end in the virtual OnSetText, where a subclass can change how the
 * text is shown.
 */
#include "ui/LocalTextCommon.h"

#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/LanguageDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace dravo {

LocalTextCommon::LocalTextCommon(const nlohmann::json& fields) {
    if (auto it = fields.find("m_LangId"); it != fields.end() && it->is_number_integer()) m_LangId = it->get<int>();
}

void LocalTextCommon::Awake() {
    if (!m_Text) m_Text = GetGameObject()->GetComponent<engine::Text>();
    // LocalTextMeshCommon uses this size as the ceiling of its best fit.
    if (m_Text) m_FontSize = m_Text->FontSize();
}

std::optional<LanguageTable> LocalTextCommon::FindRow(int id) {
    const LanguageTable* row = LanguageDataMgr::Instance()->GetTableById(id);
    // The row is copied, so m_Table does not depend on the manager's storage and a language change
    // needs no new lookup.
    return row ? std::optional<LanguageTable>(*row) : std::nullopt;
}

std::optional<std::string> LocalTextCommon::TextInPlayerLanguage(const std::optional<LanguageTable>& row, int id) {
    if (!row) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "id：" + std::to_string(id) + "找不到该数据,无法切换语言。");
        return std::nullopt;
    }
    const std::string lang = PlayerDataMgr::Instance()->Lang();
    // Nothing means the language is unknown to the table; an empty text means the row lacks that
    // translation, and just that case falls back to English.
    std::optional<std::string> text = row->Text(lang);
    if (!text) Tools::Debug(GlobalEnum::DebugColor::Red, "语言类型：" + lang + "，没有在队列中。无法切语言。");
    // A row without this language's text shows the English one rather than a blank label.
    if (text && text->empty() && !row->EN.empty()) return row->EN;
    return text;
}

void LocalTextCommon::OnInit() {
    if (m_LangId == 0) return;
    m_Table = FindRow(m_LangId);
    OnChangeLanguageNotify();
}

void LocalTextCommon::OnInit(int id) {
    m_LangId = id;
    // A virtual call: in a LocalTextMeshCommon it takes the row without showing it.
    OnInit();
}

void LocalTextCommon::OnSetText(const std::string& text) {
    if (m_Text) m_Text->SetText(text);
}

void LocalTextCommon::OnChangeLanguageNotify() {
    if (std::optional<std::string> text = TextInPlayerLanguage(m_Table, m_LangId)) OnSetText(*text);
}

void LocalTextCommon::Subscribe() {
    EventManager::OnChangeLanguageNotify.AddEventHandler(engine::MakeAction<&LocalTextCommon::OnChangeLanguageNotify>(this));
}

void LocalTextCommon::Unsubscribe() {
    EventManager::OnChangeLanguageNotify.RemoveEventHandler(
        engine::MakeAction<&LocalTextCommon::OnChangeLanguageNotify>(this));
}

void LocalTextCommon::OnEnable() {
    Subscribe();
    OnInit();
}

void LocalTextCommon::OnDisable() { Unsubscribe(); }

}  // namespace dravo
