#pragma once
// What every start needs before the scene is built: the random seed, the data folder, the asset
// roots, the component types templates name, real fonts, and the desktop host. Shared by the game
// binary and the benchmarks that run the game in their own process.
#include <string>

#include "app/Options.h"

namespace app {

struct BootPaths {
    std::string generatedDir;  // the demo catalogue and synthesised sounds
    std::string assetsDir;     // empty: beside the binary
};

void BootGame(const Options& options, const BootPaths& paths);
// Empties the world and unregisters the host.
void ShutdownGame();

}  // namespace app
