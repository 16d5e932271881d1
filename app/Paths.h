#pragma once
// Where the game finds its packaged content and keeps the player's data. Content is found
// relative to the binary, so it runs the same from the build tree or an installed prefix.
#include <string>

namespace app {

std::string ExecutableDir();
// assets/ beside the binary, else ../share/dravo/assets.
std::string FindAssetsDir();
// Content generated at build time (demo catalogue, synthesised sounds): generated/ beside the
// binary, else ../share/dravo.
std::string FindGeneratedDir();
// --data-dir, else $XDG_DATA_HOME/dravo, else ~/.local/share/dravo.
std::string DataDir(const std::string& fromCommandLine);

}  // namespace app
