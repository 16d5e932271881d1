/*
 * Composes the one-line report of platform, data folder and sound that main logs at start, and
 * writes the window's last size and full-screen state to the settings after a windowed run.
 */
#include "app/WindowSettings.h"

#include <cstdio>

#include "core/AppPaths.h"
#include "data/DravoSettings.h"
#include "engine/audio/AudioDevice.h"
#include "engine/platform/Platform.h"

namespace app {

std::string StartupLine(engine::IPlatform& platform, bool headless) {
    engine::IAudioDevice& audio = platform.Audio();
    std::string line = std::string("Dravo ") + DRAVO_VERSION + ", " + platform.Name() + (headless ? "" : " window") +
                       ", data " + dravo::AppPaths::DataFolder() + ", audio ";
    if (!audio.IsOpen()) return line + "none (no sound device; the run follows the frame clock)";
    if (!audio.HasClock())
        return line + audio.DriverName() + " (plays on the frame clock; the run follows it)";
    // Holds just the two figures; the driver name and latency source are joined as strings, so
    // their length is not bound by it. A latency of 0.0232 s prints as 23.2 ms.
    char figures[96];
    std::snprintf(figures, sizeof figures, " %d Hz, latency %.1f ms (", audio.SampleRate(),
                  audio.OutputLatencySeconds() * 1000.0);
    line += audio.DriverName();
    return line + figures + audio.LatencySource() + ")";
}

void RememberWindow(engine::IPlatform& platform) {
    int w = 0, h = 0;
    bool full = false;
    // A platform that reports no window state leaves the stored values as they were.
    if (!platform.WindowState(w, h, full)) return;
    dravo::DravoSettings* settings = dravo::DravoSettings::Instance();
    settings->SetWindowSize(w, h);
    settings->SetFullScreen(full);
    settings->Save();
}

}  // namespace app
