#pragma once
// One run of the game on a platform: the main scene, the autoplay driver when asked for, the loop
// until the window closes, the frame limit, or an autoplay run has ended, then the application's
// quit (which saves). Headless it prints the run's summary line.
#include <string>

#include "app/Options.h"

namespace engine {
class IPlatform;
}

namespace app {

struct SessionOutcome {
    int exitCode = 0;
    std::string summary;  // one JSON line; empty when nothing was recorded
};

SessionOutcome RunGameSession(const Options& options, engine::IPlatform& platform, bool headless);

}  // namespace app
