// The window backend's own window, driven through SDL: resizes to ordinary, squeezed and extreme
// shapes, F11 in and out of full screen, a minimise; what the game draws into after each, and what
// the settings file keeps. Offscreen (the suite's driver) the backend's rectangles are checked;
// under a display (x11, as the suite also runs it under a virtual display) the window's own pixels
// are read back too: the game's rectangle in its colour, the bars black.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/WindowSettings.h"
#include "core/AppPaths.h"
#include "data/DravoSettings.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Letterbox.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/scene/GameObject.h"

namespace {

// Hears what the window tells the world.
class FocusProbe : public engine::Component {
public:
    int focusLost = 0, paused = 0, resumed = 0;
    void OnApplicationFocus(bool focused) override { focusLost += focused ? 0 : 1; }
    void OnApplicationPause(bool p) override { (p ? paused : resumed) += 1; }
};

class SdlWindowTest : public RenderTest {
protected:
    const engine::Color kGame{0.2f, 0.6f, 0.4f, 1.0f};

    void SetUp() override {
        RenderTest::SetUp();
        char pattern[] = "/tmp/dravo-window-XXXXXX";
        m_Folder = mkdtemp(pattern);
        dravo::AppPaths::SetDataFolder(m_Folder);
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        m_Shown = driver && std::string(driver) == "x11";
        platform = engine::CreateSdlPlatform();
        engine::PlatformOptions o;
        o.width = 360;
        o.height = 640;
        o.offscreen = !m_Shown;
        o.vsync = false;
        o.aspectWidth = 9;
        o.aspectHeight = 16;
        if (!platform->Init(o)) {
            platform.reset();
            GTEST_SKIP() << "no window with OpenGL 3.3 here";
        }
        engine::SetCurrentPlatform(platform.get());
        window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);
        loop = std::make_unique<engine::MainLoop>(*platform);
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->GetGameObject()->SetTag("MainCamera");
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(kGame);
        probe = engine::GameObject::Create("Probe")->AddComponent<FocusProbe>();
    }
    void TearDown() override {
        loop.reset();
        engine::World::Instance().Reset();
        engine::SetCurrentPlatform(nullptr);
        if (platform) platform->Shutdown();
        platform.reset();
        dravo::AppPaths::SetDataFolder("");
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
        RenderTest::TearDown();
    }

