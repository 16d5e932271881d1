// The save under failing I/O, odd files and a second game: progress is never thrown away.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "data/LangIds.h"

using namespace dravo;
using engine::LogCapture;

namespace {

// Failures injected into the save's system calls, by path, and a record of the calls made.
struct Faults {
    // Compared for an exact match, so a fault on the save's path leaves its backup and its
    // temporary file working.
    std::string openPath;  // open of this path fails with openErrno
    int openErrno = 0;
    // The open of this path still succeeds. The failure comes later, at the read, where the loader
    // already holds a descriptor.
    std::string readPath;  // every read of this path fails with readErrno
    int readErrno = 0;
    int fsyncErrno = 0;    // every fsync fails
    std::string renameTo;  // a rename onto this path fails with renameErrno
    int renameErrno = 0;
    // Read, Write and Fsync are given a bare descriptor, so this map tells them which file it
    // stands for. Open fills it and Close empties it.
    std::map<int, std::string> pathOf;  // open descriptors
    std::vector<std::string> calls;     // "write <path>", "fsync <path>", "rename <from> <to>"

    // The hooks are static functions with no object of their own, so they share one static
    // instance. It outlives a test, which is why SetUp has to reset it.
    static Faults& Now() {
        static Faults f;
        return f;
    }
    static int Open(const char* path, int flags, mode_t mode) {
        Faults& f = Now();
        // Fails the way the system call does, with errno set and -1 returned, and without touching
        // the file.
        if (path == f.openPath) return errno = f.openErrno, -1;
        int fd = SaveFile::SystemOps().open(path, flags, mode);
        if (fd >= 0) f.pathOf[fd] = path;
        return fd;
    }
    static ssize_t Read(int fd, void* buffer, size_t count) {
        Faults& f = Now();
        // The error number is checked first, so the path lookup matters only while a read fault is
        // set.
        if (f.readErrno && f.pathOf[fd] == f.readPath) return errno = f.readErrno, -1;
        return SaveFile::SystemOps().read(fd, buffer, count);
    }
    static ssize_t Write(int fd, const void* buffer, size_t count) {
        // Recorded before the real call, so the list holds attempts in their order, whether or not
        // they succeed.
        Now().calls.push_back("write " + Now().pathOf[fd]);
        return SaveFile::SystemOps().write(fd, buffer, count);
    }
    static int Fsync(int fd) {
        Faults& f = Now();
        // Recorded even when the flush is about to fail, so a failed flush still shows up in the
        // order of calls.
        f.calls.push_back("fsync " + f.pathOf[fd]);
        if (f.fsyncErrno) return errno = f.fsyncErrno, -1;
        return SaveFile::SystemOps().fsync(fd);
    }
    static int Close(int fd) {
        // The entry goes before the descriptor is closed, because the system may give the same
        // number to the next file opened.
        Now().pathOf.erase(fd);
        return SaveFile::SystemOps().close(fd);
    }
    static int Rename(const char* from, const char* to) {
        Faults& f = Now();
        f.calls.push_back(std::string("rename ") + from + " " + to);
        // The destination alone decides. With renameTo set to the save's path, a rename onto
        // another path still reaches the system.
        if (to == f.renameTo) return errno = f.renameErrno, -1;
        return SaveFile::SystemOps().rename(from, to);
    }
};

class SaveFaultsTest : public DataTest {
protected:
    const std::vector<Song> kSongs = {{1, 1, 0}, {2, 2, 2}, {3, 3, 2}};

    void SetUp() override {
        DataTest::SetUp();
        // Clears faults and calls left by an earlier test before the hooks go in.
        Faults::Now() = Faults{};
        // The link call stays the system's own, so it never fails by injection and never appears
        // in the recorded calls.
        SaveFile::Ops() = {&Faults::Open, &Faults::Read, &Faults::Write, &Faults::Fsync,
                           &Faults::Close, &Faults::Rename, SaveFile::SystemOps().link};
    }
    void TearDown() override {
        // The real operations return before the base class cleans up, so a fault still set cannot
        // reach into its work or the next test.
        SaveFile::Ops() = SaveFile::SystemOps();
        DataTest::TearDown();
    }

