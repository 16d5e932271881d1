/*
 * Plays the game's part against the desktop host: a test writes files under a temporary root,
 * registers the host with a config pointing there, and makes its requests through the bridge
 * classes. Answers come back through callbacks or messages while Frames() steps the world, so a
 * receiver is bound before its request and read only after frames have run. The folder listing is
 * a plain function and is tested without a registered host. The fixture holds the root and the
 * config, and a test changes the config only before registering, as the host is handed it there.
 */
#include <sndfile.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <vector>

#include "TestSupport.h"
#include "bridge/BrovikADManager.h"
#include "bridge/BrovikFirebaseRepoter.h"
#include "bridge/BrovikToolsManager.h"
#include "content/BrovikMusicManager.h"
#include "engine/host/Host.h"
#include "engine/media/MediaFetcher.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DesktopServices.h"

namespace fs = std::filesystem;
using namespace dravo;

namespace {

// Binary mode keeps the bytes exactly as given. The unnamed stream closes at the end of its
// statement, so the file is complete on disk before the caller's next step reads it.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Writes 16-bit mono silence at 8000 samples a second. The length is what matters: 2.5 s gives
// 20000 samples, which the listing must report as 2500 ms.
void WriteWav(const fs::path& p, double seconds) {
    fs::create_directories(p.parent_path());
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    // A fatal assertion needs a function returning void, and it leaves only this helper: the
    // calling test goes on.
    ASSERT_NE(f, nullptr);
    std::vector<short> silence(static_cast<size_t>(seconds * 8000));
    sf_write_short(f, silence.data(), static_cast<sf_count_t>(silence.size()));
    sf_close(f);
}

// Receiver for text and failure callbacks. It is bound by address, so it must stay alive while
// frames can still deliver an answer.
struct Answers {
    std::vector<std::string> texts;
    int failures = 0;
    void OnText(const std::string& t) { texts.push_back(t); }
    void OnFail() { ++failures; }
};

class DesktopHostTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id and the test name keep test processes running side by side, and tests in
        // one process, out of each other's files.
        root = fs::temp_directory_path() / ("dravo_host_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by an interrupted run is cleared
        // first.
        fs::remove_all(root);
        cfg.catalogDir = (root / "catalog").string();
        cfg.dataDir = (root / "data").string();
        cfg.musicDir = (root / "music").string();
        cfg.version = "9.8.7";
        // These statics outlive a test. Without the reset a test could start with a manager that
        // belonged to the world before it.
        BrovikMusicManager::instance = nullptr;
        BrovikADManager::instance = nullptr;
    }
    // The host is unregistered while the world still stands, and the folder it was pointed at goes
    // last.
    void TearDown() override {
        host::UnregisterDesktopHost();
        engine::Host::Clear();
        WorldTest::TearDown();
        fs::remove_all(root);
    }
    // The host is registered before the manager is added, and the object takes its name from the
    // same config. Set up cfg before calling this.
    BrovikMusicManager* Bridge() {
        host::RegisterDesktopHost(cfg);
        return engine::GameObject::Create(cfg.musicManagerObject)->AddComponent<BrovikMusicManager>();
    }
    fs::path root;
    host::DesktopHostConfig cfg;
    Answers a;
};

using Text = BrovikMusicManager::TextCallback;
using Fail = BrovikMusicManager::FailCallback;

}  // namespace

TEST_F(DesktopHostTest, ServesCatalogueScoresAndPathsOnALaterFrame) {
    WriteText(root / "catalog/catalog.json", R"([{"id":1001}])");
    WriteText(root / "catalog/scores/1001.json", R"([{"id":1,"st":500}])");
    WriteText(root / "catalog/audio/1001.ogg", "x");
    WriteText(root / "catalog/covers/1001.png", "x");
    BrovikMusicManager* b = Bridge();
    // One receiver serves all three requests, with a frame between them, so the position in texts
    // tells which request was answered: list, score, path.
    b->onMusicListCallBack = Text::Bind<&Answers::OnText>(&a);
    b->getMusicList();
    EXPECT_TRUE(a.texts.empty()) << "never answered inside the request";
    Frames(1);
    b->onMusicConfigCallBack = Text::Bind<&Answers::OnText>(&a);
    b->getMusicConfig(1001);
    Frames(1);
    b->onMusicPathCallBack = Text::Bind<&Answers::OnText>(&a);
    b->getMusicPath(1001);
    Frames(1);
    ASSERT_EQ(a.texts.size(), 3u);
    EXPECT_EQ(a.texts[0], R"([{"id":1001}])");
    EXPECT_EQ(a.texts[1], R"([{"id":1,"st":500}])");
    EXPECT_TRUE(fs::path(a.texts[2]).is_absolute());
    // Compares the files themselves and not the spelling of their paths, so a temporary folder
    // reached through a link still matches.
    EXPECT_TRUE(fs::equivalent(a.texts[2], root / "catalog/audio/1001.ogg"));
    // The cover is a plain return value: no callback and no frame, and an id without a picture
    // gives an empty string.
    EXPECT_TRUE(fs::equivalent(b->getMusicCover(1001), root / "catalog/covers/1001.png"));
    EXPECT_EQ(b->getMusicCover(1002), "");
}

