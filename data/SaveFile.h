#pragma once
// The save on disk. A write never touches the save in place: the text goes to a temporary file
// beside it, is flushed to the disk, and then renamed over the save, so a crash or a full disk
// leaves either the old save or the new one. The save being replaced is kept as a backup.
// A save that does not hold a record is never overwritten: it is moved aside under a dated name
// and the backup takes its place when the backup is sound.
#include <functional>
#include <string>
#include <string_view>

namespace dravo {

class SaveFile {
public:
    // Whether a text (without its byte-order mark) holds a save record.
    using Validator = std::function<bool(std::string_view)>;

    explicit SaveFile(std::string path);

    const std::string& Path() const { return m_Path; }
    std::string BackupPath() const { return m_Path + ".bak"; }
    std::string TempPath() const { return m_Path + ".tmp"; }

    // The text of the save, without its byte-order mark. Empty when there is no save (or no
    // sound one and no sound backup): a first start. A leftover temporary file is discarded.
    std::string Load(const Validator& holdsRecord);

    // Replaces the save with text, written as UTF-8 with a byte-order mark. False (and logged)
    // when it could not be written; the save on disk is then the one before.
    bool Write(std::string_view text);

    // The two halves of Write: the flushed temporary file, then the backup and the rename.
    bool WriteTemp(std::string_view text);
    bool Commit();

    // The bytes of a file; false when it cannot be read.
    static bool ReadAll(const std::string& path, std::string& out);

private:
    bool KeepBackup();
    std::string MoveAside();

    std::string m_Path;
};

}  // namespace dravo
