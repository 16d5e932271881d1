// The settings page in the main panel over the real templates, with the language and rating panels
// and the way to the tuning panel.
#include <gtest/gtest.h>

#include "MainPanelSupport.h"
#include <fstream>

#include "core/AppPaths.h"
#include "core/PathConfig.h"
#include "core/events/EventManager.h"
#include "game/SettlementPanel.h"
#include "data/DravoSettings.h"
#include "data/LanguageDataMgr.h"
#include "engine/audio/AudioMixer.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "screens/DebuggingPanel.h"
#include "screens/EvaluationPanel.h"
#include "screens/LanguageItem.h"
#include "screens/LanguagePanel.h"
#include "screens/LanguageScrolled.h"
#include "screens/SettingPanel.h"
#include "screens/SettingTypes.h"

using namespace dravo;

namespace settingtest {

// The host's device services: records the calls the settings screens make.
struct ToolsHost : engine::HostObject {
    // Lets Call hand out a shared pointer to this same object. It is weak because an owning
    // pointer to itself would keep the object alive for good.
    std::weak_ptr<ToolsHost> self;
    // Method names in the order they were called; "instance" is answered before the recording and
    // so never appears.
    std::vector<std::string> calls;
    // The object plays both the host class and its instance: "instance" returns the object itself,
    // and later calls on that come back here. Methods without an answer of their own are recorded
    // and return an empty value.
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        if (method == "instance") return std::shared_ptr<engine::HostObject>(self.lock());
        calls.push_back(method);
        if (method == "BrovikGetVersionName") return std::string("2.4.1");
        return {};
    }
    int Count(const std::string& method) const { return static_cast<int>(std::count(calls.begin(), calls.end(), method)); }
};

