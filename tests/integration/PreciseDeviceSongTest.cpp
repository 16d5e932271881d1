// Device songs scored by the precise beat detector, through the game binary.
#include <cmath>
#include <cstdlib>

#include "WholeRunSupport.h"

using namespace wholerun;

namespace {

// The end is exclusive and the step must be above zero, or the loop would not end. Kicks(1000,
// 44000, 600) runs from 1000 to 43600 ms: 72 records.
std::vector<Record> Kicks(int fromMs, int toMs, int stepMs) {
    std::vector<Record> out;
    for (int st = fromMs; st < toMs; st += stepMs) out.push_back(Record{0, st});
    return out;
}

// The fixed seed lets whole outputs be compared as text, so two runs differ only through the
// detector chosen.
CommandResult PrintDeviceScore(const fs::path& file, const fs::path& data, const std::string& extra = "") {
    return RunCommand(std::string(DRAVO_BINARY) + " --print-device-score " + file.string() + " --seed 7 --data-dir " +
                      data.string() + " " + extra);
}

}  // namespace

TEST(PreciseDeviceSong, PlaysHeadlessToItsSettlement) {
    Catalogue cat("precise");
    fs::path file = cat.Root() / "groove.wav";
    Catalogue::WriteClicks(file, Kicks(1000, 44000, 600), 45000, 22050);
    // The empty catalogue path leaves the --catalog option out of the command.
    Outcome r = PlaySong("--device-song " + file.string(), "", cat.Root() / "data", 60, "--beat-detector precise");
    ASSERT_EQ(r.code, 0) << r.out;
    const json& s = r.summary;
    EXPECT_EQ(s["result"], "settled") << s.dump();
    EXPECT_EQ(s["miss"], 0) << s.dump();
    EXPECT_NEAR(s["records"].get<int>(), 72, 2) << "a platform on each kick " << s.dump();
    EXPECT_FALSE(fs::exists(cat.Root() / "data" / "DravoSettings.json")) << "the flag is for this start only";
}

TEST(PreciseDeviceSong, PrintsTheScoreEitherDetectorGives) {
    Catalogue cat("printscore");
    fs::path file = cat.Root() / "kicks.wav";
    // From 2000 up to 28500 ms every 500 ms: 54 kicks, the count expected below.
    Catalogue::WriteClicks(file, Kicks(2000, 29000, 500), 30000, 44100);
    fs::path data = cat.Root() / "data";
    // The folder must be there before the settings file is written into it, since an ofstream
    // creates no folders.
    fs::create_directories(data);

    CommandResult precise = PrintDeviceScore(file, data, "--beat-detector precise");
    ASSERT_EQ(precise.code, 0) << precise.out;
    // With exceptions off, bad output parses to a discarded value, which fails the array check and
    // prints what the binary said.
    json score = json::parse(precise.out, nullptr, false);
    ASSERT_TRUE(score.is_array()) << precise.out;
    EXPECT_NEAR(static_cast<int>(score.size()), 54, 1);
    int off = 0;
    for (const json& r : score) {
        for (const char* key : {"id", "t", "st", "et", "e", "b", "i", "p", "d"}) EXPECT_TRUE(r.contains(key)) << key;
        int st = r.value("st", 0);
        // Rounds to the closest kick: a beat at 3507 gives 1507 / 500 = 3.01, so 3, so the kick at
        // 3500, and 7 ms passes.
        int nearest = 2000 + 500 * static_cast<int>(std::lround((st - 2000) / 500.0));
        if (std::abs(st - nearest) > 10) ++off;
    }
    EXPECT_EQ(off, 0) << "every beat within 10 ms of a kick";
    EXPECT_EQ(score[0].value("t", -1), 3) << "the first beat follows two seconds of quiet: a long platform";

    // The settings file chooses when no flag does; the classic detector is the default.
    CommandResult classic = PrintDeviceScore(file, data);
    ASSERT_EQ(classic.code, 0);
    // The two detectors must differ on this song, or the comparisons below would prove nothing.
    EXPECT_NE(classic.out, precise.out);
    // Written only after the classic run, which had to see the folder without settings. The next
    // two runs show that the file chooses and that a flag overrules it.
    std::ofstream(data / "DravoSettings.json") << R"({"beatDetector": "precise", "vsync": true})";
    EXPECT_EQ(PrintDeviceScore(file, data).out, precise.out);
    EXPECT_EQ(PrintDeviceScore(file, data, "--beat-detector classic").out, classic.out);

    EXPECT_EQ(PrintDeviceScore(cat.Root() / "missing.wav", data).code, 1);
    EXPECT_NE(RunCommand(std::string(DRAVO_BINARY) + " --print-device-score x.wav --beat-detector loud").code, 0);
}
