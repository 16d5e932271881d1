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
    char figures[96];
    std::snprintf(figures, sizeof figures, " %d Hz, latency %.1f ms (", audio.SampleRate(),
                  audio.OutputLatencySeconds() * 1000.0);
    line += audio.DriverName();
    line += figures + audio.LatencySource() + ")";
    if (!audio.HasClock()) line += "; the run follows the frame clock";
    return line;
}

void RememberWindow(engine::IPlatform& platform) {
    int w = 0, h = 0;
    bool full = false;
    if (!platform.WindowState(w, h, full)) return;
    dravo::DravoSettings* settings = dravo::DravoSettings::Instance();
    settings->SetWindowSize(w, h);
    settings->SetFullScreen(full);
    settings->Save();
}

}  // namespace app