// The fixture runs the settings page inside the main panel, with the data folder, the host's
// services and the opening of links replaced before the page is shown. Tests tap the page's
// buttons and then compare what the widgets show with the state kept in the managers or the
// settings file, and with the calls recorded by ToolsHost. LanguageListTest and RatingTest extend
// it for the language and rating panels.
class SettingPageTest : public screentest::MainPanelTest {
protected:
    void SetUp() override {
        MainPanelTest::SetUp();
        // The settings file is written: into a folder of the test's own.
        dataFolder = audioRoot / "data";
        std::filesystem::create_directories(dataFolder);
        AppPaths::SetDataFolder(dataFolder.string());
        // DravoSettings is a singleton, so it is read again once the folder has changed; otherwise
        // it could still hold values from an earlier test.
        DravoSettings::Instance()->Reload();
        RegisterSettingPanels();
        tools = std::make_shared<ToolsHost>();
        // Can only be set once a shared pointer owns the object, and must be set before a caller
        // asks for "instance".
        tools->self = tools;
        engine::Host::RegisterClass("com.kelmar.brovik.BrovikToolsManager", tools);
        // Links are noted down instead of opened, and true tells the page that opening worked. The
        // closure holds this fixture, which is why TearDown clears it.
        SettingPanel::OpenUrl = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        LanguageDataMgr::Instance()->OnInit(ReadAsset("tables/Lang.json"));
        // Written straight into the player data and before the handler below is added, so
        // languageNotices starts from 0 in each test.
        PlayerDataMgr::Instance()->GetPlayerData().Lang = std::string("EN");
        EventManager::OnChangeLanguageNotify.AddEventHandler(
            engine::Action<>::FromClosure(this, &languageNotices, [this] { ++languageNotices; }));
    }
    // The link opener, the master volume and the data folder are global and outlive the fixture,
    // so each is put back. The volume matters after a test that stops while sound is switched off.
    void TearDown() override {
        SettingPanel::OpenUrl = {};
        engine::AudioMixer::Instance().SetMasterVolume(1.0f);
        AppPaths::SetDataFolder("");
        MainPanelTest::TearDown();
    }
    // Reads the whole file as bytes. A file that cannot be opened gives an empty string.
    static std::string ReadAsset(const std::string& rel) {
        std::ifstream in(std::string(DRAVO_TEST_ASSETS) + "/" + rel, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Goes the player's way: home first, then the settings tab, then two steps for the page to
    // appear. The page is looked for on the first child of the main panel's settings area; the
    // result is null when that area is not there, so tests assert on it.
    SettingPanel* OpenSettings() {
        OpenHome();
        EXPECT_TRUE(Tap(main->SettingTransition));
        Step(2);
        return main->SettingPanel ? FindCellPart<SettingPanel>(main->SettingPanel->GetTransform().Children().front()->GetGameObject())
                                  : nullptr;
    }
    // Both parts are needed: the manager may have no such panel, and one that it does return still
    // has to be open.
    bool DebuggingOpen() const {
        auto panel = mgr->GetPanel<DebuggingPanel>();
        return panel && mgr->IsOpen(panel.get());
    }
    // Any missing link, be it the card, the child or its text component, gives an empty string, so
    // a comparison with real text fails instead of crashing.
    static std::string Shown(engine::GameObject* card, const char* child) {
        engine::Transform* t = card ? card->GetTransform().Find(child) : nullptr;
        auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }

    std::shared_ptr<ToolsHost> tools;
    std::filesystem::path dataFolder;
    // Addresses passed to the opener, in the order they were tapped.
    std::vector<std::string> opened;
    int languageNotices = 0;
};

// ---------------------------------------------------------------- the page

TEST_F(SettingPageTest, ThePageShowsTheSwitchesAsSavedAndTheVersionOfTheHost) {
    // Set before the page opens, because the switches are expected to show the saved state as soon
    // as they appear.
    PlayerDataMgr::Instance()->GetPlayerData().openVibrate = 1;
    SettingPanel* page = OpenSettings();
    ASSERT_TRUE(page);
    EXPECT_TRUE(Active(page->GetGameObject()));
    EXPECT_TRUE(Selected(main->SettingTransition));
    EXPECT_TRUE(Selected(page->m_VibrationSwitchBtn));
    EXPECT_TRUE(Selected(page->m_SoundSwitchBtn));
    EXPECT_EQ(page->m_VersionNumText->GetText(), "2.4.1");
    EXPECT_EQ(page->m_LanguageNameText->GetText(), "English");
    // The calibration screen is not built into this test: its entry is hidden.
    EXPECT_FALSE(Active(page->m_CalibrationBtn->GetGameObject()));

    ASSERT_TRUE(Tap(page->m_VibrationSwitchBtn));
    EXPECT_FALSE(PlayerDataMgr::Instance()->OpenVibrate());
    EXPECT_FALSE(Selected(page->m_VibrationSwitchBtn));
    // Switching off must not vibrate. With the count still 0 here, the 1 below can only come from
    // switching on.
    EXPECT_EQ(tools->Count("BrovikVibrator"), 0);
    ASSERT_TRUE(Tap(page->m_VibrationSwitchBtn));
    EXPECT_TRUE(Selected(page->m_VibrationSwitchBtn));
    EXPECT_EQ(tools->Count("BrovikVibrator"), 1) << "switched on, it is felt once";

    ASSERT_TRUE(Tap(page->m_UserAgreementBtn));
    ASSERT_TRUE(Tap(page->m_PrivacyAgreementBtn));
    EXPECT_EQ(opened, (std::vector<std::string>{PathConfig::Termsofuse(), PathConfig::Privacy()}));
}

TEST_F(SettingPageTest, TheCalibrationEntryShowsWhenItsScreenIsBuiltInAndOpensItByName) {
    int opens = 0;
    // The opener is registered before the page is opened, since the entry's visibility is checked
    // without any further step.
    UIManager::RegisterOpener(SettingPanel::CalibrationPanelName, [&opens](UIOpenParameterPtr) { ++opens; });
    SettingPanel* page = OpenSettings();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Active(page->m_CalibrationBtn->GetGameObject()));
    ASSERT_TRUE(Tap(page->m_CalibrationBtn));
    EXPECT_EQ(opens, 1);
}

TEST_F(SettingPageTest, TheBeatDetectorSwitchIsKeptInTheSettingsFile) {
    SettingPanel* page = OpenSettings();
    ASSERT_TRUE(page);
    EXPECT_FALSE(Selected(page->m_BeatDetectorBtn)) << "classic is the default";
    ASSERT_TRUE(Tap(page->m_BeatDetectorBtn));
    EXPECT_TRUE(Selected(page->m_BeatDetectorBtn));
    EXPECT_TRUE(std::filesystem::exists(dataFolder / DravoSettings::kFileName));
    // Reading the file again drops what is in memory, so the next check proves that the tap was
    // written to disk and not just kept in the object.
    DravoSettings::Instance()->Reload();
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Precise);
    ASSERT_TRUE(Tap(page->m_BeatDetectorBtn));
    DravoSettings::Instance()->Reload();
    EXPECT_EQ(DravoSettings::Instance()->BeatDetector(), BeatDetectorKind::Classic);
}

