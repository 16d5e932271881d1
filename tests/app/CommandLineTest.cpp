// The game binary as users and checks run it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProcessSupport.h"

namespace fs = std::filesystem;

namespace {

using RunResult = CommandResult;

// The whole line is shell text: env goes in front of the binary and may hold variable assignments
// or a full env -u prefix, and args may end in a redirection such as 2>&1. Nothing is quoted here,
// so a caller whose path could hold a blank quotes it itself.
RunResult RunDravo(const std::string& args, const std::string& env = "") {
    return RunCommand(env + " " + DRAVO_BINARY + " " + args);
}

// Builds a path and creates nothing. The process id keeps test processes that run side by side
// apart; within one process the same name gives the same path again, so each test removes what it
// made.
fs::path TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("dravo_cli_" + std::to_string(getpid()) + "_" + name);
}

}  // namespace

TEST(CommandLineTest, HelpListsTheCommandLine) {
    RunResult r = RunDravo("--help");
    EXPECT_EQ(r.code, 0);
    // Only the presence of each flag in the help text counts, not its order or wording. A failure
    // prints the flag that was not found.
    for (const char* flag : {"--headless", "--autoplay", "--song", "--device-song", "--screenshot", "--frames",
                             "--list-songs", "--print-score", "--data-dir", "--catalog", "--music-dir", "--fps",
                             "--seed", "--summary", "--script"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
    EXPECT_NE(RunDravo("--fps 45").code, 0) << "only 30 or 60";
}

// Time comes from the frame count and not from a clock: 120 frames at 30 a second must report
// 4.000 seconds. The second run starts on the data folder the first one left, so the equal output
// also holds between a first start and a later one.
TEST(CommandLineTest, HeadlessRunsAreFixedStepAndRepeatable) {
    fs::path data = TempFile("data");
    RunResult a = RunDravo("--headless --fps 30 --frames 120 --data-dir " + data.string());
    RunResult b = RunDravo("--headless --fps 30 --frames 120 --data-dir " + data.string());
    EXPECT_EQ(a.code, 0);
    EXPECT_NE(a.out.find("\"frames\":120"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("\"seconds\":4.000"), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
    fs::remove_all(data);
}

TEST(CommandLineTest, HeadlessRunsWithoutASeedDrawTheSame) {
    // The first start draws the daily song; two fresh data folders must end with the same save, for
    // --headless and for the demo a plain start falls back to without a display.
    for (const char* how : {"--headless", ""}) {
        std::string saves[2];
        // Each run has a folder of its own, emptied beforehand, so both are first starts and
        // neither can copy its daily song from the other's save.
        for (int run = 0; run < 2; ++run) {
            fs::path data = TempFile("seed" + std::to_string(run));
            fs::remove_all(data);
            // env -u takes both display variables away, so the run without --headless finds no
            // display even on a desktop machine, and the dummy audio driver needs no sound device.
            // 90 frames at 30 a second are three seconds of game time.
            ASSERT_EQ(RunDravo(std::string(how) + " --fps 30 --frames 90 --data-dir " + data.string(),
                               "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy")
                          .code,
                      0)
                << how;
            std::ifstream in(data / "DravoGame.json", std::ios::binary);
            saves[run].assign(std::istreambuf_iterator<char>(in), {});
            fs::remove_all(data);
        }
        // Has to come before the comparison: two saves that could not be opened would both be
        // empty strings and compare equal.
        ASSERT_NE(saves[0].find("\"dailyRecommendedMusicId\":"), std::string::npos) << how << saves[0];
        EXPECT_EQ(saves[0], saves[1]) << how;
    }
}

TEST(CommandLineTest, ListsTheCatalogueAndPrintsScoresAsServed) {
    fs::path cat = TempFile("catalog");
    fs::create_directories(cat / "scores");
    // The streams are temporaries, closed at the end of their statements, so both files are
    // complete on disk before the binary reads them.
    std::ofstream(cat / "catalog.json") << R"([{"id":3,"name":"Tide"}])";
    std::ofstream(cat / "scores" / "3.json") << R"([{"id":1,"t":0,"st":1200}])";
    RunResult list = RunDravo("--list-songs --catalog " + cat.string());
    EXPECT_EQ(list.code, 0);
    // The whole output is compared: the file's text unchanged, followed by one newline that the
    // file itself does not have.
    EXPECT_EQ(list.out, "[{\"id\":3,\"name\":\"Tide\"}]\n");
    RunResult score = RunDravo("--print-score 3 --catalog " + cat.string());
    EXPECT_EQ(score.code, 0);
    EXPECT_EQ(score.out, "[{\"id\":1,\"t\":0,\"st\":1200}]\n");
    // Song 4 has no score file. The failure shows in the exit status, and standard output stays
    // empty, so a caller that pipes it gets no half answer.
    RunResult missing = RunDravo("--print-score 4 --catalog " + cat.string());
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    fs::remove_all(cat);
}

TEST(CommandLineTest, ScreenshotRendersOffscreen) {
    fs::path png = TempFile("shot.png");
    fs::path data = TempFile("shotdata");
    // Five seconds in (the window's frames follow the clock) the first song waits on its ready screen:
    // the road and its scene under the panel.
    RunResult r = RunDravo("--screenshot " + png.string() + " --frames 300 --data-dir " + data.string(),
                     "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.code, 0);
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the PNG holds, which is why the loop below
    // may step px by 4 bytes a pixel. n receives the file's own channel count and is not used.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << "a readable PNG";
    EXPECT_GT(w, 0);
    EXPECT_GT(h, w) << "the game is portrait";
    // A picture, not a fill, and not washed out.
    int samples = 0, differing = 0, white = 0;
    // Looks at every 97th pixel and counts the samples in the loop header. An image of 720 x 1280
    // has 921600 pixels and gives 9502 samples, so more than 2375 must differ and fewer than 950
    // may be near white.
    for (int i = 0; i < w * h; i += 97, ++samples) {
        const unsigned char* p = px + i * 4;
        // The top left pixel is the reference: a screen filled with one colour would give no
        // differing sample at all. Alpha is left out.
        if (p[0] != px[0] || p[1] != px[1] || p[2] != px[2]) ++differing;
        if (p[0] > 240 && p[1] > 240 && p[2] > 240) ++white;
    }
    EXPECT_GT(differing, samples / 4);
    EXPECT_LT(white, samples / 10);
    stbi_image_free(px);
    fs::remove(png);
    fs::remove_all(data);
}

TEST(CommandLineTest, AnUnknownLanguageStopsWithTheSeventeenNames) {
    // The subshell joins standard error to the captured output, so the check holds whichever
    // stream carries the message. The names are searched as one string, which makes their order
    // part of what is tested.
    RunResult r = RunCommand(std::string("( ") + DRAVO_BINARY + " --lang XX --list-songs 2>&1 )");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("XX"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("AR DE EN SP FR IND IT JP KR PT RU TH VN CHS CHT TR HI"), std::string::npos) << r.out;
}

TEST(CommandLineTest, TheLanguageOptionIsStoredInTheSave) {
    const fs::path data = TempFile("lang");
    fs::remove_all(data);
    // The option is given in lower case and must be stored as TH, the spelling of the language
    // list. The data folder is passed in single quotes because the line goes through the shell.
    RunResult r = RunDravo("--headless --frames 200 --lang th --data-dir '" + data.string() + "' 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(data / "DravoGame.json");
    std::string save((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(save.find("\"Lang\":\"TH\""), std::string::npos) << save.substr(0, 400);
    fs::remove_all(data);
}

TEST(CommandLineTest, TheConsoleShowsTheStartupLineAndTheLogFileEverything) {
    fs::path data = TempFile("logdata");
    fs::remove_all(data);
    fs::path err = TempFile("stderr.txt");
    // Throws standard output away and returns what the run wrote to standard error. The shell
    // truncates the error file at each start, so the text belongs to one run. The data folder is
    // left alone between calls: the second start has to find the first one's log to be able to
    // keep it as dravo.1.log.
    auto run = [&](const std::string& extra) {
        std::system((std::string(DRAVO_BINARY) + " --headless --fps 30 --frames 30 --data-dir " + data.string() + " " +
                     extra + " >/dev/null 2>" + err.string())
                        .c_str());
        std::ifstream in(err, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string quiet = run("");
    EXPECT_NE(quiet.find("Dravo "), std::string::npos) << quiet;
    EXPECT_NE(quiet.find("data " + data.string()), std::string::npos) << quiet;
    EXPECT_EQ(quiet.find("===getMusicList==="), std::string::npos) << "a trace line, not a failure";
    // Read before the verbose run below, while dravo.log still is the log of the quiet run.
    std::ifstream log(data / "dravo.log", std::ios::binary);
    std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(logged.find("===getMusicList==="), std::string::npos) << "every line goes to the file";

    std::string verbose = run("--verbose");
    EXPECT_NE(verbose.find("===getMusicList==="), std::string::npos);
    EXPECT_TRUE(fs::exists(data / "dravo.1.log")) << "the run before is kept";
    EXPECT_NE(RunDravo("--audio-offset 20000 --headless --frames 1").code, 0) << "ten seconds and more are refused";
    fs::remove_all(data);
    fs::remove(err);
}
