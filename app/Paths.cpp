/*
 * Looks for the generated content near the running binary and takes the first candidate that is a
 * directory.
 */
#include "app/Paths.h"

#include <filesystem>

namespace app {
namespace fs = std::filesystem;

std::string FindGeneratedDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An unreadable link leaves the current directory as the starting point.
    fs::path dir = ec ? fs::current_path() : exe.parent_path();
    for (const fs::path& p : {dir / "generated", dir / ".." / "share" / "dravo"})
        if (fs::is_directory(p, ec)) return fs::weakly_canonical(p, ec).string();
    // With neither present, the first choice is returned although it does not exist.
    return (dir / "generated").string();
}

}  // namespace app
