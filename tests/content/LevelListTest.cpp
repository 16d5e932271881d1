// The level lists through the desktop host over a small catalogue folder: the steps in order, the
// score and the song's audio in, the designed one-second wait, the fallback to the first song when a
// score cannot be had, and the device-song list that scores a file of the player's own.
#include <sys/stat.h>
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

// ---------------------------------------------------------------- loads that cannot complete

namespace {

void WriteBytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A WAV header that says whatever it is told, followed by dataBytes of silence.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes,
                uint32_t claimedData = 0) {
    std::string s;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF); };
    s += "RIFF";
    u32(36 + dataBytes);
    s += "WAVEfmt ";
    u32(16);
    u16(format);
    u16(channels);
    u32(rate);
    u32(rate * channels * std::max<uint16_t>(bits / 8, 1));
    u16(static_cast<uint16_t>(channels * std::max<uint16_t>(bits / 8, 1)));
    u16(bits);
    s += "data";
    u32(claimedData ? claimedData : dataBytes);
    s.append(dataBytes, bits == 8 ? '\x80' : '\0');
    return s;
}

// Real audio of n channels (libsndfile writes it), for the channel limit.
void WriteChannels(const fs::path& p, int channels, double seconds) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> s(static_cast<size_t>(seconds * 8000) * channels, 0.5f);
    sf_writef_float(f, s.data(), static_cast<sf_count_t>(seconds * 8000));
    sf_close(f);
}

struct BadAudio {
    const char* kind;
    std::function<void(const fs::path&)> make;
    const char* why;  // why a device song fails; nullptr where the file may still make a short song
    bool catalogueFails = true;  // a catalogue song keeps its served score and needs no beats
};

std::vector<BadAudio> BadAudioFiles() {
    return {
        {"empty", [](const fs::path& p) { WriteBytes(p, ""); }, "empty"},
        {"random bytes",
         [](const fs::path& p) {
             std::string s(4096, '\0');
             uint32_t x = 12345;
             for (char& c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
             WriteBytes(p, s);
         },
         "not audio"},
        {"cut short",
         [](const fs::path& p) {
             fs::path whole = p.string() + ".whole";
             std::vector<float> s(16000, 0.0f);
             for (size_t i = 0; i < s.size(); ++i) s[i] = 0.6f * std::sin(i * 0.05f);
             ASSERT_TRUE(WriteWavFile(whole, s, 8000));
             std::ifstream in(whole, std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(in)), {});
             WriteBytes(p, bytes.substr(0, 30));
         },
         nullptr},
        {"rate of 0 Hz", [](const fs::path& p) { WriteBytes(p, Wav(1, 1, 0, 16, 8000)); }, ""},
        {"rate of 10 MHz", [](const fs::path& p) { WriteBytes(p, Wav(1, 1, 10000000, 16, 8000)); }, "unsupported"},
        {"no channels", [](const fs::path& p) { WriteBytes(p, Wav(1, 0, 8000, 16, 8000)); }, ""},
        {"unknown sample format", [](const fs::path& p) { WriteBytes(p, Wav(0x7A7A, 1, 8000, 16, 8000)); }, ""},
        {"data size past the file", [](const fs::path& p) { WriteBytes(p, Wav(1, 1, 8000, 16, 800, 0x7FFFFFF0u)); },
         nullptr},
        {"nine channels", [](const fs::path& p) { WriteChannels(p, 9, 1.0); }, "unsupported"},
        {"past the length limit",
         [](const fs::path& p) { WriteBytes(p, Wav(1, 1, 100, 8, 31 * 60 * 100)); },  // 31 minutes at 100 Hz
         "too long"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a file"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "not a file"},
        {"silence", [](const fs::path& p) { ASSERT_TRUE(WriteWavFile(p, std::vector<float>(40 * 8000, 0.0f), 8000)); },
         "no beat", false},
    };
}

}  // namespace

class BadLoadTest : public LevelListTest {
protected:
    // Frames until the load has ended one way or another: finished, fallen back, or failed.
    void RunUntilEnded() {
        for (int i = 0; i < 400 && finished == 0 && fallbacks.empty() && net->LoadFailure().empty(); ++i) {
            Frames(1, engine::kFixedStepTicks);
            if (engine::MediaFetcher::Instance().Pending() > 0) usleep(1000);
        }
    }
    bool Ended() const { return finished > 0 || !fallbacks.empty() || !net->LoadFailure().empty(); }
    void Reset() {
        finished = 0;
        fallbacks.clear();
        net->StopRoutines();
        if (MusicAudioMgr* p = MusicAudioMgr::Instance()) p->OnDelete();
    }
};

