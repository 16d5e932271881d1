// Loading through the real game: start-up to the end of the loading screen, and a level load of the
// longest demo song (score, decode, theme, scene, actor, road, props, then the designed one-second
// wait), in one process over the desktop host and the headless backend. Figures are game seconds
// (what the headless clock saw at 60 frames a second) and wall milliseconds of the loads' own work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Boot.h"
#include "app/Options.h"
#include "core/events/EventManager.h"
#include "engine/log/Log.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double GameSeconds() { return engine::TicksToSeconds(engine::Time::GameTicks()); }

// The demo song whose score runs longest.
int LongestSong() {
    int best = 0, bestEnd = -1;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(DRAVO_GENERATED_DIR) + "/catalog/scores")) {
        std::ifstream in(entry.path());
        nlohmann::json score = nlohmann::json::parse(in, nullptr, false);
        if (!score.is_array() || score.empty()) continue;
        int end = score.back().value("st", 0);
        if (end > bestEnd) {
            bestEnd = end;
            best = std::stoi(entry.path().stem().string());
        }
    }
    return best;
}

void BM_StartUpAndLevelLoad(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        std::string data = (std::filesystem::temp_directory_path() / ("dravo_bench_load_" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(data);
        app::Options opt;
        opt.dataDir = data;
        opt.seed = 7;
        app::BootGame(opt, {DRAVO_GENERATED_DIR, DRAVO_ASSET_DIR});
        auto platform = engine::CreateHeadlessPlatform();
        engine::PlatformOptions po;
        platform->Init(po);
        engine::SetCurrentPlatform(platform.get());
        engine::MainLoop loop(*platform);

        auto wall0 = Clock::now();
        dravo::MainSceneObjects scene = dravo::BuildMainScene();
        while (!scene.root->StartedUp() && GameSeconds() < 30) loop.Step();
        double startupGame = GameSeconds();
        double startupWallMs = std::chrono::duration<double, std::milli>(Clock::now() - wall0).count();

        // Leave the guide's first song and load the longest one as a song list would.
        bool loaded = false;
        auto sub = dravo::EventManager::OnLoadingFinishNotity.Subscribe(
            engine::Action<>::FromLambda([&loaded] { loaded = true; }));
        for (int i = 0; i < 300; ++i) loop.Step();  // the guide's song settles on its ready screen
        loaded = false;
        double load0 = GameSeconds();
        auto wall1 = Clock::now();
        dravo::EventManager::OnChangeLevel.BroadCastEvent(LongestSong());
        while (!loaded && GameSeconds() - load0 < 30) loop.Step();
        double loadGame = GameSeconds() - load0;
        double loadWallMs = std::chrono::duration<double, std::milli>(Clock::now() - wall1).count();
        sub->Release();

        state.counters["startup_game_s"] = startupGame;
        state.counters["startup_wall_ms"] = startupWallMs;
        state.counters["level_load_game_s"] = loadGame;
        state.counters["level_load_wall_ms"] = loadWallMs;
        // Headless frames do not wait for the clock, so the wall time is the load's own work: score
        // parse, decode (the loop spins while the decoder thread works), theme, scene, actor, road
        // and props, plus the designed wait's frames, which cost next to nothing here.
        state.counters["level_load_frames"] = loadGame * 60.0;

        engine::World::Instance().ApplicationQuit();
        app::ShutdownGame();
        engine::SetCurrentPlatform(nullptr);
        platform->Shutdown();
        std::filesystem::remove_all(data);
    }
}
BENCHMARK(BM_StartUpAndLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