TEST_F(SettingPageTest, SoundOffPausesThePreviewLoopAndSilencesEverythingUntilItIsOnAgain) {
    // The steps of OpenSettings are spelled out here because the preview has to be sounding on the
    // home page before the settings tab is tapped.
    OpenHome();
    ASSERT_TRUE(PreviewSounding(101));
    ASSERT_TRUE(Tap(main->SettingTransition));
    SettingPanel* page = FindCellPart<SettingPanel>(main->SettingPanel->GetTransform().Children().front()->GetGameObject());
    ASSERT_TRUE(page);
    const engine::AudioSource* preview = MusicAudioMgr::Instance()->GetAudioSourceById(101, true);
    // The loop must still be playing with the settings page up, or finding it stopped after the
    // switch would prove nothing.
    ASSERT_TRUE(preview && preview->IsPlaying());
    ASSERT_TRUE(Tap(page->m_SoundSwitchBtn));
    EXPECT_FALSE(PlayerDataMgr::Instance()->OpenSound());
    EXPECT_FALSE(Selected(page->m_SoundSwitchBtn));
    EXPECT_FALSE(preview->IsPlaying()) << "the loop is paused";
    EXPECT_EQ(engine::AudioMixer::Instance().MasterVolume(), 0.0f) << "songs, previews and effects are all silent";
    ASSERT_TRUE(Tap(page->m_SoundSwitchBtn));
    EXPECT_TRUE(PlayerDataMgr::Instance()->OpenSound());
    EXPECT_TRUE(preview->IsPlaying()) << "the loop resumes";
    EXPECT_EQ(engine::AudioMixer::Instance().MasterVolume(), 1.0f);
}

TEST_F(SettingPageTest, FourVersionTapsDoNothingTheFifthOpensTheTuningPanelAndTheCountStartsAgain) {
    SettingPanel* page = OpenSettings();
    ASSERT_TRUE(page);
    // The second round proves the reset: if the count went on from 5, the four taps of that round
    // would not be a fresh start.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(Tap(page->m_VersionBtn));
        // Gives a panel that opened too early the time to show before the check.
        Step(5);
        EXPECT_FALSE(DebuggingOpen()) << "round " << round;
        ASSERT_TRUE(Tap(page->m_VersionBtn));
        Step(5);
        ASSERT_TRUE(DebuggingOpen()) << "round " << round;
        EXPECT_EQ(page->m_OpenNum, 0) << "the tuning panel's open action resets the count";
        mgr->GetPanel<DebuggingPanel>()->Close();
        Step(5);
    }
}

TEST_F(SettingPageTest, InArabicThePageIsLaidOutFromTheRightAndBackInEnglish) {
    SettingPanel* page = OpenSettings();
    ASSERT_TRUE(page);
    auto centre = [](engine::Component* c) { return engine::RectTransform::Of(c->GetGameObject())->WorldCenter().x; };
    auto* label = page->GetTransform().Find("SoundCard/Label")->GetGameObject()->GetComponent<engine::Text>();
    // Measured in English and kept as the reference for both the mirrored and the restored layout.
    const float switchX = centre(page->m_SoundSwitchBtn), labelX = centre(label);
    ASSERT_GT(switchX, labelX) << "from the left: label, then the switch";
    PlayerDataMgr::Instance()->OnChangeLang("AR");
    Step(1);
    EXPECT_LT(centre(page->m_SoundSwitchBtn), centre(label));
    // Mirroring about the middle of a page 1024 wide sends x to 1024 - x, so a switch centred at
    // 900 would move to 124.
    EXPECT_NEAR(centre(page->m_SoundSwitchBtn), 1024.0f - switchX, 1.0f) << "mirrored about the middle";
    EXPECT_EQ(label->Alignment(), engine::TextAnchor::MiddleRight);
    // The way back goes to JP, which is laid out from the left too, so both centres must return to
    // the values measured in English.
    PlayerDataMgr::Instance()->OnChangeLang("JP");
    Step(1);
    EXPECT_NEAR(centre(page->m_SoundSwitchBtn), switchX, 1.0f);
    EXPECT_NEAR(centre(label), labelX, 1.0f);
    EXPECT_EQ(label->Alignment(), engine::TextAnchor::MiddleLeft);
}

