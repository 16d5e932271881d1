/*
 * Checks that a save is replaced as a whole and that a damaged, missing or half-written one gives
 * way to its backup. Most tests start the game on a temporary folder, save known diamond counts,
 * spoil the files on disk and restart, then look at the count, the log and the folder. Since each
 * write keeps the previous save as the backup, saving 10 and then 20 makes a loaded 10 proof that
 * the backup was used. Crashes are played out in a forked child that dies part way through a
 * write.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DataTestSupport.h"

using namespace dravo;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The three bytes of the UTF-8 byte-order mark, put in front of test texts so that they begin as a
// real save does.
const std::string kBom = "\xEF\xBB\xBF";

class SaveFileTest : public DataTest {
protected:
    const std::vector<Song> kSongs = {{1, 1, 0}, {2, 2, 2}};

    // A save on disk with a given diamond count, written through the game.
    void SaveWithDiamonds(int diamonds) {
        Save().OnAddDiamond(diamonds - Save().Diamond());
        Save().SaveData();
    }
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (const std::string& name : FolderEntries())
            if (name.rfind("DravoGame.json.corrupt-", 0) == 0) out.push_back(name);
        return out;
    }
    // Runs fn in a child process that dies without cleaning up.
    template <typename F>
    static void InDyingChild(F fn) {
        // The child may end through _exit or kill itself inside fn. Either way no destructor of
        // the parent's objects runs in it, as in a crash. The parent waits for it but accepts any
        // exit status. The assertions return from the function on failure, which is why it returns
        // nothing.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            fn();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
};

}  // namespace

TEST_F(SaveFileTest, EachWriteKeepsThePreviousSaveAsItsBackup) {
    Start(kSongs);
    SaveWithDiamonds(10);
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".bak")) << "nothing to back up yet";
    // Kept as raw bytes, because the backup has to be the earlier file unchanged and not merely
    // hold the same count.
    std::string first = ReadFile(SavePath());
    SaveWithDiamonds(20);
    EXPECT_EQ(ReadFile(SavePath() + ".bak"), first);
    std::string second = ReadFile(SavePath());
    EXPECT_EQ(ParsePlayerData(second)->diamond, 20);
    SaveWithDiamonds(30);
    EXPECT_EQ(ReadFile(SavePath() + ".bak"), second);
    // The exact list also catches a leftover .tmp file or any other stray one.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"DravoGame.json", "DravoGame.json.bak"}))
        << "no temporary file is left";
}

TEST_F(SaveFileTest, AWriterKilledBeforeTheRenameLeavesThePreviousSave) {
    Start(kSongs);
    SaveWithDiamonds(10);
    const std::string before = ReadFile(SavePath());

    // The whole new text reached the temporary file, then the process died.
    Save().OnAddDiamond(5);
    const std::string next = SerializePlayerData(Save().GetPlayerData());
    // WriteTemp stops short of the rename, so the temporary file holds a complete text with 15
    // diamonds while the save still holds 10. A restart must not pick up the 15, however complete
    // it looks.
    InDyingChild([&] { SaveFile(SavePath()).WriteTemp(next); });
    ASSERT_TRUE(std::filesystem::exists(SavePath() + ".tmp"));
    EXPECT_EQ(ReadFile(SavePath()), before);

    LogCapture log;
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 10);
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp")) << "the unfinished write is discarded";
    EXPECT_TRUE(log.ContainsSubstring("unfinished save write"));

    // Killed half way through writing the temporary file.
    Save().OnAddDiamond(7);
    // The restart brought the count back to 10, so this text is for 17. Its first 60 characters
    // after the 3-byte mark make at most 63 bytes, which is no complete JSON.
    const std::string half = kBom + SerializePlayerData(Save().GetPlayerData()).substr(0, 60);
    InDyingChild([&] {
        SaveFile file(SavePath());
        // The file is written by hand because WriteTemp would finish its work. SaveFile serves
        // here to name the path.
        int fd = ::open(file.TempPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t n = ::write(fd, half.data(), half.size());
        (void)n;
        ::kill(::getpid(), SIGKILL);
    });
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 10);
    // The leftover temporary file must not get in the way of the next write.
    SaveWithDiamonds(11);
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 11) << "saving works again afterwards";
}

TEST_F(SaveFileTest, ACorruptSaveIsKeptAsideAndTheBackupRestored) {
    // A lone byte-order mark and a file of blanks count as damage, unlike a file of no bytes,
    // which a later test treats as a first start. The text with control bytes gives its length,
    // 13, because it begins with a zero byte that would otherwise end it at once.
    const std::vector<std::string> corrupt = {
        "{\"openVibrate\":0,\"diamond\":99,\"musicDa",  // cut short
        kBom + "{\"diamond\":99",                       // cut short after its mark
        std::string("\x00\x13\xff garbage \x01", 13),   // not text at all
        "[{\"diamond\":99}]",                           // the wrong shape
        "42",
        "{\"settings\":{\"volume\":3}}",             // some other file
        kBom,
        "   \n",
    };
    for (const std::string& bytes : corrupt) {
        SingletonRegistry::ResetAll();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(m_Folder + "/" + name);
        Start(kSongs);
        SaveWithDiamonds(10);
        SaveWithDiamonds(20);  // the backup now holds 10
        WriteFile(SavePath(), bytes);

        LogCapture log;
        Restart(kSongs);
        EXPECT_EQ(Save().Diamond(), 10) << "restored from the backup";
        EXPECT_TRUE(log.ContainsSubstring("kept aside as"));
        EXPECT_TRUE(log.ContainsSubstring("restored from its backup"));
        std::vector<std::string> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(m_Folder + "/" + aside[0]), bytes) << "kept unchanged";
        // The restore also writes the file back, so the next start does not depend on the backup
        // again.
        EXPECT_EQ(ParsePlayerData(ReadFile(SavePath()))->diamond, 10) << "the save on disk is sound again";
    }
}

TEST_F(SaveFileTest, ACorruptSaveWithoutASoundBackupStartsAfreshAndIsKept) {
    Start(kSongs);
    SaveWithDiamonds(10);
    WriteFile(SavePath(), "{\"diamond\":10,");
    // With the backup spoiled too there is nothing to restore, and the game falls back to the data
    // of a first start.
    WriteFile(SavePath() + ".bak", "not a save");

    LogCapture log;
    Restart(kSongs);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "本地没有数据，玩家第一次进游戏，创建初始数据。"));
    EXPECT_EQ(Save().Diamond(), 0);
    // Saving the fresh data replaces the save and must leave the file put aside alone.
    Save().SaveData();
    ASSERT_EQ(AsideFiles().size(), 1u);
    EXPECT_EQ(ReadFile(m_Folder + "/" + AsideFiles()[0]), "{\"diamond\":10,") << "never overwritten";

    // A second corrupt save is kept beside the first.
    WriteFile(SavePath(), "[]");
    std::filesystem::remove(SavePath() + ".bak");
    Restart(kSongs);
    // The second file needs a name of its own, even though the two restarts follow closely on each
    // other.
    EXPECT_EQ(AsideFiles().size(), 2u);
}

TEST_F(SaveFileTest, AnEmptyFileIsAFirstStartUnlessTheBackupHoldsTheSave) {
    WriteFile(SavePath(), "");
    Start(kSongs);
    EXPECT_EQ(Save().Diamond(), 0);
    EXPECT_TRUE(AsideFiles().empty()) << "an empty file has nothing to keep";

    SaveWithDiamonds(10);
    SaveWithDiamonds(20);
    // The same empty file as above, but now a backup holding 10 lies beside it, and that outweighs
    // a first start.
    WriteFile(SavePath(), "");
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 10);
}

TEST_F(SaveFileTest, AMissingSaveWithItsBackupBesideItIsRestored) {
    Start(kSongs);
    SaveWithDiamonds(10);
    SaveWithDiamonds(20);
    std::filesystem::remove(SavePath());
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 10) << "the backup, not a first start";
    EXPECT_TRUE(std::filesystem::exists(SavePath())) << "and it is written back as the save";
}

TEST_F(SaveFileTest, AFailedWriteKeepsTheSaveAndIsTriedAgain) {
    Start(kSongs);
    SaveWithDiamonds(10);
    const std::string before = ReadFile(SavePath());
    // A directory of that name cannot be opened for writing, so the save fails before the real
    // file is touched.
    std::filesystem::create_directory(SavePath() + ".tmp");  // the temporary file cannot be made

    LogCapture log;
    SaveWithDiamonds(20);
    EXPECT_TRUE(log.ContainsSubstring("could not be written"));
    // SaveData still runs to its last log line after a failed write.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PlayerDataMgr====SaveData====End"));
    EXPECT_EQ(ReadFile(SavePath()), before);

    std::filesystem::remove(SavePath() + ".tmp");
    // No progress was added in between, so this succeeds only if the failed text was not taken for
    // the one on disk.
    Save().SaveData();
    EXPECT_EQ(ParsePlayerData(ReadFile(SavePath()))->diamond, 20) << "the unchanged text is written next time";
}

TEST_F(SaveFileTest, TheDataFolderIsMadeWhenMissing) {
    // Neither level exists beforehand, so the folder has to be created along with its parent.
    std::string nested = m_Folder + "/a/b";
    AppPaths::SetDataFolder(nested);
    Start(kSongs);
    Save().SaveData();
    EXPECT_TRUE(std::filesystem::exists(nested + "/DravoGame.json"));
}