    void SaveWithDiamonds(int diamonds) {
        // OnAddDiamond takes a difference, not a total: going from 10 to 20 adds 10.
        Save().OnAddDiamond(diamonds - Save().Diamond());
        Save().SaveData();
    }
    // A save of 20 diamonds whose backup holds 10.
    void SaveAndBackup() {
        // The first save writes 10. The second writes 20 and keeps the first as the backup. The
        // counts differ on purpose, so a test that loads 10 knows it got the backup and one that
        // loads 20 knows it got the save.
        Start(kSongs);
        SaveWithDiamonds(10);
        SaveWithDiamonds(20);
    }
    // Finds files that loading has put aside, by the label between the dot and the dash: "corrupt"
    // matches a name holding ".corrupt-".
    std::vector<std::string> Aside(const std::string& label) const {
        std::vector<std::string> out;
        for (const std::string& name : FolderEntries())
            if (name.find("." + label + "-") != std::string::npos) out.push_back(name);
        return out;
    }
    // Runs fn in a child that is killed when it takes longer than a few seconds or more than a
    // bounded amount of memory; true when it finished within both.
    template <typename F>
    static bool FinishesInTime(F fn) {
        // The child gets a copy of the memory but shares the disk. The parent's singletons stay as
        // they were, while files changed by fn are changed for the parent too.
        pid_t pid = fork();
        if (pid == 0) {
            // The alarm signal ends the child after 5 seconds, even while it is blocked in an open
            // or a read.
            alarm(5);
            // 1536 << 20 is 1.5 GiB of address space. A loader that reads without end then fails
            // to allocate in the child instead of using up the machine's memory.
            rlimit memory{size_t{1536} << 20, size_t{1536} << 20};
            setrlimit(RLIMIT_AS, &memory);
            fn();
            // Leaves without running the destructors of static objects or the exit handlers
            // inherited from the test program.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by the alarm or another signal did not exit normally, so WIFEXITED is
        // false and the result is false.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

}  // namespace

TEST_F(SaveFaultsTest, ASaveThatCannotBeReadIsLeftAsItIsAndNotWrittenOver) {
    struct Case {
        const char* name;
        bool failOpen;
        int error;
    };
    // The first two errors strike at the open, the last at the read after a successful open. Both
    // ways must end in the same state.
    for (const Case& c : {Case{"no permission", true, EACCES}, Case{"too many open files", true, EMFILE},
                          Case{"an I/O error", false, EIO}}) {
        SCOPED_TRACE(c.name);
        // The singletons go before the files, so that the previous round's game is gone when the
        // folder is emptied and the round begins with a first start.
        SingletonRegistry::ResetAll();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(m_Folder + "/" + name);
        SaveAndBackup();
        const std::string save = ReadFile(SavePath());
        const std::string backup = ReadFile(SavePath() + ".bak");
        (c.failOpen ? Faults::Now().openPath : Faults::Now().readPath) = SavePath();
        (c.failOpen ? Faults::Now().openErrno : Faults::Now().readErrno) = c.error;

        // Set up before the restart, because the messages are logged while the save loads.
        LogCapture log;
        Restart(kSongs);
        EXPECT_TRUE(log.ContainsSubstring("could not be read (" + std::string(std::strerror(c.error))));
        EXPECT_TRUE(log.ContainsSubstring("will not be saved"));
        EXPECT_EQ(Save().SavingOff(), PlayerDataMgr::SaveBlock::SaveUnreadable);
        EXPECT_EQ(Save().SavingOffTextId(), kLangSaveUnreadable);
        EXPECT_EQ(Save().Diamond(), 10) << "the run goes on from the backup, in memory";
        EXPECT_TRUE(Aside("corrupt").empty()) << "a read error is no damage";

        // With saving off, this must change neither file. A write that got through would put 50 in
        // the save and move 20 into the backup.
        SaveWithDiamonds(50);
        // The fault has to be lifted before the next restart, which shows that the untouched save
        // loads normally again.
        Faults::Now() = Faults{};
        EXPECT_EQ(ReadFile(SavePath()), save) << "never written over";
        EXPECT_EQ(ReadFile(SavePath() + ".bak"), backup);
        Restart(kSongs);
        EXPECT_EQ(Save().Diamond(), 20) << "once it reads again, the save is all there";
        EXPECT_EQ(Save().SavingOff(), PlayerDataMgr::SaveBlock::None);
    }
}

TEST_F(SaveFaultsTest, ASaveOrBackupThatIsNoFileNeitherHangsNorFillsMemory) {
    // A FIFO with no writer would block a plain open and read for ever.
    SaveAndBackup();
    std::filesystem::remove(SavePath());
    ASSERT_EQ(::mkfifo(SavePath().c_str(), 0644), 0);
    // Tried in a child first, because a restart that blocked on the FIFO in this process would
    // hang the whole test run instead of failing one expectation.
    EXPECT_TRUE(FinishesInTime([&] { Restart(kSongs); }));
    LogCapture log;
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 10) << "the backup took its place";
    EXPECT_TRUE(log.ContainsSubstring("is not a save file"));
    // An assertion, not an expectation, since the next line takes element 0.
    ASSERT_EQ(Aside("corrupt").size(), 1u);
    EXPECT_TRUE(std::filesystem::is_fifo(m_Folder + "/" + Aside("corrupt")[0])) << "kept aside";

    // The backup a FIFO, the save damaged.
    WriteFile(SavePath(), "{\"diamond\":");
    std::filesystem::remove(SavePath() + ".bak");
    // With the save cut short the loader has to turn to the backup, so this covers the FIFO on the
    // second path. Coming to an end is what is checked here.
    ASSERT_EQ(::mkfifo((SavePath() + ".bak").c_str(), 0644), 0);
    EXPECT_TRUE(FinishesInTime([&] { Restart(kSongs); }));

    // A link to an endless device, and a file past the size limit.
    for (const char* what : {"device", "huge"}) {
        SCOPED_TRACE(what);
        SingletonRegistry::ResetAll();
        // Removing a symbolic link deletes the link and not what it points to, so clearing the
        // folder cannot reach the device.
        for (const std::string& name : FolderEntries()) std::filesystem::remove(m_Folder + "/" + name);
        SaveAndBackup();
        std::filesystem::remove(SavePath());
        if (std::string(what) == "device") {
            std::filesystem::create_symlink("/dev/zero", SavePath());
        } else {
            WriteFile(SavePath(), "{");
            // Growing the file puts it one byte past the limit without the test having to write
            // that much content.
            std::filesystem::resize_file(SavePath(), SaveFile::kMaxBytes + 1);
        }
        EXPECT_TRUE(FinishesInTime([&] { Restart(kSongs); }));
        Restart(kSongs);
        EXPECT_EQ(Save().Diamond(), 10);
    }
}

TEST_F(SaveFaultsTest, ASaveThatIsALinkIsWrittenThroughToItsTarget) {
    const std::string elsewhere = m_Folder + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    const std::string target = elsewhere + "/real.json";
    // The link is relative, so it resolves from the folder that holds it, and its target does not
    // exist yet. The first save has to create the file through a dangling link.
    std::filesystem::create_symlink("elsewhere/real.json", SavePath());
    Start(kSongs);
    SaveWithDiamonds(10);
    SaveWithDiamonds(20);
    EXPECT_TRUE(std::filesystem::is_symlink(SavePath())) << "the link stays a link";
    // A rename onto the link itself would have replaced it with a plain file and left nothing new
    // at the target, so both the link and the target are checked.
    EXPECT_EQ(ParsePlayerData(ReadFile(target))->diamond, 20);
    EXPECT_EQ(ParsePlayerData(ReadFile(target + ".bak"))->diamond, 10) << "the backup sits beside the target";
    Restart(kSongs);
    EXPECT_EQ(Save().Diamond(), 20);
}

TEST_F(SaveFaultsTest, ABackupThatCannotBeReadIsKept) {
    SaveAndBackup();
    const std::string backup = ReadFile(SavePath() + ".bak");
    // The save is damaged and the backup cannot be opened, so neither can supply the progress. The
    // backup may still be good, though, and must not be lost.
    WriteFile(SavePath(), "{\"diamond\":");
    Faults::Now().openPath = SavePath() + ".bak";
    Faults::Now().openErrno = EACCES;

    LogCapture log;
    Restart(kSongs);
    EXPECT_TRUE(log.ContainsSubstring("The backup " + SavePath() + ".bak could not be read"));
    EXPECT_EQ(Save().Diamond(), 0) << "nothing sound to start from";
    // Three saves, because each write turns the previous save into the backup. From the second one
    // on, the unread backup would be replaced if it were still treated as an ordinary one.
    SaveWithDiamonds(1);
    SaveWithDiamonds(2);
    SaveWithDiamonds(3);
    Faults::Now() = Faults{};
    // Two outcomes are accepted: the old bytes are still in the .bak file, or they are in a file
    // put aside under the label "unreadable".
    bool kept = ReadFile(SavePath() + ".bak") == backup;
    for (const std::string& name : Aside("unreadable")) kept = kept || ReadFile(m_Folder + "/" + name) == backup;
    EXPECT_TRUE(kept) << "the backup's progress is still on disk";
}

TEST_F(SaveFaultsTest, TheTemporaryFileReachesTheDiskBeforeItReplacesTheSave) {
    Start(kSongs);
    SaveWithDiamonds(10);
    // Drops the calls of the first save, so that the positions below belong to the second one
    // alone.
    Faults::Now().calls.clear();
    SaveWithDiamonds(20);
    const std::vector<std::string>& calls = Faults::Now().calls;
    const std::string temp = SavePath() + ".tmp";
    // Gives the index of the last matching call, or -1 when there is none. With five calls and the
    // match at index 2, the reverse iterator is 3 short of rend, and 3 - 1 gives 2.
    auto at = [&](const std::string& call) {
        auto it = std::find(calls.rbegin(), calls.rend(), call);
        return it == calls.rend() ? -1 : static_cast<int>(calls.rend() - it) - 1;
    };
    const int lastWrite = at("write " + temp), sync = at("fsync " + temp), rename = at("rename " + temp + " " + SavePath());
    ASSERT_GE(lastWrite, 0);
    ASSERT_GE(rename, 0);
    // A missing flush gives -1, which fails here because lastWrite is known to be at least 0.
    EXPECT_GT(sync, lastWrite) << "flushed after the last write";
    EXPECT_LT(sync, rename) << "and before the rename";
}

TEST_F(SaveFaultsTest, AFailedFlushOrRenameIsNoSave) {
    struct Case {
        const char* name;
        bool fsync;
    };
    for (const Case& c : {Case{"flush", true}, Case{"rename", false}}) {
        SCOPED_TRACE(c.name);
        SingletonRegistry::ResetAll();
        for (const std::string& name : FolderEntries()) std::filesystem::remove(m_Folder + "/" + name);
        Start(kSongs);
        SaveWithDiamonds(10);
        const std::string before = ReadFile(SavePath());
        // The two cases stop the save at different stages: the flush fails while the temporary
        // file is being finished, the rename when it should take the save's place.
        if (c.fsync) {
            Faults::Now().fsyncErrno = EIO;
        } else {
            Faults::Now().renameTo = SavePath();
            Faults::Now().renameErrno = EIO;
        }
        Save().OnAddDiamond(10);
        // Writes directly first, because the returned value shows the failure that SaveData
        // reports through the log.
        EXPECT_FALSE(SaveFile(SavePath()).Write(SerializePlayerData(Save().GetPlayerData())));
        LogCapture log;
        Save().SaveData();
        EXPECT_TRUE(log.ContainsSubstring(c.fsync ? "could not be written" : "could not replace"));
        EXPECT_EQ(ReadFile(SavePath()), before) << "the previous save stays";
        EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));

