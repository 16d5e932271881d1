// The skin and language data against a real save and catalogue.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "TestSupport.h"
#include "core/AppPaths.h"
#include "core/GlobalEnum.h"
#include "core/PathConfig.h"
#include "core/Tools.h"
#include "data/ActorDataMgr.h"
#include "data/LanguageDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"

using namespace dravo;

namespace {

// A single song with id 1, the curMusicId that the saves below name.
const char* kCatalogue = R"([{"id":1,"level":1,"name":"Glass Tide","singer":"Mira Vell","unlock_type":0}])";
const char* kFive = R"([{"id":10001,"unlock_type":0},{"id":10002,"unlock_type":1,"unlock_num":3},)"
                    R"({"id":10003,"unlock_type":2},{"id":10004,"unlock_type":0},{"id":10005,"unlock_type":1}])";

// Gives each test its own data folder and a loaded song catalogue. A test that needs a stored save
// calls WriteSave first, then PlayerDataMgr::OnInit, and then the OnInit of the skins or texts,
// which work with the player data already loaded.
class ActorDataSaveTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        m_Folder = std::filesystem::temp_directory_path() /
                   ("dravo_actor_save_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since an old save would spoil the
        // first-start test. Removing a folder that does not exist is no error.
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        AppPaths::SetDataFolder(m_Folder.string());
        MusicListDataMgr::Instance()->OnInit(kCatalogue);
    }
    void TearDown() override {
        AppPaths::SetDataFolder("");
        std::filesystem::remove_all(m_Folder);
        WorldTest::TearDown();
    }
    void WriteSave(const std::string& text) {
        // The path is joined as plain text and no separator is added here. The temporary stream
        // closes at the end of the statement, so the whole text is on disk before OnInit reads it.
        std::ofstream(m_Folder.string() + PathConfig::DATAFILENAME, std::ios::binary) << text;
    }
    std::filesystem::path m_Folder;
};

TEST_F(ActorDataSaveTest, FirstStartGetsARecordPerSkinAndSelectsTheStartingSkin) {
    // No save has been written, so this takes the path of a first start.
    PlayerDataMgr::Instance()->OnInit();
    ActorDataMgr* skins = ActorDataMgr::Instance();
    skins->OnInit(kFive);
    const auto& records = PlayerDataMgr::Instance()->PlayerActorDatas();
    ASSERT_EQ(records.size(), 5u);
    // Compares the flag with the condition itself, so exactly the record of 10001 must be in use
    // and the other four must not.
    for (const auto& r : records) EXPECT_EQ(r.used, r.id == 10001) << r.id;
    ASSERT_NE(skins->CurSelectedActorTable(), nullptr);
    EXPECT_EQ(skins->CurSelectedActorTable()->id, 10001);
}

TEST_F(ActorDataSaveTest, AStoredSaveKeepsItsRecordsAndGainsTheMissingOnes) {
    // The save knows two of the five skins. Loading the table adds records for 10001, 10004 and
    // 10005, none of them in use, and keeps the stored ad_num of 10002.
    WriteSave(R"({"curMusicId":1,"curActorId":10003,"Lang":"EN",)"
              R"("actorDatas":[{"id":10002,"used":false,"ad_num":2},{"id":10003,"used":true,"ad_num":1}]})");
    PlayerDataMgr::Instance()->OnInit();
    ActorDataMgr* skins = ActorDataMgr::Instance();
    skins->OnInit(kFive);
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    ASSERT_EQ(save->PlayerActorDatas().size(), 5u);
    ASSERT_NE(save->GetPlayerActorData(10002), nullptr);
    EXPECT_EQ(save->GetPlayerActorData(10002)->ad_num, 2);
    for (const auto& r : save->PlayerActorDatas()) EXPECT_EQ(r.used, r.id == 10003) << r.id;
    EXPECT_EQ(skins->CurSelectedActorTable()->id, 10003);
}

TEST_F(ActorDataSaveTest, PickupsAvoidTheSkinInUseUntilTheActorReportsAnother) {
    WriteSave(R"({"curMusicId":1,"curActorId":10003})");
    PlayerDataMgr::Instance()->OnInit();
    ActorDataMgr* skins = ActorDataMgr::Instance();
    skins->OnInit(kFive);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Tools::SetSeed(seed);
        // Drops the 10004 reported in the previous pass, so the draws avoid the saved skin 10003
        // again. Without it the expected set would be wrong from the second seed on.
        skins->OnChangeWornActor(0);
        // Starts a new cycle; the three draws after the report of 10004 have left the previous one
        // unfinished.
        ASSERT_TRUE(skins->ReadActorTable(kFive));
        std::set<int> shown;
        // Called without an argument, the draw works out the worn skin itself. Leaving out 10003
        // and the first free skin 10001 gives the three expected ids.
        for (int k = 0; k < 3; ++k) shown.insert(skins->RandomActorName());
        EXPECT_EQ(shown, (std::set<int>{10002, 10004, 10005})) << seed;
        skins->RandomActorName();  // ends the cycle

        // Reported between two cycles, so the next three draws form a full cycle that must leave
        // out 10004 although the save still names 10003.
        skins->OnChangeWornActor(10004);
        for (int k = 0; k < 3; ++k) EXPECT_NE(skins->RandomActorName(), 10004) << seed;
    }
}

TEST_F(ActorDataSaveTest, TextsFollowTheSavedLanguage) {
    WriteSave(R"({"curMusicId":1,"Lang":"JP"})");
    PlayerDataMgr::Instance()->OnInit();
    LanguageDataMgr* texts = LanguageDataMgr::Instance();
    texts->OnInit(R"([{"id":1,"EN":"Play","JP":"プレイ"},{"id":2,"EN":"Skins","JP":"スキン"}])");
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    ASSERT_EQ(texts->TableList().size(), 2u);
    EXPECT_EQ(texts->GetText(1, save->Lang()), "プレイ");
    EXPECT_EQ(texts->GetText(2, save->Lang()), "スキン");
    // A language without a column gives no text at all; there is no fall back to EN. The language
    // is passed on every call, so the change takes effect without loading the texts again.
    save->OnChangeLang("XX");
    for (const auto& row : texts->TableList()) EXPECT_EQ(texts->GetText(row.id, save->Lang()), std::nullopt);
}

}  // namespace
