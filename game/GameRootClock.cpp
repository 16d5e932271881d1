#include "game/GameRootClock.h"

#include <algorithm>

namespace dravo {

float GameRootClock::Advance(float timer, float dt, std::optional<double> heardSeconds, bool waiting,
                             std::optional<double> pace) {
    if (!heardSeconds) return waiting ? timer : timer + dt;  // the frame clock, exactly as without a device
    // A loaded machine wakes a device's thread late by more at one time than another, so its pace
    // wanders by a few per cent within seconds: faster than a rate learned from the error follows.
    if (pace) m_Rate = std::clamp(*pace, 1.0 - kMaxRateChange, 1.0 + kMaxRateChange);
    const double next = timer + dt * m_Rate;
    const double error = *heardSeconds - next;
    if (error > kSnapSeconds) return static_cast<float>(*heardSeconds);
    if (error < -kSnapSeconds) return timer;
    if (!pace) m_Rate = std::clamp(m_Rate + error * kRateLearn, 1.0 - kMaxRateChange, 1.0 + kMaxRateChange);
    return std::max(timer, static_cast<float>(next + error * (pace ? kPullOnPace : kPullPerFrame)));
}

}  // namespace dravo
