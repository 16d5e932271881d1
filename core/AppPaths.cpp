/*
 * Works out the two root folders on every request: a folder set earlier wins, while an empty one
 * means the default is derived afresh from the environment or the binary's location. Setters trim
 * before storing, so callers can append "/name" to either result.
 */
#include "core/AppPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace dravo {
namespace {

std::string g_DataFolder;
std::string g_AssetsFolder;

// Stops at one character, so "/data//" becomes "/data" but the root "/" survives; empty stays
// empty, which keeps it meaning "use the default".
std::string TrimTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error_code overloads report failure without throwing; the working directory then stands
    // in.
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

}  // namespace

std::string AppPaths::DefaultDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return TrimTrailingSlash(xdg) + "/dravo";  // relative values are ignored, as XDG says
    const char* home = std::getenv("HOME");
    if (home && *home) return TrimTrailingSlash(home) + "/.local/share/dravo";
    return ".local/share/dravo";
}

std::string AppPaths::DefaultAssetsFolder() {
    std::error_code ec;
    std::filesystem::path dir = ExecutableFolder();
    std::filesystem::path beside = dir / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside.lexically_normal().string();
    // Normalising folds the "..": /usr/bin gives /usr/share/dravo/assets.
    std::filesystem::path installed = dir / ".." / "share" / "dravo" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
    return beside.lexically_normal().string();
}

std::string AppPaths::DataFolder() { return g_DataFolder.empty() ? DefaultDataFolder() : g_DataFolder; }
void AppPaths::SetDataFolder(std::string folder) { g_DataFolder = TrimTrailingSlash(std::move(folder)); }

std::string AppPaths::AssetsFolder() { return g_AssetsFolder.empty() ? DefaultAssetsFolder() : g_AssetsFolder; }
void AppPaths::SetAssetsFolder(std::string folder) { g_AssetsFolder = TrimTrailingSlash(std::move(folder)); }

}  // namespace dravo
