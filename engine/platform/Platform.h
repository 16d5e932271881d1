#pragma once
// One interface per platform service; each backend (headless, SDL) implements all of it.
// A call a backend cannot serve logs a warning and returns a harmless default.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time/Time.h"

namespace engine {

class IRenderer;
class IAudioDevice;

struct PlatformOptions {
    int width = 576;    // window size; the game is portrait
    int height = 1024;
    int fps = 60;       // headless frame rate (30 or 60); the window's target rate
    bool vsync = true;
    bool offscreen = false;  // render without showing a window
    bool fullScreen = false;
    // The game's shape: any window shows the largest such rectangle, centred; 0 fills the window.
    int aspectWidth = 0;
    int aspectHeight = 0;
    std::string title = "Dravo";
};

struct DeviceInfo {
    std::string model;
    std::string brand;
    std::string gpuVendor;
    std::string gpuRenderer;
    std::string gpuVersion;
    std::string processor;      // the processor's description
    int64_t systemMemoryMB = 0;
    int64_t gpuMemoryMB = 0;    // 0 where the driver does not tell
    int cpuCount = 1;
};

class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual bool Init(const PlatformOptions& options) = 0;
    virtual void Shutdown() = 0;
    virtual const char* Name() const = 0;

    // Feeds input and window events; false once the user closed the window.
    virtual bool PollEvents() = 0;
    // Length of the frame about to run: fixed headless, measured in a window.
    virtual Ticks NextFrameTicks() = 0;
    // Waits out the rest of the frame where a target rate is set, then shows it.
    virtual void Present() = 0;

    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int TargetFrameRate() const = 0;
    // Waiting for the display's refresh; backends without a display ignore it.
    virtual void SetVSync(bool on) { (void)on; }
    // A short rumble of a connected game controller; false (and nothing felt) where there is none.
    virtual bool Vibrate(int milliseconds) {
        (void)milliseconds;
        return false;
    }

    // The window's size in points (its last size out of full screen) and whether it fills the
    // screen, to be remembered; false for backends without a window.
    virtual bool WindowState(int& width, int& height, bool& fullScreen) const {
        (void)width, (void)height, (void)fullScreen;
        return false;
    }

    // When the presses the last PollEvents delivered happened (keys, mouse and controller buttons;
    // not key repeats), on the audio clock's steady time (MonotonicNs), for timing taps finer than
    // a frame. Empty where the backend cannot tell.
    virtual const std::vector<int64_t>& PressTimesNs() const {
        static const std::vector<int64_t> none;
        return none;
    }

    virtual IRenderer& Renderer() = 0;
    virtual IAudioDevice& Audio() = 0;
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual DeviceInfo Device() const = 0;

    // Application events the backend saw this frame.
    std::function<void(bool)> onFocusChanged;
    std::function<void(bool)> onPauseChanged;
};

std::unique_ptr<IPlatform> CreateHeadlessPlatform();
std::unique_ptr<IPlatform> CreateSdlPlatform();

// The platform the game runs on, for code that asks for screen size or device facts.
IPlatform* CurrentPlatform();
void SetCurrentPlatform(IPlatform* platform);

// System facts shared by the backends.
int64_t SystemMemoryMB();
int CpuCount();
std::string SystemModel();
std::string SystemBrand();
std::string SystemProcessor();

}  // namespace engine
