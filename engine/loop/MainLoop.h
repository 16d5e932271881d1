#pragma once
// The main loop: poll, one world frame, present; until the window closes, the game asks
// to quit, or the frame limit is reached.
#include <cstdint>

namespace engine {

class IPlatform;

class MainLoop {
public:
    explicit MainLoop(IPlatform& platform);
    // maxFrames < 0 runs until quit. Returns the number of frames run.
    int64_t Run(int64_t maxFrames = -1);
    // One iteration; false once the loop should stop.
    bool Step();

private:
    IPlatform& m_Platform;
};

}  // namespace engine
