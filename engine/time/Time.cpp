/*
 * Keeps one shared clock in integer ticks that the frame loop advances and gameplay reads as
 * seconds. BeginFrame feeds both game time and an accumulator, and TakeFixedSteps turns the
 * accumulator into a count of whole steps. Each step then runs between BeginFixedStep and
 * EndFixedStep, where the delta and time read come from the fixed clock.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

double SteadyNow() {
    using namespace std::chrono;
    // Set on the first call, so this source counts from its first reading.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

struct Clock {
    Ticks frame = 0;
    Ticks game = 0;
    Ticks fixed = 0;
    Ticks accumulator = 0;
    int64_t frameCount = 0;
    int64_t frameStartNs = 0;
    bool inFixed = false;
    double (*now)() = &SteadyNow;
};
Clock g_Clock;

}  // namespace

float Time::DeltaTime() {
    return static_cast<float>(TicksToSeconds(g_Clock.inFixed ? kFixedStepTicks : g_Clock.frame));
}
float Time::UnscaledDeltaTime() { return DeltaTime(); }
float Time::FixedDeltaTime() { return static_cast<float>(TicksToSeconds(kFixedStepTicks)); }
float Time::TimeSinceStart() {
    return static_cast<float>(TicksToSeconds(g_Clock.inFixed ? g_Clock.fixed : g_Clock.game));
}
double Time::RealtimeSinceStartup() { return g_Clock.now(); }
int64_t Time::FrameCount() { return g_Clock.frameCount; }
bool Time::InFixedStep() { return g_Clock.inFixed; }

void Time::BeginFrame(Ticks frameTicks) {
    // A 0.5 s hitch (3,000,000 ticks) is cut to 2,000,000, which bounds the fixed steps it can
    // cause; a negative delta becomes 0.
    frameTicks = std::clamp<Ticks>(frameTicks, 0, kMaxFrameTicks);
    g_Clock.frame = frameTicks;
    g_Clock.game += frameTicks;
    g_Clock.accumulator += frameTicks;
    ++g_Clock.frameCount;
    g_Clock.frameStartNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t Time::FrameStartNs() { return g_Clock.frameStartNs; }

int Time::TakeFixedSteps() {
    // The remainder carries over: at 100,000 ticks a frame, the first frame gives 0 steps and the
    // second 200,000 / 120,000 = 1, leaving 80,000.
    int n = static_cast<int>(g_Clock.accumulator / kFixedStepTicks);
    g_Clock.accumulator -= static_cast<Ticks>(n) * kFixedStepTicks;
    return n;
}

void Time::BeginFixedStep() {
    // Advanced before the step's code runs, so the first step reads 0.02 s, not 0.
    g_Clock.fixed += kFixedStepTicks;
    g_Clock.inFixed = true;
}
void Time::EndFixedStep() { g_Clock.inFixed = false; }

void Time::Reset() {
    // The realtime source is configuration, not elapsed state, so it survives the reset.
    auto now = g_Clock.now;
    g_Clock = Clock{};
    g_Clock.now = now;
}

Ticks Time::FrameTicks() { return g_Clock.frame; }
Ticks Time::GameTicks() { return g_Clock.game; }
Ticks Time::FixedTicks() { return g_Clock.fixed; }

void Time::SetRealtimeSource(double (*now)()) { g_Clock.now = now ? now : &SteadyNow; }

}  // namespace engine
