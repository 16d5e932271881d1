/*
 * Pins down fixed values and strings: enum numbers and their names, constants with their types,
 * panel names, the save file name and the configurable web addresses. The name tests walk a list
 * by index and cast the index to the enum, so the order of the expected names is checked together
 * with their spelling. The address tests share process-wide settings and environment variables,
 * which their fixture clears before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "core/GameConfig.h"
#include "core/GlobalEnum.h"
#include "core/PathConfig.h"
#include "core/UIConst.h"
#include "engine/log/Log.h"

using dravo::GlobalEnum;

TEST(GlobalEnumTest, OnlyTheFourJudgementValuesNameAJudgement) {
    using S = GlobalEnum::ScoreState;
    struct Case {
        int32_t value;
        bool named;
        int32_t points;
    };
    const std::vector<Case> cases{
        {0, true, 0}, {1, true, 0}, {50, true, 50}, {100, true, 100},
        {2, false, 0}, {25, false, 0}, {49, false, 0}, {51, false, 0}, {99, false, 0}, {-1, false, 0}, {101, false, 0},
    };
    for (const Case& c : cases) {
        auto judged = dravo::ScoreStateFromInt(c.value);
        // An in-between value is not rounded to a neighbour: 51 gives no judgement and 0 points,
        // while 50 gives a judgement and 50 points.
        EXPECT_EQ(judged.has_value(), c.named) << c.value;
        // A raw payload value scores as its judgement would, and an unnamed one scores nothing.
        EXPECT_EQ(dravo::ScorePoints(static_cast<S>(c.value)), c.points) << c.value;
        if (judged) {
            EXPECT_EQ(static_cast<int32_t>(*judged), c.value);
        }
    }
    EXPECT_EQ(dravo::ScoreStateFromInt(50), S::Great);
    EXPECT_EQ(dravo::ScoreStateFromInt(100), S::Perfect);
    EXPECT_EQ(dravo::ToString(static_cast<S>(37)), "");
    EXPECT_EQ(dravo::ToString(S::Great), "Great");
}

TEST(GlobalEnumTest, AssetLayerAndLanguageNamesAreExact) {
    using E = GlobalEnum;
    // Spelling and case count exactly as written: the start-up test looks sound clips up by these
    // same strings.
    const std::vector<std::string> sounds{"sound1", "sound2", "sound3", "sound4", "sound5", "sound6",
                                          "sound7", "sound8", "sound9", "send_messnger", "Receive_messenger"};
    for (int i = 0; i < static_cast<int>(sounds.size()); ++i)
        EXPECT_EQ(dravo::ToString(static_cast<E::EffectAudioName>(i)), sounds[i]) << i;
    // The last name sits at 10, so 11 is the first value without one.
    EXPECT_EQ(dravo::ToString(static_cast<E::EffectAudioName>(11)), "");

    EXPECT_EQ(dravo::ToString(E::SpriteAtlasName::PlayingSpriteAtlas), "PlayingSpriteAtlas");
    EXPECT_EQ(dravo::ToString(E::SpriteAtlasName::UiMainSpriteAtlas), "UiMainSpriteAtlas");
    EXPECT_EQ(dravo::ToString(E::SpriteAtlasName::ActorSpriteAtlas), "ActorSpriteAtlas");

    EXPECT_EQ(dravo::ToString(E::CanvasType::UI2D), "UI2D");
    EXPECT_EQ(dravo::ToString(E::CanvasType::DisUI), "DisUI");

    const std::vector<std::string> layers{"None", "Default", "Mask", "Effect", "UI", "TopUI"};
    for (int i = 0; i < static_cast<int>(layers.size()); ++i)
        EXPECT_EQ(dravo::ToString(static_cast<E::EntityLayer>(i)), layers[i]) << i;

    // Listed in enum order, AR being 0 and HI 16; moving a code would make its number name another
    // language.
    const std::vector<std::string> langs{"AR", "DE", "EN", "SP", "FR", "IND", "IT", "JP", "KR",
                                         "PT", "RU", "TH", "VN", "CHS", "CHT", "TR", "HI"};
    for (int i = 0; i < static_cast<int>(langs.size()); ++i) {
        auto lang = static_cast<E::LangType>(i);
        EXPECT_EQ(dravo::ToString(lang), langs[i]) << i;
        // Checks the way back as well, so each code maps to the number it came from.
        EXPECT_EQ(dravo::LangTypeFromString(langs[i]), lang) << langs[i];
    }
    EXPECT_EQ(dravo::LangTypeFromString("en"), std::nullopt) << "codes are case-sensitive";
    EXPECT_EQ(dravo::LangTypeFromString(""), std::nullopt);
}

TEST(GlobalEnumTest, NonConsecutiveValuesAreTheStoredNumbers) {
    using E = GlobalEnum;
    // A renumbering of the enum would still compile, so the numbers are compared directly.
    EXPECT_EQ(static_cast<int32_t>(E::NoteAnimType::LateralMovement), 3);
    EXPECT_EQ(static_cast<int32_t>(E::NoteAnimType::Rotation), 1);
    EXPECT_EQ(static_cast<int32_t>(E::NoteAnimType::Jump), 2);
    EXPECT_EQ(static_cast<int32_t>(E::MusicType::NeedAdUnLock), 2);
    EXPECT_EQ(static_cast<int32_t>(E::MusicTag::Hot), 1);
}

TEST(GameConfigTest, ConstantsKeepTheirTypes) {
    using dravo::GameConfig;
    using dravo::GlobalStaticVariable;
    // Checked while compiling: a constant changed to another arithmetic type could still pass the
    // value checks below, but would change how divisions behave.
    static_assert(std::is_same_v<decltype(GameConfig::MillisecondsToSeconds), const float>);
    static_assert(std::is_same_v<decltype(GameConfig::MaxTotalNoteNum), const int32_t>);
    static_assert(std::is_same_v<decltype(GameConfig::I2F_FACTOR), const float>);
    static_assert(std::is_same_v<decltype(GlobalStaticVariable::StandardW), const float>);
    // A score record's 1500 ms is 1.5 s of music; integer division would lose the half.
    EXPECT_FLOAT_EQ(1500 / GameConfig::MillisecondsToSeconds, 1.5f);
    EXPECT_EQ(GameConfig::MaxTotalNoteNum, 200);
    // Compared exactly, which holds because powers of two have an exact float form.
    EXPECT_EQ(GlobalStaticVariable::StandardW, 1024.0f);
    EXPECT_EQ(GlobalStaticVariable::StandardH, 2048.0f);
}

TEST(UIConstTest, PanelNamesAreTheTemplateNames) {
    const std::vector<std::string> expected{
        "UIMainPanel", "LoadingPanel", "SettlementPanel", "PlayingPanel", "DebuggingPanel",
        "MusicLoadPanel", "NoAdvertisingTipsPanel", "EvaluationPanel", "CardsPanel", "LanguagePanel",
        "ChatRoomPanel", "ChatNotificationPanel", "LocalSearchPanel"};
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(dravo::UIConst::All.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(dravo::UIConst::All[i], expected[i]);
    EXPECT_STREQ(dravo::UIConst::PlayingPanel, "PlayingPanel");
    EXPECT_STREQ(dravo::UIConst::LocalSearchPanel, "LocalSearchPanel");
}

class PathConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        // The variables go first, because ResetSettings brings back whatever the environment holds
        // at that moment.
        unsetenv(dravo::PathConfig::PrivacyEnv);
        unsetenv(dravo::PathConfig::TermsofuseEnv);
        dravo::PathConfig::ResetSettings();
    }
    // Repeats the set-up so that no variable or setter value reaches a later test.
    void TearDown() override { SetUp(); }
};

TEST_F(PathConfigTest, SaveFileNameIsFixed) {
    EXPECT_EQ(std::string("/data") + dravo::PathConfig::DATAFILENAME, "/data/DravoGame.json");
}

TEST_F(PathConfigTest, AddressesComeFromSetterThenEnvironmentThenDefault) {
    using dravo::PathConfig;
    EXPECT_EQ(PathConfig::Privacy(), "https://dravo.example/privacy");
    EXPECT_EQ(PathConfig::Termsofuse(), "https://dravo.example/terms");

    setenv(PathConfig::PrivacyEnv, "https://example.org/p", 1);
    setenv(PathConfig::TermsofuseEnv, "http://example.org/t", 1);
    PathConfig::ResetSettings();
    EXPECT_EQ(PathConfig::Privacy(), "https://example.org/p");
    EXPECT_EQ(PathConfig::Termsofuse(), "http://example.org/t");

    EXPECT_TRUE(PathConfig::SetPrivacy("https://example.net/privacy"));
    EXPECT_EQ(PathConfig::Privacy(), "https://example.net/privacy");
    EXPECT_EQ(PathConfig::Termsofuse(), "http://example.org/t") << "the other setting is untouched";

    // Drops the setter's value, and the environment's shows again, not the built-in default.
    PathConfig::ResetSettings();
    EXPECT_EQ(PathConfig::Privacy(), "https://example.org/p");
}

TEST_F(PathConfigTest, OnlyWebAddressesAreTaken) {
    using dravo::PathConfig;
    engine::LogCapture log;
    // Covers other schemes, a scheme with nothing after it, a space inside the address and a name
    // without a scheme. Each refusal leaves the value unchanged and logs one warning, hence the 6
    // below.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "dravo.example"}) {
        EXPECT_FALSE(PathConfig::SetTermsofuse(bad)) << bad;
        EXPECT_EQ(PathConfig::Termsofuse(), "https://dravo.example/terms") << bad;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 6u);
    // The scheme is matched without regard to case.
    EXPECT_TRUE(PathConfig::SetTermsofuse("HTTPS://Example.org/Terms"));

    // Values from the environment pass the same check: ftp is refused, the built-in default is
    // used and the log names the variable.
    setenv(PathConfig::PrivacyEnv, "ftp://example.org/p", 1);
    PathConfig::ResetSettings();
    EXPECT_EQ(PathConfig::Privacy(), "https://dravo.example/privacy");
    EXPECT_TRUE(log.ContainsSubstring(PathConfig::PrivacyEnv));
}