// ---------------------------------------------------------------- the language list

class LanguageListTest : public SettingPageTest {
protected:
    // Gives only the rows that have a live cell, so languages scrolled out of view are absent. The
    // result is empty while the panel or its list does not exist.
    std::vector<LanguageItem*> Items() {
        std::vector<LanguageItem*> out;
        auto panel = mgr->GetPanel<LanguagePanel>();
        auto* ctrl = panel ? panel->GetCtrl<LanguagePanelCtrl>() : nullptr;
        if (!ctrl || !ctrl->LanguageScrolled || !ctrl->LanguageScrolled->m_Scrolled) return out;
        for (engine::ListCell* cell : ctrl->LanguageScrolled->m_Scrolled->ActiveCells())
            if (auto* item = FindCellPart<LanguageItem>(cell->GetGameObject())) out.push_back(item);
        return out;
    }
    // Looks the row up afresh on each call and returns null when that language has no live cell.
    LanguageItem* Item(GlobalEnum::LangType lang) {
        for (LanguageItem* item : Items())
            if (item->m_LangType == lang) return item;
        return nullptr;
    }
};

TEST_F(LanguageListTest, EveryLanguageIsWrittenInItsOwnNameAndFont) {
    SettingPanel* page = OpenSettings();
    ASSERT_TRUE(page && Tap(page->m_LanguageBtn));
    Step(5);
    std::vector<LanguageItem*> items = Items();
    ASSERT_GE(items.size(), 10u) << "the rows that fit the screen";
    EXPECT_EQ(items[0]->m_LangType, GlobalEnum::LangType::AR);
    EXPECT_EQ(items[0]->m_Text->GetText(), "العربية");
    EXPECT_EQ(Item(GlobalEnum::LangType::JP)->m_Text->GetText(), "日本語");
    // The page is in English, so a font that differs from the English row's shows that each row
    // follows its own language and not the one in use.
    EXPECT_NE(Item(GlobalEnum::LangType::JP)->m_Text->Font(), Item(GlobalEnum::LangType::EN)->m_Text->Font());
    EXPECT_NE(items[0]->m_Text->Font(), Item(GlobalEnum::LangType::EN)->m_Text->Font());
    // Exactly one live row is marked, the language set by SetUp.
    for (LanguageItem* item : items) EXPECT_EQ(Selected(item->m_SwitchBtn), item->m_LangType == GlobalEnum::LangType::EN);
}

TEST_F(LanguageListTest, ChoosingTheLanguageInUseSendsNothingAndDeutschStoresDEAndMarksOnlyThatRow) {
    SettingPanel* page = OpenSettings();
    ASSERT_TRUE(page && Tap(page->m_LanguageBtn));
    Step(5);
    ASSERT_TRUE(Item(GlobalEnum::LangType::EN));
    ASSERT_TRUE(Tap(Item(GlobalEnum::LangType::EN)->m_SwitchBtn));
    // English is already in use, so the tap must not announce a change. The single notice counted
    // below therefore belongs to Deutsch alone.
    EXPECT_EQ(languageNotices, 0);

    ASSERT_TRUE(Tap(Item(GlobalEnum::LangType::DE)->m_SwitchBtn));
    EXPECT_EQ(PlayerDataMgr::Instance()->Lang(), "DE");
    EXPECT_EQ(languageNotices, 1);
    // The rows are fetched again after the change; this checks that the old mark went away as well
    // as that the new one appeared.
    for (LanguageItem* item : Items()) EXPECT_EQ(Selected(item->m_SwitchBtn), item->m_LangType == GlobalEnum::LangType::DE);
    // The page under the list follows at once.
    EXPECT_EQ(Shown(main->SettingPanel, "SettingPanel(Clone)/SoundCard/Label"), "Ton");
    EXPECT_EQ(page->m_LanguageNameText->GetText(), "Deutsch");

    auto panel = mgr->GetPanel<LanguagePanel>();
    // Choosing a language leaves the list open, so it takes the close button to end it.
    ASSERT_TRUE(Tap(panel->GetCtrl<LanguagePanelCtrl>()->CloseBtn));
    Step(5);
    EXPECT_FALSE(IsOpen(*panel));
}

