/*
 * Exercises the network manager's three jobs: running a list of load steps with progress events,
 * fetching songs, covers and device files, and turning beats into a score. The events are
 * collected in progress, and audio files are written below a temporary root of the test's own.
 * Where a host is needed, it is registered before the component and the request that use it.
 * Fetched results arrive over frames, so those tests call Settle before they look, except where an
 * answer within the call is the very thing being checked.
 */
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "TestSupport.h"
#include "audio/MusicAudioMgr.h"
#include "content/BrovikMusicManager.h"
#include "content/NetworkManager.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/host/Host.h"
#include "engine/media/MediaFetcher.h"
#include "host/desktop/DesktopHost.h"

namespace fs = std::filesystem;
using namespace dravo;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Keeps the progress values in order of arrival, so tests can check the first, the last and the
// number of reports as well as the finish count.
struct Progress {
    std::vector<float> values;
    int finished = 0;
    void OnLoading(float p) { values.push_back(p); }
    void OnFinish() { ++finished; }
};

class NetworkManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Starts without host classes; a test registers the ones it needs, and an earlier test's
        // host cannot answer.
        engine::Host::Clear();
        BrovikMusicManager::instance = nullptr;
        net = NetworkManager::Instance();
        // Bound to the address of the member, so the handlers write straight into this fixture.
        EventManager::OnLoading.AddEventHandler(engine::Action<float>::Bind<&Progress::OnLoading>(&progress));
        EventManager::OnLoadingFinishNotity.AddEventHandler(engine::Action<>::Bind<&Progress::OnFinish>(&progress));
        // The process id keeps runs in parallel apart, and the test name keeps the tests of one
        // run apart.
        root = fs::temp_directory_path() / ("dravo_net_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a directory left by an aborted run could have the same
        // name.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        // Fetches are dropped and the host removed before the directory goes, so neither works on
        // files that are being deleted.
        engine::MediaFetcher::Instance().Reset();
        host::UnregisterDesktopHost();
        engine::Host::Clear();
        WorldTest::TearDown();
        fs::remove_all(root);
    }
    // Runs frames until the fetcher has delivered everything.
    // Host answers arrive a frame later and may start fetches of their own.
    void Settle() {
        // A queue found empty in the first frames proves nothing yet, hence the minimum of four.
        // Real time passes only in the sleep, and 500 rounds keep a stuck fetch from hanging the
        // test.
        for (int i = 0; i < 500; ++i) {
            Frames(1);
            if (i >= 3 && engine::MediaFetcher::Instance().Pending() == 0) break;
            usleep(1000);
        }
    }
    void WriteWav(const fs::path& p, std::vector<float> samples, int rate = 8000) {
        // Zeroed first, since only the three fields libsndfile needs for writing are set below.
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
        // Leaves this helper and not the calling test, which then runs on without the file but is
        // marked as failed.
        ASSERT_NE(f, nullptr);
        // The library converts the floats to 16-bit samples while writing.
        sf_write_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(f);
    }
    NetworkManager* net = nullptr;
    Progress progress;
    fs::path root;
};

using Step = NetworkManager::Step;

}  // namespace

// The steps only store their completion callback, so the test decides when a step ends and can see
// that the next one does not start earlier.
TEST_F(NetworkManagerTest, ProgressCountsEveryStepAndFinishesOnce) {
    std::vector<std::function<void()>> pending;
    std::vector<Step> steps;
    for (int i = 0; i < 21; ++i)
        steps.push_back([&pending](std::function<void()> done) { pending.push_back(std::move(done)); });
    net->RunList(steps);
    ASSERT_EQ(pending.size(), 1u) << "one step at a time";
    for (int i = 0; i < 21; ++i) {
        ASSERT_EQ(pending.size(), static_cast<size_t>(i + 1));
        pending.back()();
        Frames(1);
    }
    // One report of 0 at the start plus one for each of the 21 steps. The value is completed steps
    // over all steps, so the first completion gives 1/21.
    ASSERT_EQ(progress.values.size(), 22u);
    EXPECT_FLOAT_EQ(progress.values.front(), 0.0f);
    EXPECT_FLOAT_EQ(progress.values[1], 1.0f / 21.0f);
    EXPECT_FLOAT_EQ(progress.values.back(), 1.0f);
    EXPECT_EQ(progress.finished, 1);
    EXPECT_FALSE(net->Running());
}

