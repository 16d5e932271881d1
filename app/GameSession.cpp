#include "app/GameSession.h"

#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "content/NetworkManager.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/DravoSettings.h"
#include "data/LocalMusicDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/input/Input.h"
#include "engine/loop/MainLoop.h"
#include "engine/media/FileNames.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/AutoPlayer.h"
#include "game/MainScene.h"
#include "game/GameRoot.h"
#include "game/RunRecorder.h"
#include "screens/CalibrationPanel.h"
#include "ui/UIManager.h"

namespace app {

namespace {

dravo::AudioFile DeviceFile(const std::string& file) {
    namespace fs = std::filesystem;
    dravo::AudioFile f;
    fs::path p = fs::absolute(file);
    f.id = 1;
    // The name is shown and written into the summary: text. The path keeps the bytes that open it.
    f.name = engine::ValidUtf8(p.filename().string());
    f.path = p.string();
    return f;
}

// Why the level load ended as failed, or nothing.
const std::string* LoadFailure() {
    dravo::NetworkManager* net = dravo::NetworkManager::Instance();
    return net && !net->LoadFailure().empty() ? &net->LoadFailure() : nullptr;
}

// The recorder's line with the failed load as its result: nothing was played.
std::string LoadFailedSummary(const std::string& recorded, const std::string& why) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(recorded, nullptr, false);
    if (j.is_discarded() || !j.is_object()) j = nlohmann::ordered_json::object();
    j["result"] = "load_failed";
    j["error"] = engine::ValidUtf8(why);
    return j.dump();
}

// Long enough for the longest song with its loading screens; an autoplay run that has not
// ended by then is reported as exited.
constexpr int64_t kAutoplaySafetySeconds = 20 * 60;

// --calibrate: the calibration opens over the first screen once the game has started up and that
// screen is up (opened before it, the first screen would come up over the calibration).
class CalibrationOpener : public engine::Component {
protected:
    void Update() override {
        dravo::GameRoot* root = dravo::GameRoot::Instance();
        dravo::UIManager* ui = dravo::UIManager::Instance();
        if (m_Done || !root || !root->StartedUp() || !ui) return;
        using dravo::UIConst;
        const bool firstScreen = ui->IsOpenByName(UIConst::PlayingPanel) || ui->IsOpenByName(UIConst::UIMainPanel);
        if (!firstScreen || ui->IsOpenByName(UIConst::LoadingPanel) || ui->IsOpenByName(UIConst::MusicLoadPanel)) return;
        m_Done = true;
        ui->OpenPanelByName(dravo::CalibrationPanel::kName);
    }

private:
    bool m_Done = false;
};

// The desktop's pause key: Escape (or a controller's Start or B) pauses a playing run, through
// the same event as the in-game pause button.
class DesktopPauseKey : public engine::Component {
protected:
    void Update() override {
        dravo::GameRoot* root = dravo::GameRoot::Instance();
        if (root && root->BeginGame() && engine::Input::GetKeyDown(engine::Key::Escape))
            dravo::EventManager::OnPauseGame.BroadCastEvent();
    }
};

}  // namespace

void SessionEnder::Update() {
    using R = dravo::RunRecorder::Result;
    if (recorder && !recorder->began && LoadFailure()) {
        engine::World::Instance().RequestQuit();
        return;
    }
    if (!recorder || recorder->result == R::Running) return;
    if (recorder->result != R::Settled) {
        engine::World::Instance().RequestQuit();
        return;
    }
    engine::Ticks now = engine::Time::GameTicks();
    if (m_SettledAt < 0) m_SettledAt = now;
    if (now - m_SettledAt >= engine::kTicksPerSecond) engine::World::Instance().RequestQuit();
}

SessionOutcome RunGameSession(const Options& opt, engine::IPlatform& platform, bool headless, const ScriptPlan* script) {
    SessionOutcome out;
    dravo::BuildMainScene();
    // The game root turns vertical sync off as it wakes; the player may want it on.
    if (!headless && dravo::DravoSettings::Instance()->VSync()) platform.SetVSync(true);

    bool drive = script ? opt.autoplay
                        : opt.autoplay || opt.song || !opt.deviceSong.empty() || (headless && !opt.headless);
    dravo::RunRecorder* recorder = nullptr;
    if (drive) {
        engine::GameObject* obj = engine::GameObject::Create("AutoPlayer");
        auto* player = obj->AddComponent<dravo::AutoPlayer>();
        player->SongId = opt.song;
        if (!opt.deviceSong.empty()) player->DeviceSong = DeviceFile(opt.deviceSong);
        player->Steer = !opt.noSteer;
        player->SteerOnly = script != nullptr;
        recorder = obj->AddComponent<dravo::RunRecorder>();
        recorder->fps = headless ? opt.fps : platform.TargetFrameRate();
        if (!script) obj->AddComponent<SessionEnder>()->recorder = recorder;
    }
    if (!headless) engine::GameObject::Create("DesktopPauseKey")->AddComponent<DesktopPauseKey>();
    if (opt.calibrate) engine::GameObject::Create("CalibrationOpener")->AddComponent<CalibrationOpener>();
    UiScriptRunner* runner = nullptr;
    if (script) {
        runner = engine::GameObject::Create("UiScript")->AddComponent<UiScriptRunner>();
        runner->Load(script->steps, script->file, &platform, headless);
    }

    int64_t frames = opt.frames;
    if (frames < 0 && drive && headless && !script) frames = kAutoplaySafetySeconds * opt.fps;
    engine::MainLoop loop(platform);
    int64_t ran = loop.Run(frames);

    if (runner) {
        const UiScriptResult& r = runner->Result();
        if (r.finished) {
            out.exitCode = r.exitCode;
            out.message = r.message;
        } else {
            // The window was closed or the frame limit reached with steps still to run.
            size_t at = runner->CurrentStep();
            int line = at < script->steps.size() ? script->steps[at].line : 0;
            out.exitCode = 2;
            out.message = script->file + ":" + std::to_string(line) + ": the game stopped before the script ended";
        }
    }

    if (recorder) {
        if (recorder->result == dravo::RunRecorder::Result::Running)
            recorder->result = dravo::RunRecorder::Result::Exited;
        recorder->frames = ran;
        if (recorder->song.empty()) {
            if (!opt.deviceSong.empty()) {
                recorder->song = engine::ValidUtf8(std::filesystem::path(opt.deviceSong).filename().string());
            } else if (const dravo::MusicData* song = dravo::MusicListDataMgr::Instance()->CurPlayingMusicData()) {
                recorder->song = std::to_string(song->id);
            }
        }
        out.summary = recorder->SummaryJson();
        if (const std::string* why = !recorder->began ? LoadFailure() : nullptr) {
            out.summary = LoadFailedSummary(out.summary, *why);
            out.exitCode = 1;
        }
    } else if (headless) {
        char line[256];
        std::snprintf(line, sizeof line, "{\"backend\":\"%s\",\"frames\":%lld,\"seconds\":%.3f,\"ended\":\"%s\"}",
                      platform.Name(), static_cast<long long>(ran), engine::TicksToSeconds(engine::Time::GameTicks()),
                      engine::World::Instance().QuitRequested() ? "quit" : "frames");
        out.summary = line;
    }
    return out;
}

}  // namespace app
