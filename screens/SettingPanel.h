#pragma once
// The settings page of the main panel: the vibration and sound switches, the language list, the
// rating panel, the terms of use and privacy policy, the device songs' beat detector, the audio
// offset calibration (when that screen is built in) and the version number, whose fifth tap opens
// the tuning panel. In Arabic the page is laid out from the right.
//
// Template fields (paths below the page's root; a field left out names the node of its own name):
// "m_VibrationSwitchBtn", "m_SoundSwitchBtn", "m_BeatDetectorBtn" (two-look switches, the selected
// look meaning on or precise), "m_LanguageBtn", "m_ScoreBtn", "m_UserAgreementBtn",
// "m_PrivacyAgreementBtn", "m_CalibrationBtn", "m_VersionBtn" (buttons), "m_VersionNumText" and
// "m_LanguageNameText" (texts).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "screens/MainPanelPage.h"

namespace engine {
class Text;
}

namespace dravo {

class ButtonTransition;
class UIButton;

class SettingPanel : public engine::Component, public IMainPanelPage {
public:
    SettingPanel() = default;
    explicit SettingPanel(const nlohmann::json& fields) : m_Fields(fields) {}

    // The name of the calibration screen, opened by name when it is built in.
    static constexpr const char* CalibrationPanelName = "CalibrationPanel";
    // Opens a web address; the desktop's own opener unless replaced (tests).
    static inline std::function<bool(const std::string&)> OpenUrl;

    ButtonTransition* m_VibrationSwitchBtn = nullptr;
    ButtonTransition* m_SoundSwitchBtn = nullptr;
    ButtonTransition* m_BeatDetectorBtn = nullptr;
    UIButton* m_LanguageBtn = nullptr;
    UIButton* m_ScoreBtn = nullptr;
    UIButton* m_UserAgreementBtn = nullptr;
    UIButton* m_PrivacyAgreementBtn = nullptr;
    UIButton* m_CalibrationBtn = nullptr;
    UIButton* m_VersionBtn = nullptr;
    engine::Text* m_VersionNumText = nullptr;
    engine::Text* m_LanguageNameText = nullptr;

    int m_OpenNum = 0;
    static constexpr int m_OpenMaxNum() { return 5; }

    void OnShowPanel(bool isShow) override;

    void OnVibrationSwitchBtn(engine::PointerEventData&);
    void OnSoundSwitchBtn(engine::PointerEventData&);
    void OnBeatDetectorBtn(engine::PointerEventData&);
    void OnLanguageBtn(engine::PointerEventData&);
    void OnScoreBtn(engine::PointerEventData&);
    void OnUserAgreementBtn(engine::PointerEventData&);
    void OnPrivacyAgreementBtn(engine::PointerEventData&);
    void OnCalibrationBtn(engine::PointerEventData&);
    void OnVersionBtn(engine::PointerEventData&);
    // The tuning panel's open action: the next opening needs five taps again.
    void ResetOpenNum() { m_OpenNum = 0; }
    // The language row shows the current language by its own name, in its own font.
    void OnChangeLanguageNotify();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Bind(bool bind);
    void ShowLooks();
    void Open(const std::string& url);

    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Bound = false;
    bool m_Mirrored = false;  // laid out from the right, for Arabic
};

}  // namespace dravo
