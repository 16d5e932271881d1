#include "app/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace app {
namespace fs = std::filesystem;

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path().string();
    return exe.parent_path().string();
}

static std::string FirstExisting(std::initializer_list<fs::path> candidates) {
    std::error_code ec;
    for (const fs::path& p : candidates)
        if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec).string();
    return candidates.begin()->string();
}

std::string FindAssetsDir() {
    fs::path dir = ExecutableDir();
    return FirstExisting({dir / "assets", dir / ".." / "share" / "dravo" / "assets"});
}

std::string FindGeneratedDir() {
    fs::path dir = ExecutableDir();
    return FirstExisting({dir / "generated", dir / ".." / "share" / "dravo"});
}

std::string DataDir(const std::string& fromCommandLine) {
    if (!fromCommandLine.empty()) return fs::absolute(fromCommandLine).string();
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "dravo").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home ? home : ".") / ".local" / "share" / "dravo").string();
}

}  // namespace app
