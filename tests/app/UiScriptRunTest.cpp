// UI scripts run by the game binary, as a demo or a check runs them: first start in a fresh data
// folder, the guide song's ready screen, the run, the settlement.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessSupport.h"

namespace fs = std::filesystem;

namespace {

// The code starts at -1, which no process can return as its exit status, so a result that was not
// filled in matches no expected code.
struct ScriptRun {
    int code = -1;
    std::string output;  // standard output and error together
};

// Every test owns one folder, named after the process and the test, for its script, its game data
// and its pictures. TearDown removes it even when an ASSERT has left the test early.
class UiScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dravo_script_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a run that was killed may have left a folder of the
        // same name with an old save in it.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the script to steps.txt, the name that the error messages quote, and runs it with a
    // fixed seed so that the draws repeat. The data folder survives from one call to the next
    // within a test; a caller that needs a first start removes it before calling.
    ScriptRun Run(const std::string& script, const std::string& flags) {
        fs::path file = dir / "steps.txt";
        std::ofstream(file) << script;
        CommandResult r = RunCommand("((" + std::string(DRAVO_BINARY) + " --script " + file.string() +
                                     " --data-dir " + (dir / "data").string() + " --seed 7 " + flags + ") 2>&1)");
        return {r.code, r.out};
    }
    fs::path dir;
};

// Each step has to succeed for the script to end with status 0. The last expect shows that
// scrolling and dragging the song list did not leave the settlement.
const char* kThroughTheGuide =
    "# the guide's ready screen, its run, the settlement\n"
    "wait-for GameBeginBtn\n"
    "tap GameBeginBtn\n"
    "wait 100\n"
    "wait-for NextMiddleBtn\n"
    "expect ButtonBar/NextMiddleBtn\n"
    "expect SettlementPanel[Neon Causeway]\n"
    "scroll SongList 600\n"
    "drag SongList 0 -300\n"
    "expect NextMiddleBtn\n";

}  // namespace

TEST_F(UiScriptRunTest, AHeadlessScriptPlaysTheGuideToItsSettlement) {
    ScriptRun r = Run(kThroughTheGuide, "--headless --autoplay");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("\"result\":\"settled\""), std::string::npos) << "the autoplay steered the run the script started\n"
                                                                      << r.output;
    // Without the autoplay nobody steers: the run the script starts is lost, and no settlement shows.
    fs::remove_all(dir / "data");
    // Status 3 belongs to a failed expect, while a wait-for or tap that fails gives 2. So 3 also
    // proves that the button was there, took the tap and was gone five seconds later.
    r = Run("wait-for GameBeginBtn\ntap GameBeginBtn\nwait 5\nexpect GameBeginBtn\n", "--headless");
    EXPECT_EQ(r.code, 3) << "the start button went with the ready screen\n" << r.output;
}

TEST_F(UiScriptRunTest, FailuresExitWithTheirStatusAndNameTheLine) {
    struct Case {
        const char* what;
        const char* script;
        int code;
        const char* says;
    };
    for (const Case& c : {
             Case{"unknown step, before anything runs", "wait-for GameBeginBtn\nhop GameBeginBtn\n", 2,
                  "steps.txt:2: unknown step 'hop'"},
             Case{"expect of a missing element", "wait-for GameBeginBtn\n\nexpect NoSuchPanel\n", 3,
                  "steps.txt:3: expect NoSuchPanel: not visible"},
             Case{"tap of a missing element", "wait-for GameBeginBtn\ntap NoSuchButton\n", 2,
                  "steps.txt:2: tap NoSuchButton: no such element"},
             Case{"scroll of a missing element", "scroll NoSuchList 300\n", 2, "steps.txt:1: scroll NoSuchList"},
             Case{"wait-for that runs out", "wait-for NoSuchPanel\n", 2, "steps.txt:1: wait-for NoSuchPanel: not visible after 30"},
             Case{"typing with no field", "wait-for GameBeginBtn\ntype hello\n", 2, "steps.txt:2: type: no text field"},
             Case{"a picture without a window", "wait-for GameBeginBtn\nshot out.png\n", 2, "steps.txt:2: shot out.png"},
         }) {
        // Makes every case a first start again, so that the guide's ready screen with GameBeginBtn
        // comes up for the scripts that wait for it.
        fs::remove_all(dir / "data");
        ScriptRun r = Run(c.script, "--headless");
        EXPECT_EQ(r.code, c.code) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
    }
    EXPECT_NE(Run("quit\n", "--headless --song 3").code, 0) << "a script chooses its own songs";
}

TEST_F(UiScriptRunTest, OffscreenShotsShowTheScreenTheScriptReached) {
    fs::path shot = dir / "ready.png";
    // The empty flags matter: shot needs a window and fails in a headless run, as the last case
    // above shows. The expect after the shot confirms that the ready screen was still up when the
    // picture was taken.
    ScriptRun r = Run("wait-for GameBeginBtn\nwait 1\nshot " + shot.string() + "\nexpect GameBeginBtn\n", "");
    ASSERT_EQ(r.code, 0) << r.output;
    // Must be an ASSERT, since file_size throws for a file that does not exist.
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 10000u) << "a rendered screen, not an empty picture";
}
