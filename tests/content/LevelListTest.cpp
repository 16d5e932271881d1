// The level lists through the desktop host over a small catalogue folder: the steps in order, the
// score and the song's audio in, the designed one-second wait, the fallback to the first song when a
// score cannot be had, and the device-song list that scores a file of the player's own.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProcessSupport.h"
#include "TestSupport.h"
#include "audio/MusicAudioMgr.h"
#include "content/BrovikMusicManager.h"
#include "content/NetworkManager.h"
#include "core/TimeMgr.h"
#include "data/GameDataMgr.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/host/Host.h"
#include "engine/media/MediaFetcher.h"
#include "engine/time/Time.h"
#include "host/desktop/DesktopHost.h"

namespace fs = std::filesystem;
using namespace dravo;

namespace {

class LevelListTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::Host::Clear();
        BrovikMusicManager::instance = nullptr;
        root = fs::temp_directory_path() / ("dravo_level_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "catalog/scores");
        fs::create_directories(root / "catalog/audio");
        std::ofstream(root / "catalog/catalog.json") << R"([{"id": 7, "name": "Seven", "bpm": 120},
                                                            {"id": 8, "name": "Eight", "bpm": 120}])";
        std::ofstream(root / "catalog/scores/7.json")
            << R"([{"id": 1, "t": 0, "st": 1000, "p": 256}, {"id": 2, "t": 0, "st": 1500, "p": 256, "i": 2}])";
        WriteClicks(root / "catalog/audio/7.ogg", 3.0);
        host::DesktopHostConfig cfg;
        cfg.catalogDir = (root / "catalog").string();
        cfg.dataDir = (root / "data").string();
        host::RegisterDesktopHost(cfg);
        engine::GameObject::Create(cfg.musicManagerObject)->AddComponent<BrovikMusicManager>();
        TimeMgr::Instance();
        net = NetworkManager::Instance();
        MusicListDataMgr::Instance()->OnInit(R"([{"id": 7, "name": "Seven"}, {"id": 8, "name": "Eight"}])");
        GameDataMgr::Instance()->OnInitGameResTable(R"([{"id": 59001, "scene_id": 50001}])");
        events.push_back(EventManager::OnLoading.Subscribe(
            engine::Action<float>::FromLambda([this](float p) { progress.push_back(p); })));
        events.push_back(EventManager::OnLoadingFinishNotity.Subscribe(engine::Action<>::FromLambda([this] {
            ++finished;
            finishedAt = engine::TicksToSeconds(engine::Time::GameTicks());
        })));
        events.push_back(EventManager::OnScrewPlatShortNotify.Subscribe(engine::Action<>::FromLambda([this] {
            ++spiralResets;
            resetAt = engine::TicksToSeconds(engine::Time::GameTicks());
        })));
        events.push_back(EventManager::OnChangeDefaultLevel.Subscribe(
            engine::Action<int>::FromLambda([this](int id) { fallbacks.push_back(id); })));
    }
    void TearDown() override {
        for (auto& e : events) e->Release();
        engine::MediaFetcher::Instance().Reset();
        host::UnregisterDesktopHost();
        engine::Host::Clear();
        WorldTest::TearDown();
        fs::remove_all(root);
    }
    // A click every half second, as a song of our own.
    static void WriteClicks(const fs::path& p, double seconds) {
        const int rate = 8000;
        std::vector<float> s(static_cast<size_t>(seconds * rate), 0.0f);
        for (size_t at = 0; at < s.size(); at += rate / 2)
            for (size_t k = 0; k < 300 && at + k < s.size(); ++k) s[at + k] = 0.8f * std::sin(k * 0.7f);
        ASSERT_TRUE(WriteWavFile(p, s, rate));
    }
    // Frames of one fixed step until the list has finished (or a few seconds have passed).
    void RunUntilFinished() {
        for (int i = 0; i < 400 && finished == 0; ++i) {
            Frames(1, engine::kFixedStepTicks);
            if (engine::MediaFetcher::Instance().Pending() > 0) usleep(1000);
        }
    }
    NetworkManager* net = nullptr;
    fs::path root;
    std::vector<float> progress;
    std::vector<int> fallbacks;
    int finished = 0, spiralResets = 0;
    double finishedAt = 0, resetAt = 0;
    std::vector<IReleasePtr> events;
};

}  // namespace

TEST_F(LevelListTest, ACatalogueSongLoadsItsScoreAndAudioInNineStepsThenWaitsASecond) {
    engine::LogCapture log;
    net->OnLoadMusicTable(7, {}, true);
    RunUntilFinished();
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(net->MaxLoadNum(), 9);
    ASSERT_EQ(progress.size(), 10u);
    EXPECT_FLOAT_EQ(progress[1], 1.0f / 9.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(spiralResets, 1);
    ASSERT_NE(MusicListDataMgr::Instance()->CurMusicScoreList(), nullptr);
    EXPECT_EQ(MusicListDataMgr::Instance()->CurMusicScoreList()->size(), 2u);
    EXPECT_NE(MusicAudioMgr::Instance()->GetAudioClip("7", false), nullptr) << "the song waits in the player";
    EXPECT_EQ(GameDataMgr::Instance()->CurGameResTableId(), 59001) << "a theme was chosen";
    EXPECT_GE(finishedAt - resetAt, 1.0 - 1e-6) << "the designed wait comes last";
    // Without a scene the controllers' steps are named in the log and do not hold the load.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "关卡加载：场景中没有SenceCtrl"));
    EXPECT_TRUE(fallbacks.empty());
}

TEST_F(LevelListTest, ASongWithoutAScoreFallsBackToTheFirstSong) {
    net->OnLoadMusicTable(8, {}, true);
    for (int i = 0; i < 20 && fallbacks.empty(); ++i) Frames(1, engine::kFixedStepTicks);
    EXPECT_EQ(fallbacks, std::vector<int>{7});
    EXPECT_EQ(finished, 0) << "the load stops at the score; the first song's load replaces it";
}

TEST_F(LevelListTest, ANewLoadAbandonsTheOneInProgress) {
    net->OnLoadMusicTable(8, {}, true);
    net->OnLoadMusicTable(7, {}, true);
    RunUntilFinished();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(net->MaxLoadNum(), 9);
    EXPECT_EQ(spiralResets, 1) << "only the new list ran past its score";
    EXPECT_EQ(MusicListDataMgr::Instance()->CurMusicScoreList()->size(), 2u);
}

TEST_F(LevelListTest, ADeviceSongIsDecodedAndScoredInEightSteps) {
    engine::LogCapture log;
    fs::path file = root / "mine.take.two.wav";
    WriteClicks(file, 40.0);
    AudioFile f;
    f.id = 3;
    f.name = file.filename().string();
    f.path = file.string();
    net->OnLoadMusicByLocal(f, {});
    RunUntilFinished();
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(net->MaxLoadNum(), 8);
    EXPECT_EQ(spiralResets, 1);
    const auto* scores = MusicListDataMgr::Instance()->CurMusicScoreList();
    ASSERT_NE(scores, nullptr);
    EXPECT_GT(scores->size(), 10u) << "a click every half second makes a score";
    EXPECT_NE(MusicAudioMgr::Instance()->GetAudioClip("mine", false), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "===延迟完成==="));
}
