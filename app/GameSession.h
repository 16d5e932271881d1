#pragma once
// One run of the game on a platform: the main scene, the autoplay driver when asked for, the loop
// until the window closes, the frame limit, or an autoplay run has ended, then the application's
// quit (which saves). Headless it prints the run's summary line.
#include <string>

#include "app/Options.h"
#include "engine/scene/Component.h"
#include "engine/time/Time.h"

namespace engine {
class IPlatform;
}
namespace dravo {
class RunRecorder;
}

namespace app {

// Ends an autoplay session once its run has an outcome: at once after a fail or an exit, a
// second after the settlement screen shows (so the screen is really up when the game quits).
class SessionEnder : public engine::Component {
public:
    dravo::RunRecorder* recorder = nullptr;

protected:
    void Update() override;

private:
    engine::Ticks m_SettledAt = -1;
};

struct SessionOutcome {
    int exitCode = 0;
    std::string summary;  // one JSON line; empty when nothing was recorded
};

SessionOutcome RunGameSession(const Options& options, engine::IPlatform& platform, bool headless);

}  // namespace app
