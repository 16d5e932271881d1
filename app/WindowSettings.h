#pragma once
// What a window start tells and keeps: the start-up line, and the window's size and full-screen
// choice written back to the settings file when the game ends.
#include <string>

namespace engine {
class IPlatform;
}

namespace app {

// "Dravo 1.2.3 · data /path · audio pulseaudio 44100 Hz, latency 23.2 ms (device buffer ...)".
std::string StartupLine(engine::IPlatform& platform, bool headless);
// Stores the window's state in the settings file and saves it (nothing for a headless start).
void RememberWindow(engine::IPlatform& platform);

}  // namespace app
