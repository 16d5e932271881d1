// Whole songs played headless by the autoplay driver, one small song per platform kind and a demo
// song end to end, at both frame rates: each run must reach the settlement with every platform
// landed, and leave in the save and the analytics lines what a real run leaves.
#include "WholeRunSupport.h"

namespace {

using namespace wholerun;

// Plain platforms a beat apart (1.2 s at 120 bpm), with `kind` on every other record from the third.
std::vector<Record> KindSong(int kind) {
    std::vector<Record> out;
    int st = 2400;
    const float lanes[] = {256, 330, 180, 300, 220};
    for (int k = 0; k < 12; ++k) {
        Record r;
        r.st = st;
        r.p = lanes[k % 5];
        // Spirals are long: two in a song, as in the demo songs; the other kinds on every other record.
        bool mark = kind == 2 ? (k == 2 || k == 8) : (k >= 2 && k % 2 == 0);
        if (mark) {
            r.t = kind;
            if (kind == 2) r.et = st + 1600;                   // a spiral's nine steps
            if (kind == 5) r.p = k % 4 == 0 ? 400.0f : 120.0f;  // tilted either way
            if (kind == 7) r.d = {1, 1};                        // a barrier on each side
        }
        out.push_back(r);
        st += (r.t == 2) ? 3200 : 1200;
    }
    // Three stars and two colour changes, as the demo scores have.
    out[3].i = out[7].i = out[11].i = 2;
    out[5].b = out[9].b = 1;
    if (kind == 5) {
        // A chain: tilted platforms one after another.
        for (int k = 4; k <= 6; ++k) out[static_cast<size_t>(k)].t = 5;
    }
    return out;
}

struct KindCase {
    int kind;
    const char* what;
};

class WholeRunKinds : public ::testing::TestWithParam<std::tuple<KindCase, int>> {};

TEST_P(WholeRunKinds, EveryPlatformIsLandedAndTheRunSettles) {
    auto [kc, fps] = GetParam();
    Catalogue cat("kind" + std::to_string(kc.kind) + "_" + std::to_string(fps));
    const int id = 2000 + kc.kind;
    std::vector<Record> song = KindSong(kc.kind);
    cat.AddSong(id, song);
    fs::path data = cat.Root() / "data";
    Outcome r = PlaySong("--song " + std::to_string(id), cat.Root(), data, fps);
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_TRUE(r.summary.is_object()) << r.out;
    const json& s = r.summary;
    EXPECT_EQ(s["result"], "settled") << kc.what << " " << s.dump();
    EXPECT_EQ(s["miss"], 0) << kc.what << " " << s.dump();
    EXPECT_EQ(s["records"], static_cast<int>(song.size()));
    EXPECT_EQ(s["score"].get<int>(), 100 * s["perfect"].get<int>() + 50 * s["great"].get<int>()) << s.dump();
    // A jump that continues a chain of tilted platforms ends at half the next platform's lateral
    // place and cannot be steered: it is Perfect only when that half is within 0.1 of the centre.
    int chainGreats = 0;
    for (size_t k = 1; k < song.size(); ++k) {
        if (song[k].t != 5 || song[k - 1].t != 5) continue;
        float q = 2.0f * std::nearbyint(song[k].p) / 1024.0f;
        float z = q < 0 ? 1.0f : 1.0f - 2.0f * std::min(q, 1.0f);
        if (std::fabs(0.5f * z - z) > 0.1f) ++chainGreats;
    }
    EXPECT_EQ(s["great"], chainGreats) << kc.what << " " << s.dump();
    EXPECT_EQ(s["perfect"], static_cast<int>(song.size()) - chainGreats) << kc.what << " " << s.dump();
    EXPECT_EQ(s["stars"], 3) << s.dump();
    EXPECT_LE(s["landing_error_ms"]["max"].get<double>(), 1000.0 / fps + 1.0) << s.dump();
    EXPECT_EQ(s["fps"], fps);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeRunKinds,
                         ::testing::Combine(::testing::Values(KindCase{0, "plain"}, KindCase{1, "diamonds"},
                                                              KindCase{2, "spiral"}, KindCase{3, "long"},
                                                              KindCase{4, "sway"}, KindCase{5, "oblique"},
                                                              KindCase{6, "long with diamonds"},
                                                              KindCase{7, "obstructed"}, KindCase{8, "accent"}),
                                            ::testing::Values(60, 30)),
                         [](const auto& info) {
                             return "t" + std::to_string(std::get<0>(info.param).kind) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "fps";
                         });

// A record that starts where a spiral ends: the actor lands on the spiral's last step and, in the
// same frame, on that record's platform, not a frame later.
class WholeRunAfterSpiral : public ::testing::TestWithParam<int> {};

TEST_P(WholeRunAfterSpiral, TheRecordAtTheSpiralsEndIsLandedWithinAFrame) {
    const int fps = GetParam();
    Catalogue cat("after_spiral_" + std::to_string(fps));
    std::vector<Record> song;
    int st = 2400;
    for (int k = 0; k < 8; ++k) {
        Record r;
        r.st = st;
        r.p = k % 2 ? 200.0f : 300.0f;
        if (k == 2 || k == 5) {
            r.t = 2;
            r.p = 256;
            r.et = st + 2450;  // ends between frames, too long before the next for the landing slack
        }
        song.push_back(r);
        st = r.t == 2 ? r.et : st + 733;
    }
    song[7].i = 2;
    cat.AddSong(2100, song);
    Outcome r = PlaySong("--song 2100", cat.Root(), cat.Root() / "data", fps);
    ASSERT_EQ(r.code, 0) << r.out;
    const json& s = r.summary;
    EXPECT_EQ(s["result"], "settled") << s.dump();
    EXPECT_EQ(s["miss"], 0) << s.dump();
    EXPECT_LE(s["landing_error_ms"]["max"].get<double>(), 1000.0 / fps + 1.0) << s.dump();
}

INSTANTIATE_TEST_SUITE_P(Rates, WholeRunAfterSpiral, ::testing::Values(60, 30),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST(WholeRun, ADemoSongEndToEndLeavesTheSaveAndAnalytics) {
    fs::path data = fs::temp_directory_path() / ("dravo_run_demo_" + std::to_string(getpid()));
    fs::remove_all(data);
    // Not the first song: the game starts the first one by itself (the guide), so the player goes
    // back home from its ready screen and picks this one.
    Outcome r = PlaySong("--song 1003", "", data, 60);
    ASSERT_EQ(r.code, 0) << r.out;
    const json& s = r.summary;
    ASSERT_TRUE(s.is_object()) << r.out;
    EXPECT_EQ(s["song"], "1003");
    json score = json::parse(ReadAll(fs::path(DRAVO_GENERATED_DIR) / "catalog/scores/1003.json"), nullptr, false);
    EXPECT_EQ(s["records"], score.size()) << "the run played this song's own score";
    EXPECT_EQ(s["result"], "settled") << s.dump();
    EXPECT_EQ(s["miss"], 0) << s.dump();
    EXPECT_EQ(s["stars"], 3) << s.dump();
    EXPECT_EQ(s["score"].get<int>(), 100 * s["perfect"].get<int>() + 50 * s["great"].get<int>());
    ASSERT_TRUE(r.save.is_object()) << "the game saved when it quit";
    // Each diamond pays the game's diamond bonus (5) times the default skin's factor (1).
    EXPECT_EQ(r.save.value("diamond", 0), 5 * s["diamonds"].get<int>()) << "the run's diamonds are in the save";
    EXPECT_EQ(r.save.value("firstLogin", 0), 1) << "a run was played";
    EXPECT_EQ(r.save.value("guide", 0), 1) << "the first settlement completes the guide";
    EXPECT_EQ(r.save.value("starNum", 0), 3);
    json booked;
    for (const json& m : r.save.value("musicDatas", json::array()))
        if (m.value("id", 0) == 1003) booked = m;
    ASSERT_TRUE(booked.is_object()) << r.save.dump();
    EXPECT_EQ(booked.value("musicStarLevel", 0), 3);
    EXPECT_EQ(booked.value("bestScoreNum", 0), s["score"].get<int>());
    EXPECT_EQ(booked.value("maxScoreId", 0), s["records"].get<int>()) << "the last record was reached";
    EXPECT_EQ(booked.value("hasSettlement", 0), 1);
    EXPECT_GE(Count(r, "Show_inGame"), 1);
    EXPECT_EQ(Count(r, "Show_Settlement"), 1);
    bool starsReported = false;
    for (const json& e : r.analytics)
        if (e.value("event", "") == "Show_Settlement")
            starsReported = e["params"].value("song_id", 0) == 1003 && e["params"].value("star", 0) == 3;
    EXPECT_TRUE(starsReported);
    fs::remove_all(data);
}

// A device song is scored and played to the end; a file name that is not UTF-8 plays as well and
// its summary is valid JSON; and a device run books no song record, since the catalogue's current
// song is not the one that was played.
TEST(WholeRun, ASongFromThePlayersOwnMusicIsScoredAndPlayedToTheEnd) {
    struct Case {
        const char* file;
        const char* song;  // named up to the first point, as text
    } cases[] = {{"my.song.wav", "my"}, {"caf\xE9.take.wav", "caf\xEF\xBF\xBD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Catalogue cat("device");
        std::vector<Record> beats;
        for (int st = 1000; st < 44000; st += 600) beats.push_back(Record{0, st});
        fs::path file = cat.Root() / c.file;
        Catalogue::WriteClicks(file, beats, 45000, 22050);
        Outcome r = PlaySong("--device-song " + file.string(), "", cat.Root() / "data", 60);
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_TRUE(r.summary.is_object()) << r.out;
        const json& s = r.summary;
        EXPECT_EQ(s["song"], c.song) << s.dump();
        EXPECT_EQ(s["result"], "settled") << s.dump();
        EXPECT_EQ(s["miss"], 0) << s.dump();
        EXPECT_GT(s["records"].get<int>(), 30) << "a click every 0.6 s makes a score " << s.dump();
        EXPECT_EQ(s["score"].get<int>(), 100 * s["perfect"].get<int>() + 50 * s["great"].get<int>());
        ASSERT_TRUE(r.save.is_object());
        for (const json& song : r.save["musicDatas"]) {
            EXPECT_EQ(song.value("maxScoreId", 0), 0) << song.dump();
            EXPECT_EQ(song.value("bestScoreNum", 0), 0) << song.dump();
        }
    }
}

// A device file that does not decode ends the run at once: a load failure, exit status 1.
TEST(WholeRun, AnUndecodableDeviceSongEndsAsAFailedLoad) {
    Catalogue cat("device_bad");
    for (const std::string& bytes : {std::string(), std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk", 20)}) {
        fs::path file = cat.Root() / "broken.wav";
        std::ofstream(file, std::ios::binary) << bytes;
        Outcome r = PlaySong("--device-song " + file.string(), "", cat.Root() / "data", 60);
        EXPECT_EQ(r.code, 1) << r.out;
        ASSERT_TRUE(r.summary.is_object()) << r.out;
        EXPECT_EQ(r.summary["result"], "load_failed") << r.summary.dump();
        EXPECT_FALSE(r.summary.value("error", "").empty()) << r.summary.dump();
    }
}

TEST(WholeRun, TwoRunsWithTheSameArgumentsAreTheSame) {
    Catalogue cat("repeat");
    cat.AddSong(2200, KindSong(6));
    Outcome a = PlaySong("--song 2200", cat.Root(), cat.Root() / "a", 60);
    Outcome b = PlaySong("--song 2200", cat.Root(), cat.Root() / "b", 60);
    ASSERT_TRUE(a.summary.is_object() && b.summary.is_object());
    EXPECT_EQ(a.summary, b.summary);
    // The saves differ only in their dates.
    for (json* save : {&a.save, &b.save})
        for (const char* day : {"lastLoginDay", "beginLoginDay"}) save->erase(day);
    EXPECT_EQ(a.save, b.save);
}

TEST(WholeRun, WithoutSteeringTheFirstMissFailsTheRun) {
    Catalogue cat("nosteer");
    std::vector<Record> song = KindSong(0);
    for (Record& rec : song) rec.p = 256;
    song[4].p = 20;  // far to the left: only steering reaches it
    cat.AddSong(2100, song);
    Outcome r = PlaySong("--song 2100", cat.Root(), cat.Root() / "data", 60, "--no-autoplay-steer");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.summary["result"], "failed") << r.summary.dump();
    EXPECT_EQ(r.summary["perfect"], 4) << "the four platforms before it are in the centre";
}

}  // namespace
