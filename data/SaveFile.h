#pragma once
// The save on disk. A write never touches the save in place: the text goes to a temporary file
// beside it, is flushed to the disk, and then renamed over the save, so a crash or a full disk
// leaves either the old save or the new one. The save being replaced is kept as a backup.
// A save that does not hold a record is never overwritten: it is moved aside under a dated name
// and the backup takes its place when the backup is sound. A save that cannot be read (no
// permission, an I/O error) is not damaged: it is left alone and nothing is written over it.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace dravo {

class SaveFile {
public:
    // Whether a text (without its byte-order mark) holds a save record.
    using Validator = std::function<bool(std::string_view)>;

    // Nothing the game writes comes near this; anything larger is no save.
    static constexpr size_t kMaxBytes = size_t{64} << 20;

    // The system calls the save goes through; tests swap them to inject failures.
    struct Io {
        int (*open)(const char* path, int flags, mode_t mode);
        ssize_t (*read)(int fd, void* buffer, size_t count);
        ssize_t (*write)(int fd, const void* buffer, size_t count);
        int (*fsync)(int fd);
        int (*close)(int fd);
        int (*rename)(const char* from, const char* to);
        int (*link)(const char* from, const char* to);
    };
    static Io& Ops();
    static const Io& SystemOps();

    enum class ReadStatus {
        Ok,
        Missing,     // nothing at the path
        NotAFile,    // a folder, a FIFO, a device, or more than kMaxBytes: no save
        Unreadable,  // there, but reading it failed; errno says why
    };

    struct Loaded {
        std::string text;         // without its byte-order mark; empty: a first start
        bool unreadable = false;  // the save is there but could not be read: write nothing this run
    };

    // A symbolic link at path is followed: the save is written through it to its target.
    explicit SaveFile(std::string path);

    const std::string& Path() const { return m_Path; }
    std::string BackupPath() const { return m_Path + ".bak"; }
    std::string TempPath() const { return m_Path + ".tmp"; }

    // The text of the save. Empty when there is no save (or no sound one and no sound backup): a
    // first start. A leftover temporary file is discarded. readOnly: another game holds the
    // folder, so nothing on disk is changed (no discard, no move aside, no restore written back).
    Loaded Read(const Validator& holdsRecord, bool readOnly = false);
    std::string Load(const Validator& holdsRecord) { return Read(holdsRecord).text; }

    // Replaces the save with text, written as UTF-8 with a byte-order mark. False (and logged)
    // when it could not be written; the save on disk is then the one before.
    bool Write(std::string_view text);

    // The two halves of Write: the flushed temporary file, then the backup and the rename.
    bool WriteTemp(std::string_view text);
    bool Commit();

    // The bytes of a regular file of at most kMaxBytes. Opening never waits (a FIFO) and never
    // reads without end (a link to a device).
    static ReadStatus ReadFile(const std::string& path, std::string& out);
    // The bytes of a file; false when it cannot be read.
    static bool ReadAll(const std::string& path, std::string& out) {
        return ReadFile(path, out) == ReadStatus::Ok;
    }

private:
    bool KeepBackup();
    std::string MoveAside(const std::string& path, const std::string& label);

    std::string m_Path;
};

// An advisory lock on the data folder, held while the game runs: a second game on the same folder
// finds it taken. The system drops it with the process, so a killed game leaves nothing stale.
class SaveFolderLock {
public:
    enum class State { Held, HeldElsewhere, Unavailable };

    SaveFolderLock() = default;
    ~SaveFolderLock() { Release(); }
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    // Makes the folder when missing, then tries to take it without waiting.
    State Take(const std::string& folder);
    void Release();
    bool Held() const { return m_Fd >= 0; }

private:
    int m_Fd = -1;
};

}  // namespace dravo
