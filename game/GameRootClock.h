#pragma once
// How the run's clock follows the music where a sound device plays it in real time: each frame the
// frame time is added as before, then corrected toward where the listener is in the song. A small
// error is closed a fraction per frame, so the road never jerks; after a stall (the frame time is
// clamped, the music went on) the clock jumps to the music at once. The clock never runs backward:
// when it is ahead (the music restarting behind its buffer after a resume) it waits for the music.
#include <optional>

namespace dravo {

class GameRootClock {
public:
    static constexpr double kSnapSeconds = 0.05;  // errors beyond this are a stall, not drift
    static constexpr double kPullPerFrame = 0.1;  // the share of a small error closed in one frame

    // The run time after a frame of dt seconds. heardSeconds: the song's heard position (played,
    // less the output latency, less the player's offset), or nothing where there is no such clock.
    // waiting: the song was started or moved and the device has not taken its first buffer yet, so
    // nothing of it is heard: the clock stands until it is.
    static float Advance(float timer, float dt, std::optional<double> heardSeconds, bool waiting = false);
};

}  // namespace dravo
