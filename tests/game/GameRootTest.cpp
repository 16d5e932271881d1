// The game root's run clock and game-flow handlers, over the real track controller and a small
// score: what each flow event does to the clock, the jumps, the save and the road.
#include <filesystem>
#include <string>
#include <vector>

#include "NoteCtrlTestSupport.h"
#include "core/AppPaths.h"
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "game/GameRoot.h"

using dravo::EventManager;
using dravo::GameRoot;

namespace {

// Sets a game root on top of the track fixture's controller and sends its saves to a folder of its
// own. The ids of requested jumps are gathered in asked, so a test can tell a flow event that
// restarts the jumps from one that leaves them alone.
class GameRootTest : public NoteCtrlTest {
protected:
    void SetUp() override {
        NoteCtrlTest::SetUp();
        // The process id keeps test processes running side by side out of each other's saves, and
        // the removal below clears what an earlier process with the same id left.
        m_Folder = std::filesystem::temp_directory_path() / ("dravo_root_" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Folder);
        // The folder is switched before the player data is initialised, so the manager starts
        // against the temporary folder.
        dravo::AppPaths::SetDataFolder(m_Folder.string());
        dravo::PlayerDataMgr::Instance()->OnInit();
        dravo::MusicListDataMgr::Instance()->OnInit(R"([{"id": 7, "name": "Seven"}, {"id": 8, "name": "Eight"}])");
        // Song 7 is the current catalogue song, so the furthest score of a failed run is looked up
        // under id 7.
        dravo::MusicListDataMgr::Instance()->OnChangeCurMusicData(7);
        SetScore(PlainScore(20));
        // Made inactive and woken by hand: the tests drive the flow, not the start-up.
        engine::GameObject* obj = engine::GameObject::Create("GameRoot");
        obj->SetActive(false);
        root = obj->AddComponent<GameRoot>();
        obj->SetActive(true);
        root->NoteCtrl = ctrl;
        jumpsAsked = EventManager::OncomputedJumpDis.Subscribe(
            engine::Action<int>::FromLambda([this](int id) { asked.push_back(id); }));
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be released before the fixture is
        // destroyed.
        jumpsAsked->Release();
        dravo::AppPaths::SetDataFolder("");
        std::filesystem::remove_all(m_Folder);
        NoteCtrlTest::TearDown();
    }
    // Returns -1 when the save has no entry for the song, which keeps "never recorded" apart from
    // a furthest id of 0.
    int FurthestOf(int songId) const {
        const dravo::PlayerMusicData* d = dravo::PlayerDataMgr::Instance()->GetDataMyID(songId);
        return d ? d->maxScoreId : -1;
    }
    GameRoot* root = nullptr;
    std::vector<int> asked;
    dravo::IReleasePtr jumpsAsked;
    std::filesystem::path m_Folder;
};

}  // namespace

// The limit itself belongs to the slower side: 2400 MB still gives 30 frames a second, 2401 gives
// 60.
TEST(GameRootFrameRate, SmallDevicesRunAtThirty) {
    struct Case {
        int64_t mb;
        int fps;
    };
    for (Case c : {Case{1024, 30}, Case{2400, 30}, Case{2401, 60}, Case{16000, 60}})
        EXPECT_EQ(GameRoot::FrameRateFor(c.mb), c.fps) << c.mb;
}

// Steps taken before the run begins and during the pause must add nothing. The 50 steps in between
// are 50 x 0.02 s = 1 s, which the clock still shows after the pause.
TEST_F(GameRootTest, TheClockRunsOnlyWhileARunPlays) {
    EXPECT_EQ(dravo::IGameClock::Current, root) << "platforms read the root's clock";
    Steps(5);
    EXPECT_FLOAT_EQ(root->GameTimer(), 0.0f);
    root->OnBeginGame();
    EXPECT_EQ(asked, std::vector<int>{0}) << "the first jump starts from the start platform";
    Steps(50);
    EXPECT_NEAR(root->GameTimer(), 1.0f, 1e-4f);
    root->OnPauseGame();
    Steps(10);
    EXPECT_NEAR(root->GameTimer(), 1.0f, 1e-4f);
}

