/*
 * Drives the world one frame at a time and passes the platform's focus and pause changes on to it.
 */
#include "engine/loop/MainLoop.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace engine {

MainLoop::MainLoop(IPlatform& platform) : m_Platform(platform) {
    World& world = World::Instance();
    m_Platform.onFocusChanged = [&world](bool focused) { world.ApplicationFocus(focused); };
    m_Platform.onPauseChanged = [&world](bool paused) { world.ApplicationPause(paused); };
}

bool MainLoop::Step() {
    World& world = World::Instance();
    // Comes before polling, because it drops the events of the last frame; after it, the newly
    // polled ones would be lost.
    Input::BeginFrame();
    if (!m_Platform.PollEvents()) world.RequestQuit();
    if (world.QuitRequested()) return false;
    world.Frame(m_Platform.NextFrameTicks());
    m_Platform.Present();
    return !world.QuitRequested();
}

int64_t MainLoop::Run(int64_t maxFrames) {
    int64_t frames = 0;
    while (maxFrames < 0 || frames < maxFrames) {
        if (!Step()) break;
        ++frames;
    }
    // Runs however the loop ended, by quit or by the frame limit.
    World::Instance().ApplicationQuit();
    return frames;
}

}  // namespace engine
