#pragma once
// Where the game keeps its files: the persistent data folder (save, analytics, downloads) and the
// read-only folder of packaged content. Both can be set (command line, tests); otherwise the data folder
// is $XDG_DATA_HOME/dravo (or ~/.local/share/dravo) and the content folder is the assets/ beside the binary
// (or ../share/dravo/assets for an installed build).
#include <string>

namespace dravo {

class AppPaths {
public:
    static std::string DataFolder();
    static void SetDataFolder(std::string folder);  // empty: back to the default

    static std::string AssetsFolder();
    static void SetAssetsFolder(std::string folder);  // empty: back to the default

    static std::string DefaultDataFolder();
    static std::string DefaultAssetsFolder();
};

}  // namespace dravo
