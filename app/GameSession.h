#pragma once
// One run of the game on a platform: the main scene, the autoplay driver or a UI script when asked
// for, the loop until the window closes, the frame limit, an autoplay run has ended or the script is
// done, then the application's quit (which saves). Headless it prints the run's summary line.
#include <string>

#include <vector>

#include "app/Options.h"
#include "app/UiScript.h"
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
    std::string message;  // why a script failed, one line naming its line
};

// A parsed UI script (--script) and the file it came from.
struct ScriptPlan {
    std::string file;
    std::vector<UiStep> steps;
};

// With a script the session runs it and ends when it ends; --autoplay then only steers the runs it
// starts, and the run's outcome does not end the session.
SessionOutcome RunGameSession(const Options& options, engine::IPlatform& platform, bool headless,
                              const ScriptPlan* script = nullptr);

}  // namespace app