    // Frames until the window has the wanted size in points (a display answers a resize a little
    // later), at most a second; false when it never does.
    bool Settle(int w, int h) {
        for (int i = 0; i < 60; ++i) {
            loop->Step();
            int cw = 0, ch = 0;
            SDL_GetWindowSize(window, &cw, &ch);
            if (cw == w && ch == h) {
                loop->Step();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return false;
    }
    bool SettleFullScreen(bool full) {
        for (int i = 0; i < 60; ++i) {
            loop->Step();
            int w = 0, h = 0;
            bool isFull = false;
            platform->WindowState(w, h, isFull);
            if (isFull == full) {
                for (int j = 0; j < 5; ++j) loop->Step();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return false;
    }
    void PressF11() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(window);
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = SDL_SCANCODE_F11;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
        }
    }

    // The game's rectangle as the backend has it now, against the letterbox of the drawable; and,
    // in a shown window, the window's pixels: the rectangle in the game's colour up to its edges,
    // black just outside them.
    void ExpectLetterboxed(const std::string& what, bool readWindow = true) {
        SCOPED_TRACE(what);
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        const engine::ViewRect want = engine::Letterbox(dw, dh, 9, 16);
        EXPECT_EQ(platform->ScreenWidth(), want.w);
        EXPECT_EQ(platform->ScreenHeight(), want.h);
        EXPECT_GE(want.w, 1);
        EXPECT_GE(want.h, 1);
        if (!m_Shown || !readWindow) return;
        // Drawn again and left in the back buffer, as a shot does, then read from the window.
        const std::string shot = m_Folder + "/shot.png";
        ASSERT_TRUE(platform->SaveScreenshot(shot));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        auto pixel = [&](int x, int y) {  // from the bottom left, as GL counts
            uint8_t px[4] = {};
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            return engine::Color{px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
        };
        auto isGame = [&](engine::Color c) {
            return std::abs(c.r - kGame.r) < 0.02f && std::abs(c.g - kGame.g) < 0.02f && std::abs(c.b - kGame.b) < 0.02f;
        };
        auto isBar = [](engine::Color c) { return c.r + c.g + c.b < 0.01f; };
        const int cx = want.x + want.w / 2, cy = want.y + want.h / 2;
        EXPECT_TRUE(isGame(pixel(cx, cy))) << "the middle of the game";
        EXPECT_TRUE(isGame(pixel(want.x, cy)) && isGame(pixel(want.x + want.w - 1, cy))) << "its left and right columns";
        EXPECT_TRUE(isGame(pixel(cx, want.y)) && isGame(pixel(cx, want.y + want.h - 1))) << "its bottom and top rows";
        if (want.x > 0) EXPECT_TRUE(isBar(pixel(want.x - 1, cy)) && isBar(pixel(0, cy))) << "the left bar";
        if (want.x + want.w < dw) EXPECT_TRUE(isBar(pixel(want.x + want.w, cy)) && isBar(pixel(dw - 1, cy))) << "the right bar";
        if (want.y > 0) EXPECT_TRUE(isBar(pixel(cx, want.y - 1)) && isBar(pixel(cx, 0))) << "the bottom bar";
        if (want.y + want.h < dh) EXPECT_TRUE(isBar(pixel(cx, want.y + want.h)) && isBar(pixel(cx, dh - 1))) << "the top bar";
        // Even bars: the game sits in the middle to the pixel.
        EXPECT_LE(std::abs((dw - want.w - want.x) - want.x), 1);
        EXPECT_LE(std::abs((dh - want.h - want.y) - want.y), 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    nlohmann::json Stored() {
        dravo::DravoSettings::Instance()->Reload();
        return dravo::DravoSettings::Instance()->Document();
    }

    std::unique_ptr<engine::IPlatform> platform;
    std::unique_ptr<engine::MainLoop> loop;
    SDL_Window* window = nullptr;
    FocusProbe* probe = nullptr;
    std::string m_Folder;
    bool m_Shown = false;
};

}  // namespace

TEST_F(SdlWindowTest, AnyShapeShowsThePortraitGameCentredWithBarsAndTheRunGoesOn) {
    loop->Step();
    ExpectLetterboxed("the game's own shape");
    struct Shape {
        int w, h;
        const char* what;
    };
    const Shape shapes[] = {
        {800, 450, "landscape: bars at the sides"},
        {300, 900, "taller than the game: bars above and below"},
        {1, 1, "squeezed to a pixel"},
        {1900, 90, "a strip"},
        {90, 1500, "a column"},
        {401, 677, "odd sizes: the bars differ by a pixel at most"},
    };
    for (const Shape& s : shapes) {
        SDL_SetWindowSize(window, s.w, s.h);
        ASSERT_TRUE(Settle(s.w, s.h)) << s.what;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop->Step()) << s.what << ": the loop runs on";
        ExpectLetterboxed(s.what);
        int w = 0, h = 0;
        bool full = true;
        ASSERT_TRUE(platform->WindowState(w, h, full));
        EXPECT_EQ(w, s.w) << "the windowed size follows the window";
        EXPECT_EQ(h, s.h);
        EXPECT_FALSE(full);
    }
}

TEST_F(SdlWindowTest, F11GoesFullScreenAndBackAndTheSettingsFileKeepsBoth) {
    SDL_SetWindowSize(window, 640, 480);
    ASSERT_TRUE(Settle(640, 480));
    SDL_SetWindowSize(window, 1, 1);  // a squeeze on the way is not a size to come back to
    ASSERT_TRUE(Settle(1, 1));
    SDL_SetWindowSize(window, 640, 480);
    ASSERT_TRUE(Settle(640, 480));

    PressF11();
    ASSERT_TRUE(SettleFullScreen(true));
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // A virtual display without a window manager leaves a full-screen window at its size while
    // SDL reports the screen's: its pixels are only read back windowed.
    ExpectLetterboxed("full screen", false);
    app::RememberWindow(*platform);
    nlohmann::json stored = Stored();
    EXPECT_EQ(stored.value(dravo::DravoSettings::kFullScreenKey, false), true);
    EXPECT_EQ(stored.value(dravo::DravoSettings::kWindowWidthKey, 0), 640) << "the size to come back to, not the screen's";
    EXPECT_EQ(stored.value(dravo::DravoSettings::kWindowHeightKey, 0), 480);

    PressF11();
    ASSERT_TRUE(SettleFullScreen(false));
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (m_Shown) EXPECT_TRUE(Settle(640, 480)) << "back at its size";
    ExpectLetterboxed("windowed again");
    app::RememberWindow(*platform);
    stored = Stored();
    EXPECT_EQ(stored.value(dravo::DravoSettings::kFullScreenKey, true), false);
    EXPECT_EQ(stored.value(dravo::DravoSettings::kWindowWidthKey, 0), 640);
    ASSERT_TRUE(dravo::DravoSettings::Instance()->WindowSize());
    EXPECT_EQ(*dravo::DravoSettings::Instance()->WindowSize(), std::make_pair(640, 480)) << "what the next start opens";
}

TEST_F(SdlWindowTest, AMinimisedWindowTakesTheFocusAndPausesTheGame) {
    // As the window manager tells it: minimised, then restored.
    for (Uint8 event : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window);
        e.window.event = event;
        SDL_PushEvent(&e);
        loop->Step();
        if (event == SDL_WINDOWEVENT_MINIMIZED) {
            EXPECT_EQ(probe->focusLost, 1) << "lost focus pauses a run and saves";
            EXPECT_EQ(probe->paused, 1);
        }
    }
    EXPECT_EQ(probe->resumed, 1);
    EXPECT_EQ(probe->focusLost, 1) << "once";
}