TEST_F(GameRootTest, APauseResumesInPlaceButAReviveRestartsTheJumpsFromTheFailedPlatform) {
    root->OnBeginGame();
    // Drops the id 0 that beginning the run has just asked for, so that only the resume can fill
    // the list.
    asked.clear();
    root->OnPauseGame();
    root->OnResumeGame();
    EXPECT_TRUE(asked.empty()) << "a resume after a pause lets the flight in progress go on";

    // Record 5 starts at 500 + 500 x 5 = 3000 ms, and failing there puts the clock at 3.0 s
    // however long the run has lasted.
    root->OnGameFail(5);
    EXPECT_FALSE(root->BeginGame());
    EXPECT_FLOAT_EQ(root->GameTimer(), 3.0f) << "the clock stands at the failed platform's start (3000 ms)";
    // The revive comes before the resume: it names the platform, and the resume then asks for the
    // jump from it. The earlier resume had no revive before it and asked for nothing.
    root->OnGameRevive(5);
    root->OnResumeGame();
    EXPECT_EQ(asked, std::vector<int>{5});
    EXPECT_TRUE(root->BeginGame());
}

TEST_F(GameRootTest, AFailRecordsTheFurthestScoreOnlyForCatalogueSongs) {
    root->OnGameFail(4);
    EXPECT_EQ(FurthestOf(7), 4);

    // A default MusicData stands for a song outside the catalogue. The later fail at 9 is further
    // than 4, so an unchanged 4 shows that nothing was written for song 7.
    root->m_Music = dravo::MusicData{};
    root->OnGameFail(9);
    EXPECT_EQ(FurthestOf(7), 4) << "a device song leaves the save alone";
}

// The name is cut at the first point, not at the extension, so "road.trip.final.mp3" becomes
// "road". The song gets id 0, and the clip goes by the same short name.
TEST_F(GameRootTest, ADeviceSongPlaysUnderItsNameUpToTheFirstPoint) {
    dravo::AudioFile file;
    file.name = "road.trip.final.mp3";
    file.path = "/nowhere/road.trip.final.mp3";
    root->OnGoToLocalMusicNotify(file);
    EXPECT_EQ(root->m_CurMusicName, "road");
    ASSERT_TRUE(root->m_Music.has_value());
    EXPECT_EQ(root->m_Music->id, 0);
    EXPECT_EQ(root->m_Music->name, "road");
    EXPECT_EQ(root->CurrentClipName(), "road");
}

TEST_F(GameRootTest, LosingFocusSavesAndPausesOnlyARunningGame) {
    int pauses = 0;
    auto sub = EventManager::OnPauseGame.Subscribe(engine::Action<>::FromLambda([&] { ++pauses; }));
    {
        // The save manager logs its end-of-save line at error level, and the capture uses that
        // line as proof that losing focus saved even with no run going.
        engine::LogCapture log;
        engine::World::Instance().ApplicationFocus(false);
        EXPECT_EQ(pauses, 0) << "no run: nothing to pause";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PlayerDataMgr====SaveData====End"));
    }
    EXPECT_TRUE(std::filesystem::exists(dravo::PlayerDataMgr::SavePath()));
    root->OnBeginGame();
    // The same focus loss with a run going sends exactly one pause event and also stops the root's
    // own run.
    engine::World::Instance().ApplicationFocus(false);
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(root->BeginGame());
    sub->Release();
}

