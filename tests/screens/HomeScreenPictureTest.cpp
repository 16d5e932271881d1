// The home screen as the game draws it offscreen, through a UI script on a returning data folder:
// the song list and the search page show their texts and their songs' covers (pictures, not the
// cells' flat placeholder discs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessSupport.h"
#include "ShotSupport.h"

namespace fs = std::filesystem;

namespace {

// Draws the home screen and the search page offscreen and measures regions of the saved pictures
// for bright text and varied cover art. SetUp plays one song into the data folder first, so the
// drawn start is a returning one. The script then writes both pictures in a single run, and the
// test loads them from the same directory before TearDown removes it.
class HomeScreenPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dravo_home_picture_" + std::to_string(getpid()));
        fs::remove_all(dir);
        CommandResult first = RunCommand(std::string(DRAVO_BINARY) + " --headless --autoplay --song 1001 --data-dir " +
                                         (dir / "data").string());
        ASSERT_EQ(first.code, 0) << first.out;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(HomeScreenPictureTest, TheSongListAndTheSearchPageShowTheirTextsAndCovers) {
    // The second picture is taken 1.5 s after the search is entered, which gives the results time
    // to appear.
    CommandResult r = RunOffscreenScript(dir,
                                         "wait-for MusicListScroller\n# the chat toast shows for 3 s over the title\nwait 4\nshot " +
                                             (dir / "home.png").string() +
                                             "\ntap SearchBtn\nwait-for SearchField\ntap SearchField\ntype circ\nkey Return\nwait 1.5\n"
                                             "shot " + (dir / "search.png").string() + "\n",
                                         {"home.png", "search.png"});
    // Skipped only when the run failed and its output mentions OpenGL; another failure goes on to
    // the assertion below and fails the test.
    if (r.code != 0 && r.out.find("OpenGL") != std::string::npos) GTEST_SKIP() << "no OpenGL here: " << r.out;
    ASSERT_EQ(r.code, 0) << r.out;

    const Shot home = LoadShot(dir / "home.png");
    ASSERT_TRUE(home.Loaded());
    EXPECT_GT(home.Bright(0.04f, 0.02f, 0.26f, 0.07f), 150) << "the title bar's game name";
    EXPECT_GT(home.Bright(0.22f, 0.30f, 0.62f, 0.86f), 2000) << "song names and singers down the list";
    // Brightness alone could not tell a cover from a flat placeholder disc, so variation within
    // the picture lines is counted here.
    EXPECT_GT(home.VariedLines(0.09f, 0.30f, 0.175f, 0.86f), 30) << "covers in the rows' discs";

    const Shot search = LoadShot(dir / "search.png");
    ASSERT_TRUE(search.Loaded());
    // The search regions are checked one by one, so a failure tells whether the name, the typed
    // text or the cover is absent.
    EXPECT_GT(search.Bright(0.22f, 0.22f, 0.55f, 0.26f), 150) << "the found song's name";
    EXPECT_GT(search.Bright(0.2f, 0.11f, 0.35f, 0.15f), 40) << "the typed text in the field";
    EXPECT_GT(search.VariedLines(0.09f, 0.22f, 0.175f, 0.31f), 20) << "the found song's cover";
    // An upper limit this time: the area below the first result has to be nearly dark, which shows
    // that the search narrowed the list to one song. The limit of 50 tolerates a few stray bright
    // pixels.
    EXPECT_LT(search.Bright(0.22f, 0.34f, 0.62f, 0.85f), 50) << "nothing else is found";
}
