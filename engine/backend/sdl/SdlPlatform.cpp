// A real window (or an offscreen one where there is no display) with an OpenGL 3.3 core
// context, mouse and touch input as touches, the wheel, the keyboard, game controllers and the
// desktop's text input (input methods included) as engine input, and the audio device. The window
// can take any size: the game keeps its portrait shape in the middle (Letterbox), drawn at the
// display's own resolution; F11 fills the screen.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OutputLatency.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlRumble.h"
#include "engine/backend/sdl/SdlInputMap.h"
#include "engine/backend/sdl/SdlX11Guard.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

class SdlAudioDevice : public IAudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }
    bool Open(int sampleRate, int channels) override {
        if (m_Device) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("audio: ") + SDL_GetError());
            return false;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = sampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = 1024;
        want.callback = &SdlAudioDevice::Callback;
        want.userdata = this;
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m_Device == 0) {
            // No sound card: keep the game's clock and mixing honest on the dummy driver.
            Log::Warning(std::string("audio: cannot open device: ") + SDL_GetError() + "; using the dummy driver");
            SDL_AudioQuit();
            if (SDL_AudioInit("dummy") == 0) m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (m_Device == 0) {
                Log::Warning(std::string("audio: no output: ") + SDL_GetError());
                return false;
            }
        }
        m_Rate = have.freq;
        m_Channels = have.channels;
        // SDL 2 does not pass on the sound server's own latency; the buffer is what we know.
        m_Latency = OutputLatencyFor(DriverName(), have.samples, have.freq, -1.0);
        m_BufferFrames = have.samples;
        SDL_PauseAudioDevice(m_Device, 0);
        return true;
    }
    void Close() override {
        if (m_Device) SDL_CloseAudioDevice(m_Device);
        m_Device = 0;
    }
    bool IsOpen() const override { return m_Device != 0; }
    int SampleRate() const override { return m_Rate; }
    int Channels() const override { return m_Channels; }
    const char* DriverName() const override {
        const char* d = SDL_GetCurrentAudioDriver();
        return d ? d : "none";
    }
    int64_t FramesConsumed() const override { return m_Consumed.load(); }
    bool HasClock() const override { return m_Device != 0 && std::string(DriverName()) != "dummy"; }
    double OutputLatencySeconds() const override { return m_Latency.seconds; }
    int BufferFrames() const override { return m_BufferFrames; }
    std::string LatencySource() const override { return m_Latency.source; }

private:
    static void Callback(void* user, Uint8* stream, int len) {
        auto* self = static_cast<SdlAudioDevice*>(user);
        int frames = len / static_cast<int>(sizeof(float)) / self->m_Channels;
        self->Mix(reinterpret_cast<float*>(stream), frames, self->m_Channels);
        self->m_Consumed += frames;
    }
    SDL_AudioDeviceID m_Device = 0;
    int m_Rate = 44100;
    int m_Channels = 2;
    std::atomic<int64_t> m_Consumed{0};
    OutputLatency m_Latency;
    int m_BufferFrames = 0;
};

class SdlPlatform : public IPlatform {
public:
    ~SdlPlatform() override { Shutdown(); }