TEST_F(NetworkManagerTest, AStepThatCompletesAtOnceStartsTheNextInTheSameFrame) {
    std::vector<std::string> started;
    // Holds the completion of the last step back, so the list is still running when the order of
    // starts is checked.
    std::function<void()> later;
    std::vector<Step> steps = {
        [&](std::function<void()> done) { started.push_back("a"); done(); },
        [&](std::function<void()> done) { started.push_back("b"); done(); },
        [&](std::function<void()> done) { started.push_back("c"); later = done; },
    };
    net->RunList(steps);
    // No frame has run since RunList, so a and b both passed control on within the call.
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b", "c"}));
    later();
    later();  // a second report counts once
    // Counting the repeated report would give 4 here and could finish the list a second time.
    EXPECT_EQ(net->LoadNum(), 3);
    EXPECT_EQ(progress.finished, 1);
}

TEST_F(NetworkManagerTest, ANewListAbandonsTheOldOneAndItsLateCompletions) {
    std::function<void()> oldDone;
    // The old list is left in its first step, with a second one still to come, when the new list
    // replaces it.
    net->RunList({[&](std::function<void()> done) { oldDone = done; }, [](std::function<void()>) {}});
    std::function<void()> newDone;
    net->RunList({[&](std::function<void()> done) { newDone = done; }});
    // Both lists have reported their start by now; clearing leaves only what the completions add.
    progress.values.clear();
    // The callback outlives its list, so the manager has to recognise it as belonging to an
    // abandoned one and neither report nor start the next step.
    oldDone();
    EXPECT_TRUE(progress.values.empty()) << "only the new list's progress is reported";
    newDone();
    // The new list has a single step, so its first completion is already 1 of 1.
    EXPECT_EQ(progress.values, (std::vector<float>{1.0f}));
    EXPECT_EQ(progress.finished, 1);
}

TEST_F(NetworkManagerTest, AnalyticsSendNoParameterTextForAnEmptyMap) {
    struct Recorder : engine::HostObject {
        std::vector<std::pair<std::string, std::string>> got;
        engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
            if (method == "instance") return std::shared_ptr<engine::HostObject>(self.lock());
            // A null argument is recorded as a marker of its own, so it cannot be mistaken for an
            // empty text.
            got.emplace_back(engine::AsString(args[0]), engine::IsNull(args[1]) ? "<null>" : engine::AsString(args[1]));
            return {};
        }
        std::weak_ptr<Recorder> self;
    };
    auto rec = std::make_shared<Recorder>();
    rec->self = rec;
    engine::Host::RegisterClass("com.kelmar.brovik.BrovikFirebaseManager", rec);
    net->OnLogEvent("Show_Home");
    net->OnLogEvent("Show_Settlement", {{"song_id", 12}, {"star", 3}});
    ASSERT_EQ(rec->got.size(), 2u);
    EXPECT_EQ(rec->got[0].second, "<null>");
    // The whole text is compared, so the order of the keys and the numbers without quotes are part
    // of what is expected.
    EXPECT_EQ(rec->got[1].second, R"({"song_id":12,"star":3})");
}

TEST_F(NetworkManagerTest, CachedSongsAnswerAtOnceOthersComeFromTheService) {
    fs::create_directories(root / "catalog/audio");
    WriteWav(root / "catalog/audio/1001.ogg", std::vector<float>(800, 0.25f));  // any format libsndfile reads
    host::DesktopHostConfig cfg;
    cfg.catalogDir = (root / "catalog").string();
    cfg.dataDir = (root / "data").string();
    host::RegisterDesktopHost(cfg);
    // The object takes its name from the host's configuration, so that the two agree on where the
    // answers go.
    engine::GameObject::Create(cfg.musicManagerObject)->AddComponent<BrovikMusicManager>();
    std::vector<engine::AudioClipPtr> got;
    auto collect = engine::Action<engine::AudioClipPtr>::FromLambda([&](engine::AudioClipPtr c) { got.push_back(c); });
    net->LoadAudioClip(1001, collect, false);
    // The first request for a song cannot be answered within the call, as its file must be fetched
    // and decoded.
    EXPECT_TRUE(got.empty());
    Settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->Name(), "1001");
    EXPECT_EQ(MusicAudioMgr::Instance()->GetAudioClip("1001", false), got[0]) << "handed to the music player";
    net->LoadAudioClip(1001, collect, false);
    // Checked without running a frame, so a cached clip that came back late would fail here.
    ASSERT_EQ(got.size(), 2u) << "a cached song answers within the call";
    EXPECT_EQ(got[1], got[0]);
}

