/*
 * Fills and marks one row of the language list. OnInit gives the row its language, ShowName writes
 * the name, and OnMark compares the language with the save's. A tap only changes the save; the
 * mark is redrawn when OnChangeLanguageNotify arrives, which lets the row that loses the mark
 * update as well.
 */
#include "screens/LanguageItem.h"

#include <array>

#include "core/events/EventManager.h"
#include "data/LangIds.h"
#include "data/LanguageDataMgr.h"
#include "data/LanguageMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/ButtonTransition.h"
#include "ui/LayoutMirror.h"
#include "ui/LocalTextMeshCommon.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace {

// The names shown when the language table has no row for them.
constexpr std::array<const char*, 17> kOwnNames{
    "العربية", "Deutsch", "English", "Español", "Français", "Indonesia", "Italiano", "日本語", "한국어",
    "Português", "русский", "ประเทศไทย", "Việt nam", "简体中文", "繁体中文", "Türk", "हिंदी"};

}  // namespace

void LanguageItem::Awake() {
    engine::GameObject* root = GetGameObject();
    m_SwitchBtn = UINodeRef::Resolve<ButtonTransition>(root, m_Fields, "m_SwitchBtn");
    m_Text = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_Text");
}

void LanguageItem::ShowName(engine::Text& text, GlobalEnum::LangType lang) {
    const int value = static_cast<int>(lang);
    // A value outside 0 to 16 has no name here, and the text keeps what it showed.
    if (value < 0 || value >= static_cast<int>(kOwnNames.size())) return;
    const std::string code = ToString(lang);
    // If no font is found for the language, the text keeps its present one.
    if (LanguageMgr* fonts = LanguageMgr::Instance())
        if (const FontAsset* font = fonts->OnGetFont(code)) text.SetFont(LocalTextMeshCommon::FontName(*font));
    // The array, the enum and the table rows must share one order: value 2 gives "English" here
    // and row kLangNameAr + 2 below. A missing or empty table text leaves this name in place.
    std::string name = kOwnNames[static_cast<size_t>(value)];
    if (const LanguageTable* row = LanguageDataMgr::Instance()->GetTableById(kLangNameAr + value))
        if (std::optional<std::string> own = row->Text(code); own && !own->empty()) name = *own;
    if (text.GetText() != name) text.SetText(name);
}

void LanguageItem::OnInit(GlobalEnum::LangType lang) {
    // Set before OnMark, which reads it. A reused row still holds its former language until then.
    m_LangType = lang;
    if (m_Text) ShowName(*m_Text, lang);
    OnMark();
}

void LanguageItem::OnMark() {
    FollowWritingDirection(GetGameObject(), m_Mirrored, {"Mark"});
    if (m_SwitchBtn) m_SwitchBtn->OnSetBtnStyle(PlayerDataMgr::Instance()->Lang() == ToString(m_LangType));
}

void LanguageItem::OnSwitchBtn(engine::PointerEventData&) {
    const std::string name = ToString(m_LangType);
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    // Tapping the language already in use does not write to the save.
    if (save->Lang() == name) return;
    save->OnChangeLang(name);
}

void LanguageItem::OnEnable() {
    if (m_Bound) return;
    m_Bound = true;
    UIEvent::AddListener(m_SwitchBtn, EventTriggerType::PointerClick, engine::MakeAction<&LanguageItem::OnSwitchBtn>(this));
    EventManager::OnChangeLanguageNotify.AddEventHandler(engine::MakeAction<&LanguageItem::OnChangeLanguageNotify>(this));
    // The language may have changed while the row was disabled and not listening.
    OnMark();
}

void LanguageItem::OnDisable() {
    // OnDestroy also comes through here, so a row already unbound has nothing left to remove.
    if (!m_Bound) return;
    m_Bound = false;
    UIEvent::RemoveListener(m_SwitchBtn, EventTriggerType::PointerClick, engine::MakeAction<&LanguageItem::OnSwitchBtn>(this));
    EventManager::OnChangeLanguageNotify.RemoveEventHandler(engine::MakeAction<&LanguageItem::OnChangeLanguageNotify>(this));
}

void LanguageItem::OnDestroy() { OnDisable(); }

}  // namespace dravo