    bool Init(const PlatformOptions& options) override {
        m_Options = options;
        m_TargetFps = options.fps;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("SDL_Init: ") + SDL_GetError());
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
        flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        if (options.fullScreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m_WindowedW = std::max(1, options.width);
        m_WindowedH = std::max(1, options.height);
        m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
        if (!m_Window) {
            Log::Error(std::string("SDL_CreateWindow: ") + SDL_GetError());
            return false;
        }
        m_Context = SDL_GL_CreateContext(m_Window);
        if (!m_Context) {
            Log::Error(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
            return false;
        }
        SDL_GL_MakeCurrent(m_Window, m_Context);
        SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
        m_Renderer = std::make_unique<GlRenderer>();
        if (!m_Renderer->Init()) return false;
        m_Last = Clock::now();
        m_Deadline = m_Last;
        // Controllers come and go while the game runs; a missing subsystem only costs them.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("game controllers: ") + SDL_GetError());
        // SDL starts with text input on; it stays off until a text field takes the keyboard, so an
        // input method never swallows the game's keys.
        SDL_StopTextInput();
        m_TextInput = false;
        InstallX11LostWindowGuard();
        Log::Info(std::string("video: ") + SDL_GetCurrentVideoDriver() + ", " + m_Renderer->DeviceRenderer());
        return true;
    }

    void Shutdown() override {
        m_Audio.Close();
        CloseRumbleController();
        for (auto& [id, pad] : m_Pads) SDL_GameControllerClose(pad);
        m_Pads.clear();
        m_Renderer.reset();
        // A window destroyed from outside cannot be destroyed again: SDL would ask the display
        // for it once its own X error handler is back, and that handler ends the process.
        if (X11WindowLost()) {
            m_Context = nullptr;
            m_Window = nullptr;
            return;
        }
        if (m_Context) SDL_GL_DeleteContext(m_Context);
        m_Context = nullptr;
        if (m_Window) SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
        if (SDL_WasInit(0)) SDL_Quit();
    }

    const char* Name() const override { return "sdl"; }

    bool PollEvents() override {
        SyncTextInput();
        SDL_Event e;
        bool keepRunning = true;
        m_Presses.clear();
        const int64_t polledNs = MonotonicNs();
        const Uint32 polledMs = SDL_GetTicks();
        while (SDL_PollEvent(&e)) {
            const bool press = (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_MOUSEBUTTONDOWN ||
                               e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_FINGERDOWN;
            if (press) {
                Uint32 age = polledMs - e.common.timestamp;  // events are stamped in SDL's milliseconds
                m_Presses.push_back(polledNs - static_cast<int64_t>(age < 1000 ? age : 0) * 1'000'000);
            }
            switch (e.type) {
                case SDL_QUIT: keepRunning = false; break;
                case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        Input::PointerDown(kMouseFinger, ToScreen(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) Input::PointerMove(kMouseFinger, ToScreen(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        Input::PointerUp(kMouseFinger, ToScreen(e.button.x, e.button.y));
                    break;
                case SDL_FINGERDOWN: Input::PointerDown(FingerId(e.tfinger), FromNormalized(e.tfinger.x, e.tfinger.y)); break;
                case SDL_FINGERMOTION: Input::PointerMove(FingerId(e.tfinger), FromNormalized(e.tfinger.x, e.tfinger.y)); break;
                case SDL_FINGERUP: Input::PointerUp(FingerId(e.tfinger), FromNormalized(e.tfinger.x, e.tfinger.y)); break;
                case SDL_MOUSEWHEEL: HandleWheel(e.wheel); break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: HandleKey(e.key); break;
                case SDL_TEXTINPUT: Input::TextTyped(e.text.text); break;
                case SDL_TEXTEDITING: Input::TextComposing(e.edit.text, e.edit.start); break;
                case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
                case SDL_CONTROLLERDEVICEREMOVED: ClosePad(e.cdevice.which); break;
                case SDL_CONTROLLERAXISMOTION: HandlePadAxis(e.caxis); break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: HandlePadButton(e.cbutton); break;
                default: break;
            }
        }
        return keepRunning && !X11WindowLost();
    }

    Ticks NextFrameTicks() override {
        auto now = Clock::now();
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - m_Last).count();
        m_Last = now;
        return static_cast<Ticks>(us) * (kTicksPerSecond / 1'000'000);
    }

    void DrawFrame() {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
        ViewRect game = GameRect();
        m_Renderer->BeginFrame(game.w, game.h, m_ClearColor);
        m_Renderer->DrawWorld();
        m_Renderer->EndFrame();
        m_Renderer->Blit(dw, dh, game.x, game.y);
    }

    void Present() override {
        DrawFrame();
        SDL_GL_SwapWindow(m_Window);
        // Without vsync (offscreen, or a driver without it) keep to the target rate.
        if (m_TargetFps > 0 && (m_Options.offscreen || SDL_GL_GetSwapInterval() == 0)) PaceFrame();
    }

    // Frames start on a fixed grid of the target rate, so they are evenly spaced whatever each
    // one costs; a frame that overran starts the grid again from now instead of hurrying to catch
    // up. The sleep ends a little early and the rest is waited out, as sleeps overshoot.
    void PaceFrame() {
        const auto frame = std::chrono::nanoseconds(1'000'000'000 / m_TargetFps);
        m_Deadline += frame;
        auto now = Clock::now();
        if (now > m_Deadline) {
            if (now - m_Deadline > frame / 2) m_Deadline = now;
            return;
        }
        constexpr auto kSpin = std::chrono::microseconds(1500);
        if (m_Deadline - now > kSpin) std::this_thread::sleep_for(m_Deadline - now - kSpin);
        while (Clock::now() < m_Deadline) std::this_thread::yield();
    }

    // The game's rectangle in drawable pixels, origin at the bottom left.
    ViewRect GameRect() const {
        int dw = 1, dh = 1;
        if (m_Window) SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
        return Letterbox(dw, dh, m_Options.aspectWidth, m_Options.aspectHeight);
    }

    int ScreenWidth() const override { return GameRect().w; }
    int ScreenHeight() const override { return GameRect().h; }
    bool WindowState(int& width, int& height, bool& fullScreen) const override {
        if (!m_Window) return false;
        width = m_WindowedW;
        height = m_WindowedH;
        fullScreen = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
        return true;
    }
    void SetTargetFrameRate(int fps) override { m_TargetFps = fps; }
    void SetVSync(bool on) override {
        if (m_Window) SDL_GL_SetSwapInterval(on && !m_Options.offscreen ? 1 : 0);
    }
    int TargetFrameRate() const override { return m_TargetFps; }
    bool Vibrate(int milliseconds) override { return RumbleGameController(milliseconds); }
    IRenderer& Renderer() override { return *m_Renderer; }
    const std::vector<int64_t>& PressTimesNs() const override { return m_Presses; }
    IAudioDevice& Audio() override { return m_Audio; }

    // The back buffer is undefined after a swap, so the current state is drawn again and read
    // before any swap.
    bool SaveScreenshot(const std::string& path) override {
        if (!m_Renderer) return false;
        DrawFrame();
        return m_Renderer->SavePng(path);
    }

    DeviceInfo Device() const override {
        DeviceInfo d;
        d.model = SystemModel();
        d.brand = SystemBrand();
        d.processor = SystemProcessor();
        d.systemMemoryMB = SDL_GetSystemRAM();
        d.cpuCount = SDL_GetCPUCount();
        if (m_Renderer) {
            d.gpuVendor = m_Renderer->DeviceVendor();
            d.gpuRenderer = m_Renderer->DeviceRenderer();
            d.gpuVersion = m_Renderer->DeviceVersion();
        }
        return d;
    }

    void SetClearColor(const Color& c) { m_ClearColor = c; }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kMouseFinger = 0;

    void HandleWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
            case SDL_WINDOWEVENT_MINIMIZED:
                // Not every desktop takes the focus from a minimised window: it is lost all the same.
                SetFocused(false);
                if (onPauseChanged) onPauseChanged(true);
                break;
            case SDL_WINDOWEVENT_RESTORED: if (onPauseChanged) onPauseChanged(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (!(SDL_GetWindowFlags(m_Window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED |
                                                      SDL_WINDOW_MAXIMIZED))) {
                    m_WindowedW = std::max(1, w.data1);
                    m_WindowedH = std::max(1, w.data2);
                }
                break;
            default: break;
        }
    }
    void SetFocused(bool focused) {
        if (focused == m_Focused) return;
        m_Focused = focused;
        if (onFocusChanged) onFocusChanged(focused);
    }

    void ToggleFullScreen() {
        bool full = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
        const int w = m_WindowedW, h = m_WindowedH;
        if (SDL_SetWindowFullscreen(m_Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning(std::string("full screen: ") + SDL_GetError());
        else if (full)  // back to the size it had: not every desktop gives it back by itself
            SDL_SetWindowSize(m_Window, w, h);
    }

    // Game controllers: the left stick or the D-pad steers, A confirms, B goes back, Start pauses.
    void OpenPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Warning(std::string("game controller: ") + SDL_GetError());
            return;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (m_Pads.count(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        m_Pads[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
    }
    void ClosePad(SDL_JoystickID id) {
        auto it = m_Pads.find(id);
        if (it == m_Pads.end()) return;
        SDL_GameControllerClose(it->second);
        m_Pads.erase(it);
        Log::Info("game controller disconnected");
        ReleasePadInput();
        // A player whose controller went cannot play on: the run pauses as when the window loses
        // its focus (and the game is saved); the focus itself is back at once.
        if (m_Focused && onFocusChanged) {
            onFocusChanged(false);
            onFocusChanged(true);
        }
    }
    void ReleasePadInput() {
        m_StickX = 0.0f;
        UpdatePadAxis();
        for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::Escape})
            if (m_PadKeys[static_cast<int>(k)]) PadKey(k, false);
    }
    void PadKey(Key key, bool down) {
        m_PadKeys[static_cast<int>(key)] = down;
        Input::KeyChanged(key, down, false);
    }
    void HandlePadAxis(const SDL_ControllerAxisEvent& a) {
        if (a.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
        m_StickX = PadStick(a.value);
        UpdatePadAxis();
    }
    // The D-pad steers as the arrow keys do; the stick is the axis.
    void UpdatePadAxis() { Input::SetHorizontalAxis(m_StickX); }
    void HandlePadButton(const SDL_ControllerButtonEvent& b) {
        Key key = MapPadButton(b.button);
        if (key != Key::None) PadKey(key, b.type == SDL_CONTROLLERBUTTONDOWN);
    }

    // Starts or stops the desktop's text input as a field takes or leaves the keyboard; input
    // methods show their candidates beside the field.
    void SyncTextInput() {
        bool want = Input::TextInputActive();
        if (want) {
            glm::vec4 r = Input::TextInputRect();
            glm::vec2 topLeft = ToWindow({r.x, r.y + r.w});
            glm::vec2 bottomRight = ToWindow({r.x + r.z, r.y});
            SDL_Rect rect{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                          static_cast<int>(bottomRight.x - topLeft.x), static_cast<int>(bottomRight.y - topLeft.y)};
            if (!m_TextInput || rect.x != m_TextRect.x || rect.y != m_TextRect.y || rect.w != m_TextRect.w ||
                rect.h != m_TextRect.h) {
                SDL_SetTextInputRect(&rect);
                m_TextRect = rect;
            }
        }
        if (want == m_TextInput) return;
        if (want) SDL_StartTextInput();
        else SDL_StopTextInput();
        m_TextInput = want;
    }

    void HandleKey(const SDL_KeyboardEvent& k) {
        bool down = k.type == SDL_KEYDOWN;
        SDL_Keycode sym = k.keysym.sym;
        if (down && Input::TextInputActive()) {
            // Paste: Ctrl+V (Cmd+V on a Mac keyboard) and Shift+Insert.
            bool command = (k.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
            if ((command && sym == SDLK_v) || ((k.keysym.mod & KMOD_SHIFT) && sym == SDLK_INSERT)) {
                if (SDL_HasClipboardText()) {
                    char* text = SDL_GetClipboardText();
                    if (text) Input::TextPasted(text);
                    SDL_free(text);
                }
                return;
            }
        }
        if (down && sym == SDLK_F11 && k.repeat == 0) {
            ToggleFullScreen();
            return;
        }
        Key key = MapSdlKey(sym);
        // A and D steer in the game; in a field they are letters, which arrive as text.
        if (Input::TextInputActive() && (sym == SDLK_a || sym == SDLK_d)) key = Key::None;
        if (key != Key::None) Input::KeyChanged(key, down, k.repeat != 0);
    }

    void HandleWheel(const SDL_MouseWheelEvent& w) {
        if (w.which == SDL_TOUCH_MOUSEID) return;
        float dx = w.preciseX, dy = w.preciseY;
        if (w.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
        }
        // One notch moves a sixteenth of the window; rolling towards oneself (negative y) shows
        // what lies further down.
        float notch = GameRect().h / 16.0f;
        Input::Scroll(ToScreen(w.mouseX, w.mouseY), glm::vec2(dx * notch, -dy * notch));
    }

    // Game pixels (origin at the bottom left of the game's rectangle) to window points (origin at
    // the top left of the window).
    glm::vec2 ToWindow(glm::vec2 p) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(m_Window, &ww, &wh);
        SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
        ViewRect g = GameRect();
        float sx = dw > 0 ? static_cast<float>(ww) / dw : 1.0f;
        float sy = dh > 0 ? static_cast<float>(wh) / dh : 1.0f;
        return {(p.x + g.x) * sx, (dh - (p.y + g.y)) * sy};
    }

    glm::vec2 ToScreen(int x, int y) const {
        // Window points to game pixels, origin at the bottom left of the game's rectangle; the bars
        // lie outside it.
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(m_Window, &ww, &wh);
        SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
        ViewRect g = GameRect();
        float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
        float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
        return {x * sx - g.x, dh - y * sy - g.y};
    }
    glm::vec2 FromNormalized(float x, float y) const {
        int dw = 1, dh = 1;
        SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
        ViewRect g = GameRect();
        return {x * dw - g.x, dh - y * dh - g.y};
    }
    static int FingerId(const SDL_TouchFingerEvent& f) { return 1 + static_cast<int>(f.fingerId & 0xffff); }

    PlatformOptions m_Options;
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    std::unique_ptr<GlRenderer> m_Renderer;
    SdlAudioDevice m_Audio;
    Color m_ClearColor{0.05f, 0.04f, 0.12f, 1.0f};
    bool m_TextInput = false;
    SDL_Rect m_TextRect{0, 0, 0, 0};
    int m_TargetFps = 60;
    Clock::time_point m_Last;
    Clock::time_point m_Deadline;
    int m_WindowedW = 1, m_WindowedH = 1;
    bool m_Focused = true;
    std::map<SDL_JoystickID, SDL_GameController*> m_Pads;
    float m_StickX = 0.0f;
    std::vector<int64_t> m_Presses;
    bool m_PadKeys[static_cast<int>(Key::Count)] = {};
};

}  // namespace

std::unique_ptr<IPlatform> CreateSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace engine
