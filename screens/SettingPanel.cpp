/*
 * Shows the player's settings as switches and buttons and carries out the taps on them. Awake
 * resolves the nodes, Start paints the saved values, and Bind keeps the click handlers and the
 * language event attached while the page is enabled. A switch changes the stored setting first and
 * is then painted from what the store reports, so look and setting agree. The other buttons open
 * panels through UIManager or web pages through Open. A node the template lacks is left null and
 * passed over wherever it is used.
 */
#include "screens/SettingPanel.h"

#include <memory>

#include "bridge/BrovikToolsManager.h"
#include "core/GlobalEnum.h"
#include "core/PathConfig.h"
#include "core/events/EventManager.h"
#include "data/DravoSettings.h"
#include "data/PlayerDataMgr.h"
#include "engine/platform/OpenUrl.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "screens/DebuggingPanel.h"
#include "screens/EvaluationPanel.h"
#include "screens/LanguageItem.h"
#include "screens/LanguagePanel.h"
#include "ui/ButtonTransition.h"
#include "ui/LayoutMirror.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UINodeRef.h"

namespace dravo {

namespace {

// The method is a template argument, so one helper serves all buttons and both directions. It
// builds an equal action for adding and for removing, and a null target, meaning a button the
// template does not have, is skipped.
template <auto Method>
void Listen(SettingPanel* self, engine::Component* target, bool bind) {
    if (!target) return;
    const auto action = engine::MakeAction<Method>(self);
    if (bind)
        UIEvent::AddListener(target, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(target, EventTriggerType::PointerClick, action);
}

}  // namespace

void SettingPanel::Awake() {
    engine::GameObject* root = GetGameObject();
    m_VibrationSwitchBtn = UINodeRef::Resolve<ButtonTransition>(root, m_Fields, "m_VibrationSwitchBtn");
    m_SoundSwitchBtn = UINodeRef::Resolve<ButtonTransition>(root, m_Fields, "m_SoundSwitchBtn");
    m_BeatDetectorBtn = UINodeRef::Resolve<ButtonTransition>(root, m_Fields, "m_BeatDetectorBtn");
    m_LanguageBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_LanguageBtn");
    m_ScoreBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_ScoreBtn");
    m_UserAgreementBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_UserAgreementBtn");
    m_PrivacyAgreementBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_PrivacyAgreementBtn");
    m_CalibrationBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_CalibrationBtn");
    m_VersionBtn = UINodeRef::Resolve<UIButton>(root, m_Fields, "m_VersionBtn");
    m_VersionNumText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_VersionNumText");
    m_LanguageNameText = UINodeRef::Resolve<engine::Text>(root, m_Fields, "m_LanguageNameText");
}

// The version cannot change while the app runs, so it is written once here and not on each enable.
void SettingPanel::Start() {
    ShowLooks();
    if (m_VersionNumText) m_VersionNumText->SetText(BrovikToolsManager::GetAppVersion());
}

// Paints the three switches from the stored values without changing any of them. The beat
// detector's selected look stands for Precise, the plain one for Classic.
void SettingPanel::ShowLooks() {
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    if (m_VibrationSwitchBtn) m_VibrationSwitchBtn->OnSetBtnStyle(save->OpenVibrate());
    if (m_SoundSwitchBtn) m_SoundSwitchBtn->OnSetBtnStyle(save->OpenSound());
    if (m_BeatDetectorBtn)
        m_BeatDetectorBtn->OnSetBtnStyle(DravoSettings::Instance()->BeatDetector() == BeatDetectorKind::Precise);
    OnChangeLanguageNotify();
}

void SettingPanel::OnEnable() {
    Bind(true);
    // The calibration screen is another screen's: the entry shows only when it is built in.
    if (m_CalibrationBtn) {
        // Looked up on each enable, so the entry is right even if the calibration screen was
        // registered after this page was made.
        const bool present = UIManager::HasPanel(CalibrationPanelName);
        if (m_CalibrationBtn->GetGameObject()->ActiveSelf() != present) m_CalibrationBtn->GetGameObject()->SetActive(present);
    }
    // Bind(false) also drops the language event, so a change made while the page was disabled is
    // caught up with here.
    OnChangeLanguageNotify();
}

void SettingPanel::OnDisable() { Bind(false); }

// A second unbinding after OnDisable returns at once through m_Bound.
void SettingPanel::OnDestroy() { Bind(false); }

void SettingPanel::Bind(bool bind) {
    // Keeps attach and detach in pairs: enabling twice in a row would otherwise run each handler
    // twice per tap, and a switch would flip and flip back.
    if (m_Bound == bind) return;
    m_Bound = bind;
    Listen<&SettingPanel::OnVibrationSwitchBtn>(this, m_VibrationSwitchBtn, bind);
    Listen<&SettingPanel::OnSoundSwitchBtn>(this, m_SoundSwitchBtn, bind);
    Listen<&SettingPanel::OnBeatDetectorBtn>(this, m_BeatDetectorBtn, bind);
    Listen<&SettingPanel::OnLanguageBtn>(this, m_LanguageBtn, bind);
    Listen<&SettingPanel::OnScoreBtn>(this, m_ScoreBtn, bind);
    Listen<&SettingPanel::OnUserAgreementBtn>(this, m_UserAgreementBtn, bind);
    Listen<&SettingPanel::OnPrivacyAgreementBtn>(this, m_PrivacyAgreementBtn, bind);
    Listen<&SettingPanel::OnCalibrationBtn>(this, m_CalibrationBtn, bind);
    Listen<&SettingPanel::OnVersionBtn>(this, m_VersionBtn, bind);
    const auto language = engine::MakeAction<&SettingPanel::OnChangeLanguageNotify>(this);
    if (bind)
        EventManager::OnChangeLanguageNotify.AddEventHandler(language);
    else
        EventManager::OnChangeLanguageNotify.RemoveEventHandler(language);
}

void SettingPanel::OnShowPanel(bool isShow) {
    // SetActive is called just on a real change, so showing a page that is already active does not
    // set off its enable step again.
    if (GetGameObject()->ActiveSelf() != isShow) GetGameObject()->SetActive(isShow);
    // The main panel's slot the page was made in starts hidden; it shows with the page.
    if (engine::Transform* slot = GetTransform().GetParent(); isShow && slot && !slot->GetGameObject()->ActiveSelf())
        slot->GetGameObject()->SetActive(true);
}

// Flips the saved flag and reads it back for both the look and the sample vibration, so a switch
// turned off stays still.
void SettingPanel::OnVibrationSwitchBtn(engine::PointerEventData&) {
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    save->OnChangeVibrateSwitch();
    if (m_VibrationSwitchBtn) m_VibrationSwitchBtn->OnSetBtnStyle(save->OpenVibrate());
    // Switched on, it is felt once, as a landing would be.
    if (save->OpenVibrate()) BrovikToolsManager::Vibrator(30);
}

void SettingPanel::OnSoundSwitchBtn(engine::PointerEventData&) {
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    save->OnChangeSoundSwitch();
    if (m_SoundSwitchBtn) m_SoundSwitchBtn->OnSetBtnStyle(save->OpenSound());
}

// Steps between two kinds: Precise becomes Classic, and anything else becomes Precise. The choice
// is saved at once, so it does not depend on how the page is left.
void SettingPanel::OnBeatDetectorBtn(engine::PointerEventData&) {
    DravoSettings* settings = DravoSettings::Instance();
    const bool precise = settings->BeatDetector() != BeatDetectorKind::Precise;
    settings->SetBeatDetector(precise ? BeatDetectorKind::Precise : BeatDetectorKind::Classic);
    settings->Save();
    // Painted from the stored kind and not from the local flag, in case the settings keep another
    // value than the one asked for.
    if (m_BeatDetectorBtn) m_BeatDetectorBtn->OnSetBtnStyle(settings->BeatDetector() == BeatDetectorKind::Precise);
}

void SettingPanel::OnLanguageBtn(engine::PointerEventData&) {
    if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<LanguagePanel>();
}

void SettingPanel::OnScoreBtn(engine::PointerEventData&) {
    if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<EvaluationPanel>();
}

// OpenUrl is an empty std::function unless someone sets it, and calling an empty one throws, hence
// the test before the call. The result of the replacement is ignored.
void SettingPanel::Open(const std::string& url) {
    if (OpenUrl)
        OpenUrl(url);
    else
        engine::OpenURL(url);
}

void SettingPanel::OnUserAgreementBtn(engine::PointerEventData&) { Open(PathConfig::Termsofuse()); }

void SettingPanel::OnPrivacyAgreementBtn(engine::PointerEventData&) { Open(PathConfig::Privacy()); }

// The panel is opened by its name, which spares this page a dependency on the calibration screen's
// type. The check is made again here because the button's visibility was decided back in OnEnable.
void SettingPanel::OnCalibrationBtn(engine::PointerEventData&) {
    if (UIManager* mgr = UIManager::Instance(); mgr && UIManager::HasPanel(CalibrationPanelName))
        mgr->OpenPanelByName(CalibrationPanelName);
}

// Counts taps over the life of the page, with no time limit between them. Taps one to four return
// early and the fifth goes on to open the tuning panel. The count goes back to zero through the
// panel's open action and not here, so if no manager is there to open it, the next tap tries
// again.
void SettingPanel::OnVersionBtn(engine::PointerEventData&) {
    ++m_OpenNum;
    if (m_OpenNum < m_OpenMaxNum()) return;
    auto param = std::make_shared<DebuggingPanelParam>();
    param->OpenAction = engine::MakeAction<&SettingPanel::ResetOpenNum>(this);
    if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<DebuggingPanel>(param);
}

// Runs on the language event, on enable and from ShowLooks. The layout direction is followed
// before the label is checked, as the page must turn even in a template without a language name.
void SettingPanel::OnChangeLanguageNotify() {
    FollowWritingDirection(GetGameObject(), m_Mirrored);
    if (!m_LanguageNameText) return;
    // A stored language that does not parse leaves the label as it was.
    if (std::optional<GlobalEnum::LangType> lang = LangTypeFromString(PlayerDataMgr::Instance()->Lang()))
        LanguageItem::ShowName(*m_LanguageNameText, *lang);
}

}  // namespace dravo
