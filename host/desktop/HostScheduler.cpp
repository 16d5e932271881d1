/*
 * Holds messages back until enough frame time has passed, then hands them to
 * engine::Host::SendMessage. SendLater queues a message and makes sure Pump is hooked to the
 * world's late frame; Pump advances the clock in g_State and sends what has come due. The clock
 * moves only through Pump.
 */
#include "host/desktop/HostScheduler.h"

#include <vector>

#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace host {
namespace {

struct Pending {
    double due;
    std::string object, method, text;
};

struct SchedulerState {
    std::vector<Pending> pending;
    double now = 0.0;
    int hook = 0;
};
SchedulerState g_State;

void Pump(float dt) {
    g_State.now += dt;
    // Sent in the order they were scheduled, once due.
    std::vector<Pending> due;
    std::vector<Pending> rest;
    for (auto& p : g_State.pending) (p.due <= g_State.now ? due : rest).push_back(std::move(p));
    // The queue is put back before anything is sent, so a receiver that calls SendLater adds to
    // the new queue and its message waits for a later Pump.
    g_State.pending = std::move(rest);
    for (auto& p : due) engine::Host::SendMessage(p.object, p.method, p.text);
}

}  // namespace

void HostScheduler::SendLater(double seconds, std::string object, std::string method, std::string text) {
    // Checked on each call, so the hook is added again if the world no longer has it.
    if (!engine::World::Instance().HasLateFrameHook(g_State.hook)) g_State.hook = engine::World::Instance().AddLateFrameHook(&Pump);
    g_State.pending.push_back({g_State.now + seconds, std::move(object), std::move(method), std::move(text)});
}

void HostScheduler::Clear() {
    if (g_State.hook != 0) engine::World::Instance().RemoveLateFrameHook(g_State.hook);
    g_State = SchedulerState{};
}

}  // namespace host
