#include "game/GameRootClock.h"

#include <algorithm>

namespace dravo {

float GameRootClock::Advance(float timer, float dt, std::optional<double> heardSeconds, bool waiting) {
    const float next = timer + dt;  // the frame clock, exactly as without a device clock
    if (!heardSeconds) return waiting ? timer : next;
    const double error = *heardSeconds - static_cast<double>(next);
    if (error > kSnapSeconds) return static_cast<float>(*heardSeconds);
    if (error < -kSnapSeconds) return timer;
    return std::max(timer, static_cast<float>(next + error * kPullPerFrame));
}

}  // namespace dravo
