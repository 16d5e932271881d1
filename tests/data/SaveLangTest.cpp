// The save's language as a returning start reads it, and a language chosen on the command line.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "core/events/EventManager.h"
#include "engine/audio/AudioMixer.h"

namespace {

class SaveLangTest : public DataTest {
protected:
    // A save that holds everything a first start writes, with Lang as given (or without it).
    void WriteSaveWithLang(const std::optional<std::string>& lang) {
        // Starting from a complete save leaves Lang as the single difference, so another missing
        // key cannot be the cause of a result.
        Start({{1, 1, 1}});
        dravo::PlayerDataMgr::Instance()->SaveData();
        // The JSON parser skips a leading byte-order mark, so the file is parsed as it is.
        nlohmann::json j = nlohmann::json::parse(ReadFile(SavePath()));
        if (lang)
            j["Lang"] = *lang;
        else
            j.erase("Lang");
        WriteFile(SavePath(), j.dump());
    }
};

TEST_F(SaveLangTest, ALanguageIsReadInAnyCaseAndAnythingElseBecomesEnglishWithoutHarmingTheSave) {
    // Known codes are matched in any case and come back in capitals, so "jp" reads as "JP". Empty,
    // unknown, very long and missing values all fall back to "EN".
    struct Case {
        std::optional<std::string> stored;
        std::string read;
    } cases[] = {
        {std::string("jp"), "JP"},  {std::string("Chs"), "CHS"}, {std::string("TH"), "TH"},
        {std::string(""), "EN"},    {std::string("XX"), "EN"},   {std::string(100000, 'A'), "EN"},
        {std::string("ENGLISH"), "EN"}, {std::nullopt, "EN"},
    };
    for (const Case& c : cases) {
        // Shortened so that a failure does not print all 100000 characters.
        const std::string label = c.stored ? c.stored->substr(0, 12) : "(none)";
        WriteSaveWithLang(c.stored);
        Restart({{1, 1, 1}});
        dravo::PlayerDataMgr* save = dravo::PlayerDataMgr::Instance();
        EXPECT_EQ(save->Lang(), c.read) << label;
        EXPECT_EQ(save->SavingOff(), dravo::PlayerDataMgr::SaveBlock::None) << label << ": the save is not damaged";
        // Mended in the save the next time it is written.
        save->SaveData();
        EXPECT_EQ(nlohmann::json::parse(ReadFile(SavePath()))["Lang"], c.read) << label;
        // The game goes first and its save after it, so that the next round begins with a first
        // start.
        dravo::SingletonRegistry::ResetAll();
        std::filesystem::remove(SavePath());
    }
}

TEST_F(SaveLangTest, TheCommandLinesLanguageIsStoredAndHeardAsTheListWouldChooseIt) {
    int heard = 0;
    dravo::EventManager::OnChangeLanguageNotify.AddEventHandler(engine::Action<>::FromClosure(this, &heard, [&heard] { ++heard; }));
    dravo::PlayerDataMgr::s_StartLang = "RU";
    Start({{1, 1, 1}});
    // Cleared before the restart, so that the second "RU" can come from nowhere but the save.
    dravo::PlayerDataMgr::s_StartLang.clear();
    EXPECT_EQ(dravo::PlayerDataMgr::Instance()->Lang(), "RU");
    EXPECT_EQ(heard, 1);
    dravo::PlayerDataMgr::Instance()->SaveData();
    Restart({{1, 1, 1}});
    EXPECT_EQ(dravo::PlayerDataMgr::Instance()->Lang(), "RU") << "stored in the save";
}

TEST_F(SaveLangTest, AReturningStartWithSoundOffIsSilentFromTheStart) {
    Start({{1, 1, 1}});
    // This switch turns the sound off, and the same call at the end turns it on again.
    dravo::PlayerDataMgr::Instance()->OnChangeSoundSwitch();
    EXPECT_EQ(engine::AudioMixer::Instance().MasterVolume(), 0.0f);
    dravo::PlayerDataMgr::Instance()->SaveData();
    // The mixer is made loud by hand. The zero after the restart is therefore set by loading the
    // save and not left over from before.
    engine::AudioMixer::Instance().SetMasterVolume(1.0f);
    Restart({{1, 1, 1}});
    EXPECT_EQ(engine::AudioMixer::Instance().MasterVolume(), 0.0f);
    dravo::PlayerDataMgr::Instance()->OnChangeSoundSwitch();
    EXPECT_EQ(engine::AudioMixer::Instance().MasterVolume(), 1.0f);
}

}  // namespace