TEST_F(DesktopHostTest, MissingFilesAndBadIdsAreAnsweredWithFailures) {
    BrovikMusicManager* b = Bridge();
    // One receiver for each request, so a failure delivered to the wrong callback shows up in the
    // counts.
    Answers list, score, path;
    b->onMusicListCallBackFailure = Fail::Bind<&Answers::OnFail>(&list);
    b->getMusicList();
    Frames(1);
    b->onTableCallBackFailure = Fail::Bind<&Answers::OnFail>(&score);
    b->getMusicConfig(42);
    Frames(1);
    b->onMusicPathCallBackFailure = Fail::Bind<&Answers::OnFail>(&path);
    b->getMusicPath(42);
    Frames(1);
    EXPECT_EQ(list.failures, 1);
    EXPECT_EQ(score.failures, 1);
    EXPECT_EQ(path.failures, 1);

    // Ids are decimal numbers only: a path in the id is refused, not followed.
    WriteText(root / "secret.json", "[]");
    // The bridge's own method is called with a number, so a text id has to be put to the service
    // directly. From catalog/scores, "../../secret" would lead to the secret.json just written:
    // the file exists, so the failure can't come from a missing one.
    auto service = engine::AsObject(engine::Host::CallStatic(BrovikMusicManager::HostClassName, "instance"));
    ASSERT_NE(service, nullptr);
    b->onTableCallBackFailure = Fail::Bind<&Answers::OnFail>(&score);
    // With the success callback bound too, a score that was served after all would land in texts.
    b->onMusicConfigCallBack = Text::Bind<&Answers::OnText>(&score);
    service->Call("BrovikLoadAndPostMusicConfig", {std::string("../../secret")});
    Frames(1);
    EXPECT_EQ(score.failures, 2);
    EXPECT_TRUE(score.texts.empty());
}

TEST_F(DesktopHostTest, AnalyticsEventsAreJsonLines) {
    host::RegisterDesktopHost(cfg);
    BrovikFirebaseRepoter::LogFirebaseEvent("Show_Settlement", std::string(R"({"song_id":12,"star":3})"));
    BrovikFirebaseRepoter::LogFirebaseEvent("Show_Home", std::nullopt);
    // Read with no frame in between: both lines must be in the file by the time LogFirebaseEvent
    // returns. Parameters given as JSON text are nested as an object, not quoted, and absent ones
    // become an empty object.
    std::ifstream in(root / "data/analytics.jsonl");
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    EXPECT_EQ(l1, R"({"event":"Show_Settlement","params":{"song_id":12,"star":3}})");
    EXPECT_EQ(l2, R"({"event":"Show_Home","params":{}})");
}

TEST_F(DesktopHostTest, ToolsAnswerFromTheBuild) {
    host::RegisterDesktopHost(cfg);
    EXPECT_EQ(BrovikToolsManager::GetAppVersion(), "9.8.7");
    EXPECT_EQ(BrovikToolsManager::GetStatusBarHeight(), 0.0f);
    EXPECT_NE(BrovikToolsManager::currentActivity(), nullptr);
    // The capture must exist before the call whose log line it is to catch.
    engine::LogCapture log;
    BrovikToolsManager::Vibrator(30);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "vibrate 30 ms"));
}