TEST_F(NetworkManagerTest, AFailedAudioPathFallsBackToTheFirstSong) {
    host::DesktopHostConfig cfg;
    // Points to a directory that is never created, so the catalogue has no audio for the song.
    cfg.catalogDir = (root / "empty").string();
    cfg.dataDir = (root / "data").string();
    host::RegisterDesktopHost(cfg);
    engine::GameObject::Create(cfg.musicManagerObject)->AddComponent<BrovikMusicManager>();
    MusicListDataMgr::Instance()->OnInit(R"([{"id":7},{"id":8}])");
    int fallback = 0;
    EventManager::OnChangeDefaultLevel.AddEventHandler(
        engine::Action<int>::FromLambda([&](int id) { fallback = id; }));
    // The callback is left unbound, as no clip is expected; the fallback event is the result under
    // test.
    net->LoadAudioClip(8, engine::Action<engine::AudioClipPtr>(), false);
    Frames(2);
    // Song 8 was asked for and is in the list as well, but the fallback goes to the first entry,
    // 7.
    EXPECT_EQ(fallback, 7);
}

TEST_F(NetworkManagerTest, CoversAreSharedUntilTheCacheIsCleared) {
    struct Covers : engine::HostObject {
        std::string path;
        engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
            if (method == "instance") return std::shared_ptr<engine::HostObject>(self.lock());
            if (method == "BrovikLoadAndPostMusicCover") return path;
            return {};
        }
        std::weak_ptr<Covers> self;
    };
    auto covers = std::make_shared<Covers>();
    covers->self = covers;
    covers->path = std::string(DRAVO_TEST_ASSETS) + "/atlases/TestAtlas.png";
    engine::Host::RegisterClass(BrovikMusicManager::HostClassName, covers);
    engine::GameObject::Create("BrovikMusicManager")->AddComponent<BrovikMusicManager>();
    std::vector<std::shared_ptr<engine::Sprite>> got;
    auto collect = engine::Action<std::shared_ptr<engine::Sprite>>::FromLambda([&](auto s) { got.push_back(s); });
    net->LoadMusicIcon(5, collect);
    Settle();
    net->LoadMusicIcon(5, collect);
    Settle();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    // Compares pointers: the second request gets the same sprite and not an equal copy.
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0]->Name(), "5");
    EXPECT_EQ(got[0]->Pivot(), glm::vec2(0.5f, 0.5f));
    net->OnClearMusicIconDic();
    net->LoadMusicIcon(5, collect);
    Settle();
    ASSERT_EQ(got.size(), 3u);
    // The vector still holds the first sprite, so its address cannot be reused and a different
    // pointer really means a newly made one.
    EXPECT_NE(got[2], got[0]);
    covers->path = "";
    // Uses an id not asked for before, so the cached cover of song 5 cannot answer.
    net->LoadMusicIcon(6, collect);
    ASSERT_EQ(got.size(), 4u) << "no cover file: answered at once with nothing";
    EXPECT_EQ(got[3], nullptr);
}

TEST_F(NetworkManagerTest, DeviceFilesAreNamedUpToTheirFirstPointAndAacIsRefused) {
    // The file holds WAV data under an MP3 name with capital letters and two points, so it tests
    // the decoding and the naming at once.
    WriteWav(root / "Song.Title.MP3", std::vector<float>(400, 0.5f));  // content decides, not the label
    WriteWav(root / "voice.acc", std::vector<float>(400, 0.5f));
    fs::create_directories(root / "empty.wav");
    std::vector<engine::AudioClipPtr> got;
    auto collect = engine::Action<engine::AudioClipPtr>::FromLambda([&](engine::AudioClipPtr c) { got.push_back(c); });
    LogCapture log;
    AudioFile song{1, "Song.Title.MP3", (root / "Song.Title.MP3").string(), 30000};
    AudioFile aac{2, "voice.acc", (root / "voice.acc").string(), 30000};
    // This path is never written, which makes the fetch itself fail and not the conversion.
    AudioFile gone{3, "gone.ogg", (root / "gone.ogg").string(), 30000};
    net->LoadLocalAudioFile(song, collect);
    net->LoadLocalAudioFile(aac, collect);
    net->LoadLocalAudioFile(gone, collect);
    Settle();
    ASSERT_EQ(got.size(), 1u);
    // The name ends at the first point and not at the last, which would give Song.Title.
    EXPECT_EQ(got[0]->Name(), "Song");
    // The refused file must log exactly this line. The missing file's line is matched by its
    // beginning, since the cause of the failure follows it.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "file://" + aac.path + "音频转换失败：无法将下载内容转换为AudioClip"));
    EXPECT_TRUE(log.ContainsSubstring("file://" + gone.path + "音频加载失败："));
}

