// Music folders as players have them, walked by the desktop host and shown on the device-music
// screen: empty, not a folder at all, thousands of files, and names that are not text.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "LocalMusicSupport.h"
#include "ProcessSupport.h"
#include "core/UIConst.h"
#include "engine/ui/RecyclingListView.h"
#include "host/desktop/DesktopServices.h"
#include "screens/LocalMusicSearchPanel.h"
#include "screens/LocalSearchPanel.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

// Each test fills a temporary folder, has host::ListAudioFilesJson walk it, and passes the
// resulting text to Show, which gives it to LocalMusicDataMgr before the search panel opens. The
// checks then read the list's data, its empty tip and its live cells.
class MusicFolderListTest : public localmusic::LocalMusicTest {
protected:
    void SetUp() override {
        LocalMusicTest::SetUp();
        dravo::RegisterLocalMusicPanels();
        // The process id keeps test processes that run side by side out of each other's folders.
        // Tests of one process share the path, so leftovers are removed before it is created.
        folder = fs::temp_directory_path() / ("dravo_music_folder_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        LocalMusicTest::TearDown();
    }
    // A 31-second file, kept tiny by a low sample rate.
    void Song(const std::string& name) { ASSERT_TRUE(WriteWavFile(folder / name, std::vector<float>(31 * 100, 0.1f), 100)); }
    // The walk's answer handed on as the game root hands it, and the screen it opens.
    dravo::LocalMusicSearchPanel* Show(const std::string& walked) {
        dravo::LocalMusicDataMgr::Instance()->OnInit(walked);
        dravo::UIManager::Instance()->OpenPanelByName(dravo::UIConst::LocalSearchPanel);
        Frames(3);
        auto panel = dravo::UIManager::Instance()->GetOpenPanel<dravo::LocalSearchPanel>();
        // Null when the panel did not open, so callers assert on the result before reading the
        // list.
        return panel ? panel->GetCtrl<dravo::LocalSearchPanelCtrl>()->LocalMusicSearchPanel : nullptr;
    }
    fs::path folder;
};

}  // namespace

TEST_F(MusicFolderListTest, AnEmptyFolderOrNoFolderListsNothingAndSaysSo) {
    // The order matters: the third pass writes a file into the folder, so the empty folder has to
    // be walked first.
    for (const fs::path& where : {folder, folder / "missing", folder / "a file"}) {
        if (where.filename() == "a file") std::ofstream(where) << "not a folder";
        auto* list = Show(host::ListAudioFilesJson(where.string()));
        ASSERT_NE(list, nullptr) << where;
        EXPECT_TRUE(list->data.empty()) << where;
        EXPECT_TRUE(list->m_EmptyTip->ActiveInHierarchy()) << where;
    }
}

TEST_F(MusicFolderListTest, ThousandsOfFilesAreListedInNameOrder) {
    // Counting from 10000 keeps each number five digits wide, so name order is also number order,
    // from 10000 to 11999.
    for (int i = 0; i < 2000; ++i) Song("song " + std::to_string(10000 + i) + ".wav");
    auto* list = Show(host::ListAudioFilesJson(folder.string()));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->data.size(), 2000u);
    EXPECT_EQ(list->data.front().name, "song 10000.wav");
    EXPECT_EQ(list->data.back().name, "song 11999.wav");
    // 31 * 100 samples at 100 per second last 31 seconds, listed as 31000 milliseconds.
    EXPECT_EQ(list->data.front().duration, 31000);
    // Only rows near the view have cells: fewer than 14 for 2000 files.
    EXPECT_LT(list->m_SearchScroller->ActiveCells().size(), 14u);
}

TEST_F(MusicFolderListTest, NamesThatAreNotTextAreListedWithoutBreakingTheAnswer) {
    Song("plain.wav");
    // The bytes FF and FE never occur in valid UTF-8.
    Song("bad\xff\xfe name.wav");
    Song("🎵 ذكرى.wav");
    const std::string walked = host::ListAudioFilesJson(folder.string());
    auto* list = Show(walked);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->data.size(), 3u) << walked;
    std::vector<std::string> names;
    for (const dravo::AudioFile& f : list->data) names.push_back(f.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "plain.wav"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "🎵 ذكرى.wav"), names.end());
    // Each bad byte turns into one U+FFFD, which is EF BF BD in UTF-8, so two bytes give two
    // marks.
    EXPECT_NE(std::find(names.begin(), names.end(), "bad\xEF\xBF\xBD\xEF\xBF\xBD name.wav"), names.end())
        << "the bytes that are not text show as replacement marks";
}
