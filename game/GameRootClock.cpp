#include "game/GameRootClock.h"

#include <algorithm>

namespace dravo {

float GameRootClock::Advance(float timer, float dt, std::optional<double> heardSeconds, bool waiting) {
    if (!heardSeconds) return waiting ? timer : timer + dt;  // the frame clock, exactly as without a device
    const double next = timer + dt * m_Rate;
    const double error = *heardSeconds - next;
    if (error > kSnapSeconds) return static_cast<float>(*heardSeconds);
    if (error < -kSnapSeconds) return timer;
    m_Rate = std::clamp(m_Rate + error * kRateLearn, 1.0 - kMaxRateChange, 1.0 + kMaxRateChange);
    return std::max(timer, static_cast<float>(next + error * kPullPerFrame));
}

}  // namespace dravo
