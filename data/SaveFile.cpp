#include "data/SaveFile.h"

#include <fcntl.h>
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

bool WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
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
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteFully(fd, head) && WriteFully(fd, body) && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) return false;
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

SaveFile::SaveFile(std::string path) : m_Path(std::move(path)) {}

bool SaveFile::ReadAll(const std::string& path, std::string& out) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

std::string SaveFile::Load(const Validator& holdsRecord) {
    // A temporary file is only ever a write that did not finish; the save beside it is intact.
    if (Exists(TempPath())) {
        engine::Log::Info("Discarded an unfinished save write: " + TempPath());
        ::unlink(TempPath().c_str());
    }
    // A missing save with a backup beside it is a save lost after its backup was made (a restore
    // that could not be written back): the backup is restored rather than starting afresh.
    const bool present = Exists(m_Path);
    if (!present && !Exists(BackupPath())) return {};

    std::string raw;
    bool readable = present && ReadAll(m_Path, raw);
    std::string_view text = WithoutBom(raw);
    if (readable && !raw.empty() && holdsRecord(text)) return std::string(text);

    // An empty file has nothing worth keeping; anything else is kept for the player or a developer.
    if (!present) {
        engine::Log::Error("The save file " + m_Path + " is missing but its backup is there");
    } else if (readable && raw.empty()) {
        ::unlink(m_Path.c_str());
    } else {
        std::string aside = MoveAside();
        if (aside.empty())
            engine::Log::Error("The save file " + m_Path + " holds no save record and could not be moved aside: " +
                               ErrnoText());
        else
            engine::Log::Error("The save file " + m_Path + " holds no save record; kept aside as " + aside);
    }

    std::string backup;
    if (ReadAll(BackupPath(), backup)) {
        std::string_view backupText = WithoutBom(backup);
        if (!backupText.empty() && holdsRecord(backupText)) {
            engine::Log::Error("The save was restored from its backup " + BackupPath());
            std::string restored(backupText);
            if (!WriteTemp(restored) || !Commit())
                engine::Log::Error("The restored save could not be written back; it is used from memory");
            return restored;
        }
    }
    engine::Log::Error("No sound save or backup was found; the game starts afresh");
    return {};
}

std::string SaveFile::MoveAside() {
    std::string base = m_Path + ".corrupt-" + Stamp();
    std::string target = base;
    for (int n = 2; Exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
    if (::rename(m_Path.c_str(), target.c_str()) != 0) return {};
    SyncFolder(m_Path);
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
    std::string backup = BackupPath();
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
    // A second name for the save being replaced: after the rename it is the previous save.
    if (::link(m_Path.c_str(), backup.c_str()) == 0) return true;
    std::string bytes;
    if (!ReadAll(m_Path, bytes)) return false;
    std::string temp = backup + ".tmp";
    if (!WriteSynced(temp, {}, bytes) || ::rename(temp.c_str(), backup.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool SaveFile::Commit() {
    if (!KeepBackup()) engine::Log::Warning("The previous save could not be kept as a backup: " + ErrnoText());
    if (::rename(TempPath().c_str(), m_Path.c_str()) != 0) {
        engine::Log::Error("The save could not replace " + m_Path + ": " + ErrnoText());
        ::unlink(TempPath().c_str());
        return false;
    }
    SyncFolder(m_Path);
    return true;
}

bool SaveFile::Write(std::string_view text) { return WriteTemp(text) && Commit(); }

}  // namespace dravo
