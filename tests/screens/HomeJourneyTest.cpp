// Journeys over the home screen played by the game binary through UI scripts, only with taps, drags
// and typing (or only with keys), on a data folder that has finished the guide: the home screen on a
// returning start, a preview and a song played to its settlement, the way home, a search, and a song
// of the player's own music folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProcessSupport.h"

namespace fs = std::filesystem;

namespace {

// Plays whole journeys by running the game binary as a separate process and judging it from its
// exit code and printed output. SetUp first plays one song into a fresh data folder, and Script
// then starts the game again on that same folder, which is what makes the scripted start a
// returning one. The steps travel through a file in the test's directory, which TearDown deletes
// with everything else.
class HomeJourneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep the directories apart when tests run side by
        // side.
        dir = fs::temp_directory_path() / ("dravo_home_journey_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // Creating the music folder also creates dir itself, which Script needs for its steps
        // file.
        fs::create_directories(dir / "music");
        // The guide's song played once: every later start is a returning one.
        CommandResult first = RunCommand(std::string(DRAVO_BINARY) + " --headless --autoplay --song 1001 --data-dir " +
                                         (dir / "data").string());
        ASSERT_EQ(first.code, 0) << first.out;
    }
    // Runs even when the assertion in SetUp fails, so a failed first run leaves no directory
    // behind.
    void TearDown() override { fs::remove_all(dir); }

    CommandResult Script(const std::string& steps, const std::string& flags = "") {
        fs::path file = dir / "steps.txt";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game opens the file.
        std::ofstream(file) << steps;
        // Error output is folded into standard output, so the failure messages that print r.out
        // show both.
        return RunCommand("((" + std::string(DRAVO_BINARY) + " --headless --autoplay --script " + file.string() +
                          " --data-dir " + (dir / "data").string() + " " + flags + ") 2>&1)");
    }
    fs::path dir;
};

}  // namespace

// The long wait lets the song play out before the script looks for the settlement's home button.
// Checking both buttons after the second preview shows that starting one stops the other.
TEST_F(HomeJourneyTest, APreviewThenASongToItsSettlementAndBackHome) {
    CommandResult r = Script(
        "wait-for MusicListScroller\n"
        "expect TitleBar\n"
        "expect MusicListTransition\n"
        "# the list opens on the current song (Paper Lanterns) and the song before it; the current\n"
        "# song's preview plays by itself, and another one takes its place\n"
        "wait 1\n"
        "expect MusicItem[Paper Lanterns]/ListenBtn/m_SelectedRect\n"
        "tap MusicItem[Neon Causeway]/ListenBtn\n"
        "wait 1\n"
        "expect MusicItem[Neon Causeway]/ListenBtn/m_SelectedRect\n"
        "expect MusicItem[Paper Lanterns]/ListenBtn/m_NormalRect\n"
        "tap MusicItem[Neon Causeway]/PlayBtn\n"
        "wait-for GameBeginBtn\n"
        "tap GameBeginBtn\n"
        "wait 130\n"
        "wait-for BackHomeBtn\n"
        "tap BackHomeBtn\n"
        "wait-for MusicListScroller\n"
        "expect TitleBar\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"result\":\"settled\""), std::string::npos) << r.out;
    // The list opens on another song, so the id proves that the tapped row was played. SetUp also
    // plays 1001, but its output is held in a separate result and cannot satisfy this.
    EXPECT_NE(r.out.find("\"song\":\"1001\""), std::string::npos) << "Neon Causeway is song 1001\n" << r.out;
}

// Return starts the song from the list and Space starts the run, so both keys are shown to press
// the focused button. Escape is used three times with different outcomes: it leaves the
// settlement, closes the rating card, then does nothing.
TEST_F(HomeJourneyTest, KeysAloneTakeASongToItsSettlementAndBackHome) {
    CommandResult r = Script(
        "wait-for MusicListScroller\n"
        "wait 1\n"
        "# the first key shows the focus on the first button (the title bar's card draw), then down the screen\n"
        "key Down\n"
        "key Down\n"
        "expect-focus SearchBtn\n"
        "key Down\n"
        "expect-focus DailyMusicItem/PlayBtn\n"
        "key Return\n"
        "wait-for GameBeginBtn\n"
        "wait 0.5\n"
        "# the ready screen focuses its start\n"
        "expect-focus GameBeginBtn\n"
        "key Space\n"
        "wait 130\n"
        "wait-for BackHomeBtn\n"
        "key Down\n"
        "expect-focus NextMiddleBtn\n"
        "key Escape\n"
        "wait-for MusicListScroller\n"
        "wait 1\n"
        "# the rating card opens over the home screen on this start; Escape closes it\n"
        "expect EvaluationPanel/CloseBtn\n"
        "key Escape\n"
        "wait 1\n"
        "# and on the home screen with nothing above it Escape changes nothing\n"
        "key Escape\n"
        "wait 1\n"
        "expect TitleBar\n"
        "expect MusicListScroller\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"result\":\"settled\""), std::string::npos) << r.out;
}

// The typed text is a lower-case fragment, so the match must ignore case and accept part of a
// name. The SearchPanel prefix ties the row to the search page, since the home list has song rows
// of its own.
TEST_F(HomeJourneyTest, ASearchFindsASongThatThenPlays) {
    CommandResult r = Script(
        "wait-for MusicListScroller\n"
        "tap SearchBtn\n"
        "wait-for SearchField\n"
        "tap SearchField\n"
        "type circ\n"
        "key Return\n"
        "wait 0.5\n"
        "expect SearchPanel/MusicItem[Circuit Breaker]\n"
        "tap SearchPanel/MusicItem[Circuit Breaker]/PlayBtn\n"
        "wait-for GameBeginBtn\n"
        "tap GameBeginBtn\n"
        "wait 130\n"
        "wait-for BackHomeBtn\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("\"song\":\"1004\""), std::string::npos) << "Circuit Breaker is song 1004\n" << r.out;
    EXPECT_NE(r.out.find("\"result\":\"settled\""), std::string::npos) << r.out;
}

TEST_F(HomeJourneyTest, TheDeviceMusicRowListsTheFolderAndPlaysAFile) {
    const fs::path song = fs::path(DRAVO_GENERATED_DIR) / "catalog" / "audio" / "1004.ogg";
    // The copy has several points in its name and is expected in the list as "my", the part before
    // the first one.
    fs::copy_file(song, dir / "music" / "my.own.song.ogg");
    CommandResult r = Script(
        "wait-for MusicListScroller\n"
        "scroll MusicListScroller -3000\n"
        "wait 1\n"
        "tap OpenLocalPanelItem/OpenBtn\n"
        "wait-for LocalMusicItem[my]\n"
        "tap LocalMusicItem[my]/PlayBtn\n"
        "wait-for GameBeginBtn\n"
        "tap GameBeginBtn\n"
        "wait 130\n"
        "wait-for BackHomeBtn\n",
        "--seed 3 --music-dir " + (dir / "music").string());
    EXPECT_EQ(r.code, 0) << r.out;
    // The audio is that of catalog song 1004, so the name "my" in the result shows that it ran as
    // the player's own file.
    EXPECT_NE(r.out.find("\"song\":\"my\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"result\":\"settled\""), std::string::npos) << r.out;
}