TEST_F(DesktopHostTest, SplashOpensAndClosesAtOnce) {
    host::RegisterDesktopHost(cfg);
    auto* ads = engine::GameObject::Create(cfg.adManagerObject)->AddComponent<BrovikADManager>();
    int opened = 0, closed = 0;
    struct C {
        int* n;
        void On() { ++*n; }
    } o{&opened}, c{&closed};
    ads->onSplashOpen.Add(BrovikADManager::CustomVoid::Bind<&C::On>(&o));
    ads->onSplashClose.Add(BrovikADManager::CustomVoid::Bind<&C::On>(&c));
    ads->ShowSplashView("launch");
    // Both events must come within two frames, and the exact counts also catch one that is raised
    // twice.
    Frames(2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

// A desktop has no advert to watch: by default a rewarded placement is ready and completes on the
// next frame; simulated, it plays for its delay first; made unavailable, it is never ready.
TEST_F(DesktopHostTest, RewardedPlacementsCompleteAtOnceAfterTheirDelayOrNever) {
    // The two granted fields are running totals, so a reward granted twice would fail the second
    // check.
    struct Case {
        const char* mode;
        bool simulate, unavailable;
        bool ready;
        int grantedByFrame2, grantedByFrame40;
    };
    const Case cases[] = {
        {"default", false, false, true, 1, 1},
        {"--simulate-ads", true, false, true, 0, 1},
        {"--no-ads-available", false, true, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        // The mode text is only a label for the trace; these config fields make the difference.
        cfg.simulateAds = k.simulate;
        cfg.noAdsAvailable = k.unavailable;
        cfg.rewardDelaySeconds = 0.5;
        host::RegisterDesktopHost(cfg);
        auto* ads = engine::GameObject::Create(cfg.adManagerObject)->AddComponent<BrovikADManager>();
        int granted = 0;
        struct C {
            int* n;
            void On() { ++*n; }
        } g{&granted};
        EXPECT_EQ(ads->IsAvailableRewardVideo("ADNext"), k.ready);
        ads->onRewardComplete.Set(BrovikADManager::CustomVoid::Bind<&C::On>(&g));
        // Shown even when the placement is not ready: the unavailable case must grant nothing when
        // asked anyway.
        ads->ShowRewardVideo("ADNext");
        Frames(2);
        EXPECT_EQ(granted, k.grantedByFrame2);
        // 2 + 38 makes frame 40. In the simulated case the 0.5 s delay has to end between the two
        // checks.
        Frames(38);
        EXPECT_EQ(granted, k.grantedByFrame40);
        // The next case creates an object of the same name, so this one is destroyed and given a
        // frame before the loop comes round.
        engine::GameObject::Destroy(ads->GetGameObject());
        Frames(1);
        // TearDown unregisters once more, so a second call must be harmless.
        host::UnregisterDesktopHost();
    }
}

TEST_F(DesktopHostTest, MusicFolderWalkStaysInsideAndReadsDurations) {
    WriteWav(root / "music/a/long song.wav", 2.5);
    WriteWav(root / "music/short.wav", 0.25);
    WriteText(root / "music/notes.txt", "not audio");
    // It has an audio extension but can't be decoded, so the extension alone must not earn a place
    // in the list.
    WriteText(root / "music/broken.mp3", "garbage that no decoder takes");
    // A valid WAV, so only its place outside the folder can keep it off the list.
    WriteWav(root / "outside/elsewhere.wav", 1.0);
    fs::create_directory_symlink(root / "music", root / "music/a/loop");          // a link loop
    fs::create_symlink(root / "outside/elsewhere.wav", root / "music/link.wav");  // points out
    auto list = nlohmann::json::parse(host::ListAudioFilesJson((root / "music").string()));
    ASSERT_EQ(list.size(), 2u);
    // Entries are checked by index, so the listing has to come in a fixed order.
    EXPECT_EQ(list[0]["name"], "long song.wav");
    EXPECT_EQ(list[0]["duration"], 2500);
    EXPECT_TRUE(fs::path(list[0]["path"].get<std::string>()).is_absolute());
    EXPECT_EQ(list[1]["name"], "short.wav");
    EXPECT_EQ(list[1]["duration"], 250);
    EXPECT_NE(list[0]["id"], list[1]["id"]);
    EXPECT_EQ(host::ListAudioFilesJson((root / "nowhere").string()), "[]");
}

TEST_F(DesktopHostTest, FetcherAnswersTheGameRootWithTheList) {
    WriteWav(root / "music/one.wav", 0.5);
    host::RegisterDesktopHost(cfg);
    struct Root : engine::Component {
        std::optional<std::string> got;
        void On(const MessageArg& t) { got = t; }
    };
    auto* r = engine::GameObject::Create(cfg.gameRootObject)->AddComponent<Root>();
    r->RegisterMessage("OnAudioFilesReceived", Root::MessageHandler::Bind<&Root::On>(r));
    engine::Host::CallStatic("com.corvex3d.myplugin.AudioFileFetcher", "FetchAudioFiles");
    // The answer may take real time, not just frames: each empty round sleeps 5 ms, so 200 rounds
    // wait about a second before giving up.
    for (int i = 0; i < 200 && !r->got; ++i) {
        Frames(1);
        if (!r->got) usleep(5000);
    }
    ASSERT_TRUE(r->got.has_value());
    EXPECT_EQ(nlohmann::json::parse(*r->got).size(), 1u);
}

// A file name that is not UTF-8: the list is still valid JSON, the name is shown with a
// replacement character, and the listed path opens the very file.
TEST_F(DesktopHostTest, MusicFolderWalkTakesNamesThatAreNotUtf8) {
    // Byte E9 opens a three-byte UTF-8 sequence, but a space follows, so the name is invalid. The
    // percent sign checks that a literal one survives the way through a file URL.
    const std::string name = "caf\xE9 100%.wav";
    WriteWav(root / "music" / name, 1.0);
    WriteWav(root / "music/plain.wav", 1.0);
    std::string text;
    ASSERT_NO_THROW(text = host::ListAudioFilesJson((root / "music").string()));
    auto list = nlohmann::json::parse(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["name"], "caf\xEF\xBF\xBD 100%.wav");
    std::string opened;
    // JSON text can't carry the raw byte, so the listed path must hold it in another form, which
    // ToLocalPath has to turn back into the exact name on disk.
    ASSERT_TRUE(engine::MediaFetcher::ToLocalPath("file://" + list[0]["path"].get<std::string>(), opened));
    EXPECT_EQ(opened, (root / "music" / name).string());
    EXPECT_TRUE(fs::is_regular_file(opened));
    EXPECT_EQ(list[1]["path"], (root / "music/plain.wav").string()) << "a UTF-8 path is listed as it is";
}