// ---------------------------------------------------------------- the rating panel

class RatingTest : public SettingPageTest {
protected:
    // Without a parameter the panel opens with no close action, as from the settings page; the
    // settlement hands one over through its own hook.
    std::shared_ptr<EvaluationPanel> OpenRating(UIOpenParameterPtr param = nullptr) {
        auto panel = Open<EvaluationPanel>(std::move(param));
        Step(2);
        return panel;
    }
    // k counts from 0, so 3 taps the fourth star and 4 the fifth.
    bool TapStar(const std::shared_ptr<EvaluationPanel>& panel, int k) {
        return Tap(panel->Ctrl()->StarToggleList[static_cast<size_t>(k)]);
    }
};

TEST_F(RatingTest, FourStarsCloseWithoutTheStoreFiveOpenItOnceAndTheSecondRatingJustCloses) {
    struct Case {
        int star;
        int storeOpens;
        bool stillUnrated;
    };
    // The passes build on each other. Four stars leave the player unrated, five stars open the
    // store and mark the rating as given, and the same five stars again find it given and only
    // close. HasComment is true as long as no rating has been given.
    for (Case c : {Case{3, 0, true}, Case{4, 1, false}, Case{4, 1, false}}) {
        auto panel = OpenRating();
        ASSERT_TRUE(IsOpen(*panel));
        ASSERT_EQ(panel->Ctrl()->StarToggleList.size(), 5u);
        // The stars lit in the pass before must not show when the panel opens again.
        for (ButtonTransition* star : panel->Ctrl()->StarToggleList) EXPECT_FALSE(star->IsSelected) << "a fresh panel";
        ASSERT_TRUE(TapStar(panel, c.star));
        // A tap lights the chosen star and those before it: for 3, stars 0 to 3 are on and 4 is
        // off.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->Ctrl()->StarToggleList[static_cast<size_t>(i)]->IsSelected, i <= c.star);
        Step(5);
        EXPECT_FALSE(IsOpen(*panel)) << c.star;
        // The count runs across all passes, so the expected values are 0, 1 and 1: the last pass
        // adds nothing.
        EXPECT_EQ(tools->Count("BrovikTurnToStoreDetail"), c.storeOpens) << c.star;
        EXPECT_EQ(PlayerDataMgr::Instance()->HasComment(), c.stillUnrated) << c.star;
    }
}

TEST_F(RatingTest, TheSettlementsCloseActionRunsWhenThePanelClosesAndTheBannerShowsWhileOpen) {
    int closed = 0;
    // The settlement reaches the rating panel through this static hook, so it has to be set before
    // it can be called.
    ASSERT_TRUE(SettlementPanel::OpenEvaluationPanel);
    SettlementPanel::OpenEvaluationPanel(engine::Action<>::FromClosure(this, &closed, [&closed] { ++closed; }));
    Step(5);
    auto panel = mgr->GetPanel<EvaluationPanel>();
    ASSERT_TRUE(panel && IsOpen(*panel));
    // Only a lower bound, so further banner calls do not matter.
    EXPECT_GE(ads->Count("BrovikShowBannerView"), 1);
    ASSERT_TRUE(Tap(panel->Ctrl()->CloseBtn));
    Step(5);
    EXPECT_FALSE(IsOpen(*panel));
    EXPECT_EQ(closed, 1);
    EXPECT_GE(ads->Count("BrovikHideBannerView"), 1);
    // Opened again from the settings page, without a parameter: no close action is left over.
    panel = OpenRating();
    // This time the panel closes through the other button. An action kept from the first opening
    // would raise closed to 2.
    ASSERT_TRUE(Tap(panel->Ctrl()->NotNowBtn));
    Step(5);
    EXPECT_EQ(closed, 1);
}

}  // namespace settingtest