// Every kind of bad audio, as a device song, a catalogue song and the first catalogue song: the
// load always ends, and a failure says why.
TEST_F(BadLoadTest, EveryLoadOverABadAudioFileCompletes) {
    std::ofstream(root / "catalog/scores/8.json") << R"([{"id": 1, "t": 0, "st": 500, "p": 256}])";
    for (const BadAudio& bad : BadAudioFiles()) {
        SCOPED_TRACE(bad.kind);
        fs::remove_all(root / "mine.wav");
        bad.make(root / "mine.wav");
        // A device song: its own notice, nothing to fall back to.
        {
            engine::LogCapture log;
            Reset();
            AudioFile f{3, "mine.wav", (root / "mine.wav").string(), 40000};
            net->OnLoadMusicByLocal(f, {});
            RunUntilEnded();
            ASSERT_TRUE(Ended());
            EXPECT_TRUE(fallbacks.empty());
            if (bad.why) {
                EXPECT_EQ(finished, 0);
                EXPECT_FALSE(net->LoadFailure().empty());
                EXPECT_NE(net->LoadFailure().find(bad.why), std::string::npos) << net->LoadFailure();
                EXPECT_TRUE(log.ContainsSubstring("关卡加载失败（本地歌曲）："));
            }
        }
        // A catalogue song whose audio is bad takes the road of a missing one: the first song.
        for (int song : {8, 7}) {
            SCOPED_TRACE(song);
            fs::remove_all(root / "catalog/audio" / (std::to_string(song) + ".ogg"));
            bad.make(root / "catalog/audio" / (std::to_string(song) + ".ogg"));
            Reset();
            net->OnLoadMusicTable(song, {}, true);
            RunUntilEnded();
            ASSERT_TRUE(Ended());
            const bool fails = bad.why && bad.catalogueFails;
            if (fails && song == 8) EXPECT_EQ(fallbacks, std::vector<int>{7});
            if (fails && song == 7) {
                EXPECT_TRUE(fallbacks.empty()) << "the first song has nothing to fall back to";
                EXPECT_FALSE(net->LoadFailure().empty());
            }
            fs::remove_all(root / "catalog/audio" / (std::to_string(song) + ".ogg"));
            WriteClicks(root / "catalog/audio/7.ogg", 3.0);
        }
    }
}

// A served score that is no score fails the load like a missing one; records due after the song
// has ended are dropped, so the run ends with the music.
TEST_F(BadLoadTest, ScoresWithoutRecordsFailAndRecordsPastTheEndAreDropped) {
    WriteClicks(root / "catalog/audio/8.ogg", 3.0);
    struct Case {
        const char* score;
        size_t records;  // kept; 0: the load falls back to the first song
    };
    const Case cases[] = {
        {"garbage", 0},
        {"{}", 0},
        {"[]", 0},
        {"[1, 2, 3]", 0},
        {R"([{"id": 1, "st": 3000000}, {"id": 2, "st": 2147483647}])", 0},
        {R"([{"id": 1, "st": 1000}, {"id": 2, "st": 2000}, {"id": 3, "st": 86400000}])", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        std::ofstream(root / "catalog/scores/8.json") << c.score;
        Reset();
        net->OnLoadMusicTable(8, {}, true);
        RunUntilEnded();
        if (c.records == 0) {
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(fallbacks, std::vector<int>{7});
        } else {
            ASSERT_EQ(finished, 1);
            ASSERT_NE(MusicListDataMgr::Instance()->CurMusicScoreList(), nullptr);
            EXPECT_EQ(MusicListDataMgr::Instance()->CurMusicScoreList()->size(), c.records);
        }
    }
}

TEST_F(BadLoadTest, AHugeBadScoreIsLoggedAsAShortEscapedExcerpt) {
    std::string big(20 * 1024 * 1024, 'x');
    big[0] = '\x01';
    big[1] = '\xff';
    std::ofstream(root / "catalog/scores/8.json", std::ios::binary) << big;
    engine::LogCapture log;
    net->OnLoadMusicTable(8, {}, true);
    RunUntilEnded();
    EXPECT_EQ(fallbacks, std::vector<int>{7});
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 120);
        EXPECT_EQ(line.text.find('\x01'), std::string::npos);
    }
    EXPECT_TRUE(log.ContainsSubstring("乐谱解析失败,解析的内存为：\\x01\\xFFxxx"));
}

// An answer for a load that was abandoned is not the new load's answer.
TEST_F(BadLoadTest, AStaleScoreAnswerDoesNotFailTheNextLoad) {
    net->OnLoadMusicTable(8, {}, true);  // no score: its failure arrives after the next request
    net->OnLoadMusicTable(7, {}, true);
    RunUntilEnded();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fallbacks.empty());
    EXPECT_TRUE(net->LoadFailure().empty());
}
