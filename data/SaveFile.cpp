#include "data/SaveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Tools.h"
#include "engine/log/Log.h"

namespace dravo {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string ErrnoText() { return std::strerror(errno); }

std::string_view WithoutBom(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    return text;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

int SysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = SaveFile::Ops().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Writes bytes to path (created or truncated) and flushes them to the disk.
bool WriteSynced(const std::string& path, std::string_view head, std::string_view body) {
    const SaveFile::Io& io = SaveFile::Ops();
    int fd = io.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteFully(fd, head) && WriteFully(fd, body) && io.fsync(fd) == 0;
    int saved = errno;
    if (io.close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

// Makes a rename in the folder durable.
void SyncFolder(const std::string& file) {
    std::string folder = std::filesystem::path(file).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a chain of symbolic links ends at (which may not exist yet). The path itself when it
// is no link, when the chain does not end, or when it ends at anything but a regular file: such a
// link is no save, and it is the link that is moved aside, never a device or folder it names.
std::string FollowLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at = path;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        fs::file_status st = fs::symlink_status(at, ec);
        if (ec && st.type() != fs::file_type::not_found) return path;
        if (!fs::is_symlink(st)) {
            if (at == fs::path(path)) return path;
            return fs::is_regular_file(st) || !fs::exists(st) ? at.lexically_normal().string() : path;
        }
        fs::path target = fs::read_symlink(at, ec);
        if (ec) return path;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return path;
}

std::string Stamp() {
    DateTime now = Tools::Now();
    using namespace std::chrono;
    local_days day = floor<days>(now);
    year_month_day ymd{day};
    hh_mm_ss<seconds> hms{duration_cast<seconds>(now - day)};
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return text;
}

}  // namespace

const SaveFile::Io& SaveFile::SystemOps() {
    static const Io ops{&SysOpen, &::read, &::write, &::fsync, &::close, &::rename, &::link};
    return ops;
}

SaveFile::Io& SaveFile::Ops() {
    static Io ops = SystemOps();
    return ops;
}

SaveFile::SaveFile(std::string path) : m_Path(FollowLinks(path)) {}

SaveFile::ReadStatus SaveFile::ReadFile(const std::string& path, std::string& out) {
    out.clear();
    const Io& io = Ops();
    // Non-blocking, so that a FIFO opens at once; it is refused below like any other non-file.
    int fd = io.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        return errno == ELOOP ? ReadStatus::NotAFile : ReadStatus::Unreadable;
    }
    auto fail = [&](ReadStatus status, int error) {
        io.close(fd);
        out.clear();
        errno = error;
        return status;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return fail(ReadStatus::Unreadable, errno);
    if (!S_ISREG(st.st_mode)) return fail(ReadStatus::NotAFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (static_cast<uint64_t>(st.st_size) > kMaxBytes) return fail(ReadStatus::NotAFile, EFBIG);
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = io.read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadStatus::Unreadable, errno);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (out.size() > kMaxBytes) return fail(ReadStatus::NotAFile, EFBIG);
    }
    io.close(fd);
    return ReadStatus::Ok;
}

SaveFile::Loaded SaveFile::Read(const Validator& holdsRecord, bool readOnly) {
    Loaded out;
    // A temporary file is only ever a write that did not finish; the save beside it is intact.
    if (!readOnly && Exists(TempPath())) {
        engine::Log::Info("Discarded an unfinished save write: " + TempPath());
        ::unlink(TempPath().c_str());
    }
    std::string raw;
    const ReadStatus status = ReadFile(m_Path, raw);
    const std::string readError = status == ReadStatus::Ok ? std::string() : ErrnoText();
    std::string_view text = WithoutBom(raw);
    if (status == ReadStatus::Ok && !raw.empty() && holdsRecord(text)) {
        out.text = std::string(text);
        return out;
    }
    // A missing save with a backup beside it is a save lost after its backup was made (a restore
    // that could not be written back): the backup is restored rather than starting afresh.
    if (status == ReadStatus::Missing && !Exists(BackupPath())) return out;

    std::string backup;
    const ReadStatus backupStatus = ReadFile(BackupPath(), backup);
    const std::string backupError = backupStatus == ReadStatus::Ok ? std::string() : ErrnoText();
    std::string_view backupText = WithoutBom(backup);
    const bool backupSound = backupStatus == ReadStatus::Ok && !backupText.empty() && holdsRecord(backupText);

    if (status == ReadStatus::Unreadable) {
        // Not damage: the save may be perfectly good. It stays where it is and nothing is written
        // over it; this run goes on from the backup (or afresh) in memory only.
        out.unreadable = true;
        engine::Log::Error("The save file " + m_Path + " could not be read (" + readError +
                           "); it is left as it is and this game will not be saved");
        if (backupSound) {
            engine::Log::Error("This game goes on from the backup " + BackupPath());
            out.text = std::string(backupText);
        }
        return out;
    }

    // An empty file has nothing worth keeping; anything else is kept for the player or a developer.
    if (status == ReadStatus::Missing) {
        engine::Log::Error("The save file " + m_Path + " is missing but its backup is there");
    } else if (status == ReadStatus::Ok && raw.empty()) {
        if (!readOnly) ::unlink(m_Path.c_str());
    } else {
        std::string why = status == ReadStatus::NotAFile ? " is not a save file (" + readError + ")"
                                                         : " holds no save record";
        if (readOnly) {
            engine::Log::Error("The save file " + m_Path + why);
        } else if (std::string aside = MoveAside(m_Path, "corrupt"); aside.empty()) {
            engine::Log::Error("The save file " + m_Path + why + " and could not be moved aside: " + ErrnoText());
        } else {
            engine::Log::Error("The save file " + m_Path + why + "; kept aside as " + aside);
        }
    }

    if (backupSound) {
        engine::Log::Error("The save was restored from its backup " + BackupPath());
        out.text = std::string(backupText);
        if (readOnly)
            engine::Log::Error("The restored save is used from memory");
        else if (!WriteTemp(out.text) || !Commit())
            engine::Log::Error("The restored save could not be written back; it is used from memory");
        return out;
    }
    if (backupStatus == ReadStatus::Unreadable)
        engine::Log::Error("The backup " + BackupPath() + " could not be read (" + backupError + "); it is kept");
    engine::Log::Error("No sound save or backup was found; the game starts afresh");
    return out;
}

std::string SaveFile::MoveAside(const std::string& path, const std::string& label) {
    std::string base = path + "." + label + "-" + Stamp();
    std::string target = base;
    for (int n = 2; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    if (Ops().rename(path.c_str(), target.c_str()) != 0) return {};
    SyncFolder(path);
    return target;
}

bool SaveFile::WriteTemp(std::string_view text) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::path(m_Path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (!WriteSynced(TempPath(), kBom, text)) {
        engine::Log::Error("The save could not be written to " + TempPath() + ": " + ErrnoText());
        ::unlink(TempPath().c_str());
        return false;
    }
    return true;
}

bool SaveFile::KeepBackup() {
    if (!Exists(m_Path)) return true;
    const std::string backup = BackupPath();
    if (Exists(backup)) {
        // A backup that cannot be read may still hold the player's progress: it is moved aside,
        // never deleted.
        std::string probe;
        if (ReadFile(backup, probe) == ReadStatus::Unreadable) {
            std::string aside = MoveAside(backup, "unreadable");
            if (aside.empty()) return false;
            engine::Log::Warning("The unreadable backup was kept aside as " + aside);
        } else if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
            return false;
        }
    }
    // A second name for the save being replaced: after the rename it is the previous save.
    if (Ops().link(m_Path.c_str(), backup.c_str()) == 0) return true;
    std::string bytes;
    if (!ReadAll(m_Path, bytes)) return false;
    std::string temp = backup + ".tmp";
    if (!WriteSynced(temp, {}, bytes) || Ops().rename(temp.c_str(), backup.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool SaveFile::Commit() {
    if (!KeepBackup()) engine::Log::Warning("The previous save could not be kept as a backup: " + ErrnoText());
    if (Ops().rename(TempPath().c_str(), m_Path.c_str()) != 0) {
        engine::Log::Error("The save could not replace " + m_Path + ": " + ErrnoText());
        ::unlink(TempPath().c_str());
        return false;
    }
    SyncFolder(m_Path);
    return true;
}

bool SaveFile::Write(std::string_view text) { return WriteTemp(text) && Commit(); }

// ---------------------------------------------------------------- the folder lock

SaveFolderLock::State SaveFolderLock::Take(const std::string& folder) {
    Release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return State::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_Fd = fd;
        return State::Held;
    }
    const bool elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return elsewhere ? State::HeldElsewhere : State::Unavailable;
}

void SaveFolderLock::Release() {
    if (m_Fd < 0) return;
    ::close(m_Fd);  // closing the only descriptor drops the lock
    m_Fd = -1;
}

}  // namespace dravo
