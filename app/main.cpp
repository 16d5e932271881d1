// Chooses the backend, boots the main scene and runs the loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/Boot.h"
#include "app/Options.h"
#include "app/GameSession.h"
#include "app/Paths.h"
#include "app/ServiceQuery.h"
#include "app/WindowSettings.h"
#include "core/AppPaths.h"
#include "core/Tools.h"
#include "data/DravoSettings.h"
#include "data/PlayerDataMgr.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"

namespace {

// A variable that is set but empty counts as no display, the same as an unset one.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

// Goes through options, script, boot, settings for this start and the print-only modes, then
// platform, audio, session and teardown. Status 2 means an unusable script or clashing options, 1
// a backend that cannot start or a screenshot that cannot be saved; otherwise the status comes
// from ParseOptions, the print mode or the session.
int main(int argc, char** argv) {
    app::Options opt;
    if (auto code = app::ParseOptions(argc, argv, opt)) return *code;

    // A script is read whole before anything starts: a bad line stops it with nothing played.
    std::optional<app::ScriptPlan> script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script, std::ios::binary);
        if (!in) {
            std::cerr << opt.script << ": cannot read the script\n";
            return 2;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        script.emplace();
        script->file = opt.script;
        if (auto error = app::ParseUiScript(text, script->steps)) {
            std::cerr << opt.script << ":" << error->line << ": " << error->message << "\n";
            return 2;
        }
    }

    app::BootGame(opt, {app::FindGeneratedDir(), ""});
    dravo::PlayerDataMgr::s_StartLang = opt.lang;
    engine::Log::SetVerbose(opt.verbose);
    engine::Log::OpenFile(dravo::AppPaths::DataFolder() + "/dravo.log");
    dravo::DravoSettings* settings = dravo::DravoSettings::Instance();
    if (opt.audioOffsetMs) settings->SetAudioOffsetForThisStart(opt.audioOffsetMs);
    if (!opt.beatDetector.empty())
        dravo::DravoSettings::Instance()->SetBeatDetectorForThisStart(dravo::ParseBeatDetectorKind(opt.beatDetector));

    if (!opt.printDeviceScore.empty()) {
        // Console logging goes off first so that log lines do not mix with the printed score.
        engine::Log::SetConsoleEnabled(false);
        int code = app::PrintDeviceScore(opt.printDeviceScore);
        app::ShutdownGame();
        return code;
    }

    if (opt.listSongs || opt.printScore) {
        engine::Log::SetConsoleEnabled(false);
        // An empty optional asks for the song list, so the list wins when both options are given.
        int code = app::PrintServedText(opt.listSongs ? std::nullopt : opt.printScore);
        app::ShutdownGame();
        return code;
    }


    // Without a display the window backend still renders offscreen for screenshots and scripts;
    // a plain start falls back to a short headless run.
    bool screenshot = !opt.screenshot.empty();
    if (screenshot && opt.headless) {
        std::cerr << "--screenshot needs the window backend; drop --headless\n";
        return 2;
    }
    bool pictures = screenshot || script;
    // With no display, a plain start becomes headless, while a screenshot or script keeps the
    // window backend. An explicit --headless still applies to a script.
    bool headless = opt.headless || (!pictures && !HasDisplay());
    // The no-display demo is a headless run too: it repeats bit for bit like one.
    if (headless && !opt.seed) dravo::Tools::SetSeed(0);
    // A screenshot renders offscreen even where a display exists; a script does so only without
    // one.
    bool offscreen = screenshot || (script && !HasDisplay());
    // Set before Init, when SDL picks its drivers. The last argument 0 keeps a value the user has
    // already exported.
    if (pictures && !HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!HasDisplay()) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A negative count means none was chosen; an explicit 0 is kept.
    if (screenshot && opt.frames < 0) opt.frames = 60;

    engine::PlatformOptions po;
    po.fps = opt.fps;
    po.offscreen = offscreen;
    po.aspectWidth = 9;  // the portrait layout, whatever the window's shape
    po.aspectHeight = 16;
    // The remembered size and full-screen choice apply to a visible window only, so offscreen
    // pictures do not depend on them.
    if (!headless && !offscreen) {
        if (auto size = settings->WindowSize()) std::tie(po.width, po.height) = *size;
        po.fullScreen = settings->FullScreen();
    }
    std::unique_ptr<engine::IPlatform> platform =
        headless ? engine::CreateHeadlessPlatform() : engine::CreateSdlPlatform();
    if (!platform->Init(po)) {
        engine::Log::Error(std::string("cannot start the ") + platform->Name() + " backend");
        return 1;
    }
    engine::SetCurrentPlatform(platform.get());
    engine::IAudioDevice& audio = platform->Audio();
    // A device that fails to open does not end the start: the mixer stays unconnected and the
    // start-up line reports no sound.
    if (audio.Open(44100, 2)) {
        engine::AudioMixer::Instance().Connect(audio);
    }
    engine::Log::Console(app::StartupLine(*platform, headless));

    app::SessionOutcome outcome = app::RunGameSession(opt, *platform, headless, script ? &*script : nullptr);
    int rc = outcome.exitCode;
    if (!outcome.message.empty()) std::cerr << outcome.message << std::endl;
    // Taken after the session but before the platform shuts down. A failed save replaces the
    // session's own status with 1.
    if (screenshot && !platform->SaveScreenshot(opt.screenshot)) rc = 1;
    if (headless && !outcome.summary.empty()) {
        std::cout << outcome.summary << std::endl;
        if (!opt.summary.empty()) std::ofstream(opt.summary) << outcome.summary << '\n';
    }
    // Must come before Shutdown, while the platform can still report its window.
    if (!headless && !offscreen) app::RememberWindow(*platform);
    app::ShutdownGame();
    // The global pointer does not own the platform, so it is cleared before the platform goes.
    engine::SetCurrentPlatform(nullptr);
    platform->Shutdown();
    return rc;
}
