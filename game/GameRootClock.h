#pragma once
// How the run's clock follows the music where a sound device plays it in real time: each frame the
// frame time is added, scaled by how fast the device plays (a device's clock is never quite the
// machine's, and a busy one falls behind: the pace its buffers show where it is known, else a rate
// learned from the error), then corrected toward where the listener is in the song. A small error
// is closed a fraction per frame, so the road never jerks, and what remains of it teaches the rate
// where no pace is known; after a stall (the frame time is clamped, the music went on) the
// clock jumps to the music at once. The clock never runs backward: when it is ahead (the music
// restarting behind its buffer after a resume) it waits for the music.
#include <optional>

namespace dravo {

class GameRootClock {
public:
    static constexpr double kSnapSeconds = 0.05;  // errors beyond this are a stall, not drift
    static constexpr double kPullPerFrame = 0.1;  // the share of a small error closed in one frame
    // The same where the device's pace is known: the heard position is then read off a line through
    // its buffers, smooth to a fraction of a millisecond, and follows the line's small shifts as
    // the pace changes more closely.
    static constexpr double kPullOnPace = 0.3;
    static constexpr double kRateLearn = 0.05;    // rate change per frame per second of error
    static constexpr double kMaxRateChange = 0.1; // the device plays within 10% of real time

    // The run time after a frame of dt seconds. heardSeconds: the song's heard position (played,
    // less the output latency, less the player's offset), or nothing where there is no such clock:
    // then the frame time is added as it is. waiting: the song was started or moved and the device
    // has not taken its first buffer yet, so nothing of it is heard: the clock stands until it is.
    // pace: song seconds the device plays per second, as its recent buffers show (1 for a device
    // exactly on the machine's clock), or nothing: then the rate is learned from the error.
    float Advance(float timer, float dt, std::optional<double> heardSeconds, bool waiting = false,
                  std::optional<double> pace = std::nullopt);
    double Rate() const { return m_Rate; }

private:
    double m_Rate = 1.0;
};

}  // namespace dravo