        Faults::Now() = Faults{};
        // Nothing changed in memory since the failed attempt. The save must still be written, so a
        // failed text may not be remembered as saved: 10 + 10 gives the 20 below.
        Save().SaveData();
        EXPECT_EQ(ParsePlayerData(ReadFile(SavePath()))->diamond, 20) << "the failed save is made on the next one";
    }
}

TEST_F(SaveFaultsTest, ASecondGameOnTheFolderRunsWithoutSaving) {
    Start(kSongs);
    SaveWithDiamonds(10);
    const std::string before = ReadFile(SavePath());
    // Stands for a write in progress. A start normally discards a leftover temporary file, but
    // here that would destroy the other game's work.
    WriteFile(SavePath() + ".tmp", "the other game is writing");

    SaveFolderLock other;  // the first game, still running
    // The game started above has to let go of the folder before the other lock can take it, which
    // the next line checks.
    SingletonRegistry::ResetAll();
    ASSERT_EQ(other.Take(m_Folder), SaveFolderLock::State::Held);
    LogCapture log;
    Start(kSongs);
    EXPECT_TRUE(log.ContainsSubstring("is in use by another Dravo; this game runs without saving"));
    EXPECT_EQ(Save().SavingOff(), PlayerDataMgr::SaveBlock::FolderInUse);
    EXPECT_EQ(Save().SavingOffTextId(), kLangSaveFolderInUse);
    EXPECT_EQ(Save().Diamond(), 10) << "it still plays with the player's progress";
    EXPECT_EQ(ReadFile(SavePath() + ".tmp"), "the other game is writing") << "the other game's write is left alone";
    SaveWithDiamonds(99);
    EXPECT_EQ(ReadFile(SavePath()), before);
    // Both traces of the other game go, so that the last part starts with a free folder and no
    // temporary file.
    other.Release();
    std::filesystem::remove(SavePath() + ".tmp");

    // A game killed while it holds the folder leaves no stale lock.
    SingletonRegistry::ResetAll();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // SIGKILL runs no destructor, so this lock is never released by its own code. It has to
        // end with the process that held it.
        SaveFolderLock held;
        held.Take(m_Folder);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    // Waits until the child is really gone. Starting earlier could find the folder still held.
    waitpid(pid, &status, 0);
    Start(kSongs);
    EXPECT_EQ(Save().SavingOff(), PlayerDataMgr::SaveBlock::None);
    SaveWithDiamonds(11);
    EXPECT_EQ(ParsePlayerData(ReadFile(SavePath()))->diamond, 11);
}