TEST_F(GameRootTest, ReturningFromTheBackgroundIsAnnouncedEvenWithoutARun) {
    int back = 0;
    auto sub = EventManager::OnApplicationPauseNotity.Subscribe(engine::Action<>::FromLambda([&] { ++back; }));
    engine::World::Instance().ApplicationPause(true);
    EXPECT_EQ(back, 0) << "going to the background says nothing";
    engine::World::Instance().ApplicationPause(false);
    EXPECT_EQ(back, 1);
    sub->Release();
}

// Six landings raise the create index from 8 to 14 and four records leave the road. The retry must
// therefore bring back old records and drop the new ones, as well as reset the clock, the run flag
// and the revive id.
TEST_F(GameRootTest, ARetryRebuildsTheRoadFromTheStartOfTheSong) {
    ASSERT_EQ(Init(), 1);
    root->OnBeginGame();
    // Play a few landings: passed records leave, new ones join the far end.
    for (int id = 1; id <= 6; ++id) LandOn(id);
    EXPECT_EQ(ctrl->CreateIndex(), 14);
    for (int id = 0; id <= 3; ++id) EventManager::OnReturnPlatformNotify.BroadCastEvent(id);
    ASSERT_FALSE(Has(1));
    Steps(40);

    EventManager::OnGameRetryNotity.BroadCastEvent();
    EXPECT_FLOAT_EQ(root->GameTimer(), 0.0f);
    EXPECT_FALSE(root->BeginGame());
    EXPECT_EQ(root->m_ReviveScoreId, -1);
    EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << "the start platform and the first eight records";
    EXPECT_EQ(ctrl->CreateIndex(), 8);
    // In place for the clock at 0: record 1 (1000 ms) one second of road ahead.
    EXPECT_NEAR(Platform(1)->Position().x, dravo::GameDataMgr::Instance()->NoteMoveSpeed() * 1.0f, 1e-3f);
    EXPECT_TRUE(PoolsHoldNoDuplicates());
}

// Skin 10005 asks for 3 adverts. It is taken back only when both conditions hold: 30 days with 2
// adverts falls back to 10001, while 29 days with none, or 31 days with all 3, keeps it.
TEST_F(GameRootTest, AfterTheGuideAMonthOldSaveGivesBackASkinItsAdvertsHaveNotPaidFor) {
    dravo::ActorDataMgr::Instance()->OnInit(
        R"([{"id": 10001, "unlock_type": 0}, {"id": 10005, "unlock_type": 1, "unlock_num": 3}])");
    struct Case {
        int daysAgo, adverts, worn;
    };
    // 30 whole days or more with fewer adverts watched than the skin asks: back to the default skin.
    for (Case c : {Case{30, 2, 10001}, Case{45, 0, 10001}, Case{29, 0, 10005}, Case{31, 3, 10005}}) {
        // This is a reference to the live save, and every field the check depends on is written
        // again, because the call in the pass before may have changed the worn skin and the
        // counters.
        dravo::PlayerData& save = dravo::PlayerDataMgr::Instance()->GetPlayerData();
        save.guide = 1;
        save.firstLogin = 1;
        save.beginLoginDay = dravo::PlayerDataMgr::FormatDay(dravo::Tools::Now() - std::chrono::days(c.daysAgo));
        // A last login of yesterday makes today a new day, which is what clears the daily counter
        // of 4 set below.
        save.lastLoginDay = dravo::PlayerDataMgr::FormatDay(dravo::Tools::Now() - std::chrono::days(1));
        save.showInterNum = 4;
        save.actorDatas = {dravo::PlayerActorData{}};
        save.actorDatas[0].id = 10005;
        save.actorDatas[0].used = true;
        save.actorDatas[0].ad_num = c.adverts;
        save.curActorId = 10005;
        root->OnLoadingPanelClose();
        EXPECT_EQ(dravo::PlayerDataMgr::Instance()->CurActorId(), c.worn) << c.daysAgo << " days, " << c.adverts;
        EXPECT_EQ(dravo::PlayerDataMgr::Instance()->ShowInterNum(), 0) << "a new day clears the daily counters";
    }
}
