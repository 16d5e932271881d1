#pragma once
// Game time. Kept in integer ticks (6 MHz, so 1/60 s, 1/30 s and the 0.02 s step are exact)
// and read as float seconds.
#include <cstdint>

namespace engine {

using Ticks = int64_t;
constexpr Ticks kTicksPerSecond = 6'000'000;
constexpr Ticks kFixedStepTicks = kTicksPerSecond / 50;     // 0.02 s
constexpr Ticks kMaxFrameTicks = kTicksPerSecond / 3;       // catch-up clamp: at most 1/3 s per frame

constexpr Ticks SecondsToTicks(double seconds) { return static_cast<Ticks>(seconds * kTicksPerSecond + 0.5); }
constexpr double TicksToSeconds(Ticks t) { return static_cast<double>(t) / kTicksPerSecond; }

class Time {
public:
    // Inside FixedUpdate this is the fixed step, as gameplay code expects.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float TimeSinceStart();       // game time at the start of this frame
    static double RealtimeSinceStartup();
    static int64_t FrameCount();
    // When this frame began on the steady clock, in nanoseconds (the clock MonotonicNs reads): the
    // instant the frame's time stands for, as its delta runs from one frame's start to the next.
    static int64_t FrameStartNs();
    static bool InFixedStep();

    // Driven by the world's loop.
    static void BeginFrame(Ticks frameTicks);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
    static Ticks FrameTicks();
    static Ticks GameTicks();
    static Ticks FixedTicks();  // time reached by the fixed steps
    // How many fixed steps are due for this frame; consumes them from the accumulator.
    static int TakeFixedSteps();

    static void SetRealtimeSource(double (*now)());
};

}  // namespace engine