TEST_F(NetworkManagerTest, BeatScoresPlaceStarsLongPlatformsAndTimes) {
    struct Case {
        std::vector<CustomMusic> beats;
        std::vector<int> starIds;
    };
    std::vector<CustomMusic> nine;
    for (int k = 0; k < 9; ++k) nine.push_back({0, 1.0f + k});
    // In both filled scores the last star has the number of beats as its id: 9 of nine, 2 of two.
    // An empty list must still produce a score list, with nothing in it.
    const Case cases[] = {{nine, {4, 7, 9}}, {{{0, 1.0f}, {0, 2.0f}}, {2}}, {{}, {}}};
    for (const Case& c : cases) {
        // SaveBeatsToJson empties the vector it is given, and the cases are const, so it works on
        // a copy.
        std::vector<CustomMusic> beats = c.beats;
        net->SaveBeatsToJson(beats);
        EXPECT_TRUE(beats.empty());
        std::vector<int> stars;
        ASSERT_NE(MusicListDataMgr::Instance()->CurMusicScoreList(), nullptr);
        for (const MusicScore& s : *MusicListDataMgr::Instance()->CurMusicScoreList())
            if (s.i == 2) stars.push_back(s.id);
        EXPECT_EQ(stars, c.starIds);
    }
    // The first number is the kind of beat and the second its time in seconds. Kinds 1, 2 and 0
    // come out as t 3, 8 and 0.
    std::vector<CustomMusic> kinds = {{1, 2.5f}, {2, 3.2f}, {0, 3.9f}};
    net->SaveBeatsToJson(kinds);
    const auto& s = *MusicListDataMgr::Instance()->CurMusicScoreList();
    ASSERT_EQ(s.size(), 3u);
    // Score times are in milliseconds: 2.5 s becomes 2500.
    EXPECT_EQ(s[0].st, 2500);
    EXPECT_EQ(s[0].t, 3);
    EXPECT_EQ(s[0].b, 1);
    EXPECT_FLOAT_EQ(s[0].p, 256.0f);
    EXPECT_EQ(s[1].t, 8);
    EXPECT_EQ(s[2].t, 0);
    EXPECT_EQ(s[2].d, (std::vector<int32_t>{0, 0}));
    // The place is drawn at random, so only the grid of 64 units is checked and not a fixed value.
    EXPECT_EQ(static_cast<int>(s[2].p) % 64, 0);
}

// A beat within the first gap of the start comes too soon to steer to: it lies where the start
// platform is, whatever the draw; from the first gap on the places are drawn.
TEST_F(NetworkManagerTest, ABeatAtTheVeryStartLiesOnTheStartLane) {
    bool laterVaries = false;
    // Fixed seeds make the draws repeatable, and forty of them show that the start place does not
    // come from a lucky draw.
    for (uint32_t seed = 0; seed < 40; ++seed) {
        Tools::SetSeed(seed);
        // The limit lies between the second and third beat: 0.39 s is still held on the start
        // place, while 0.4 s is already drawn.
        std::vector<CustomMusic> beats = {{0, 0.005f}, {2, 0.39f}, {0, 0.4f}, {0, 0.8f}};
        net->SaveBeatsToJson(beats);
        const auto& s = *MusicListDataMgr::Instance()->CurMusicScoreList();
        ASSERT_EQ(s.size(), 4u);
        EXPECT_FLOAT_EQ(s[0].p, 256.0f) << "seed " << seed;
        EXPECT_FLOAT_EQ(s[1].p, 256.0f) << "seed " << seed;
        EXPECT_EQ(s[1].t, 8) << "an accent keeps its kind";
        // A draw may also land on 256, so it is enough that one of the two beats leaves it under
        // at least one seed.
        if (s[2].p != 256.0f || s[3].p != 256.0f) laterVaries = true;
    }
    EXPECT_TRUE(laterVaries);
}

TEST_F(NetworkManagerTest, BeatsAreFoundInADecodedClip) {
    // Three seconds of silence at 8000 samples a second. The burst starts at sample 8000, which is
    // 1.0 s, and lasts 1024 samples or 0.128 s.
    std::vector<float> samples(3 * 8000, 0.0f);
    for (size_t i = 8000; i < 8000 + 1024; ++i) samples[i] = 0.5f;
    engine::AudioClip clip("s", 8000, 1, samples);
    auto beats = net->DetectBeats(clip);
    // The steady burst counts once, at its start; neither its length nor its end adds another
    // beat.
    ASSERT_EQ(beats.size(), 1u);
    EXPECT_FLOAT_EQ(beats[0].noteTime, 1.0f);
    EXPECT_EQ(beats[0].noteType, 1);
}
