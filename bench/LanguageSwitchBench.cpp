// Switching the interface language with the home screen open, as the language list does: every
// visible text takes its new row and font, is shaped again and drawn in the next frame. Measured as
// the wall time of the switch plus that one frame (update, layout, shaping, drawing) in the window
// backend offscreen, over the seventeen languages in turn, with the song list page and with the
// settings page in front; and the memory every language's fonts and glyphs add to a start in English.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "core/GlobalEnum.h"
#include "core/UIConst.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "game/MainScene.h"
#include "screens/UIMainPanel.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

std::string Generated() {
    const char* env = std::getenv("DRAVO_GENERATED_DIR");
    return env && *env ? env : DRAVO_BENCH_GENERATED_DIR;
}

// A returning player's data folder: one song played through by the game binary.
fs::path ReturningDataDir() {
    fs::path dir = fs::temp_directory_path() / ("dravo_bench_lang_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string(DRAVO_BENCH_GAME_BINARY) + " --headless --autoplay --song 1001 --seed 7 --data-dir '" +
                            dir.string() + "' > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return {};
    return dir;
}

// A line of /proc/self/status in MB (VmRSS now, VmHWM the peak so far).
double StatusMB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::strtod(line.c_str() + std::strlen(key) + 1, nullptr) / 1024.0;
    return 0.0;
}

// Starts the peak (VmHWM) again from the memory in use now, so the peak measured is this run's.
void ResetPeakMemory() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
}

// This thread's processor time: the work of the switch without the waits of a shared machine.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Distribution of the switches of one round, in ms, and the language of the slowest.
void PrintRound(const char* label, const std::vector<double>& ms, const std::vector<std::string>& langs) {
    if (ms.empty()) return;
    size_t worst = static_cast<size_t>(std::max_element(ms.begin(), ms.end()) - ms.begin());
    std::printf("  %-26s n=%2zu  min %6.1f  p50 %6.1f  p90 %6.1f  max %6.1f ms (%s)\n", label, ms.size(),
                Percentile(ms, 0.0), Percentile(ms, 0.5), Percentile(ms, 0.9), ms[worst], langs[worst].c_str());
}

int VisibleTexts() {
    int n = 0;
    for (engine::Component* c : engine::World::Instance().LiveComponents())
        if (auto* t = dynamic_cast<engine::Text*>(c); t && t->IsActiveAndEnabled() && !t->GetText().empty()) ++n;
    return n;
}

void BM_SwitchLanguageWithTheHomeScreenOpen(benchmark::State& state) {
    const bool settingsPage = state.range(0) == 1;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    fs::path data = ReturningDataDir();
    if (data.empty()) {
        state.SkipWithError("the game binary could not make a returning data folder");
        return;
    }
    engine::Log::SetConsoleEnabled(false);
    app::Options opt;
    opt.seed = 7;
    opt.dataDir = data.string();
    app::BootGame(opt, {Generated(), DRAVO_BENCH_ASSET_DIR});
    std::unique_ptr<engine::IPlatform> platform = engine::CreateSdlPlatform();
    engine::PlatformOptions po;
    po.offscreen = true;
    po.vsync = false;
    if (!platform->Init(po)) {
        state.SkipWithError("no offscreen window");
        return;
    }
    engine::SetCurrentPlatform(platform.get());
    dravo::BuildMainScene();
    engine::MainLoop loop(*platform);
    dravo::UIManager* mgr = nullptr;
    for (int i = 0; i < 60 * 30; ++i) {
        loop.Step();
        mgr = dravo::UIManager::Instance();
        if (mgr && mgr->IsOpenByName(dravo::UIConst::UIMainPanel)) break;
    }
    if (!mgr || !mgr->IsOpenByName(dravo::UIConst::UIMainPanel)) {
        state.SkipWithError("the home screen did not open");
        return;
    }
    if (settingsPage) mgr->GetPanel<dravo::UIMainPanel>()->OnSetPanelType(dravo::GlobalEnum::MainPanelType::Settings);
    for (int i = 0; i < 30; ++i) loop.Step();  // settled: every page text shaped once
    platform->SetTargetFrameRate(0);          // no waiting out the frame: only the work is timed
    // Frames without a switch, for comparison on a shared machine: what the switch adds is the rest.
    std::vector<double> idle;
    for (int i = 0; i < 17; ++i) {
        auto start = std::chrono::steady_clock::now();
        loop.Step();
        idle.push_back(1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const double englishMB = StatusMB("VmRSS:");
    ResetPeakMemory();

    int next = 0;
    double worst = 0.0, total = 0.0;
    int switches = 0;
    std::vector<double> firstVisits, revisits;
    std::vector<std::string> firstLangs, revisitLangs;
    std::vector<double> firstCpu, revisitCpu;  // the main thread's own share
    std::string firstGlyphs, revisitGlyphs;     // glyphs each switch drew into the atlas
    std::vector<std::string> growth;  // MB in use after each language's first visit
    double lastMB = englishMB;
    for (auto _ : state) {
        const std::string lang = dravo::ToString(static_cast<dravo::GlobalEnum::LangType>(next));
        next = (next + 1) % 17;
        auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        const size_t glyphsBefore = engine::GlyphAtlas::RasterisedTotal();
        dravo::PlayerDataMgr::Instance()->OnChangeLang(lang);
        loop.Step();
        (switches < 17 ? firstCpu : revisitCpu).push_back(ThreadCpuMs() - cpuStart);
        (switches < 17 ? firstGlyphs : revisitGlyphs) += lang + " +" + std::to_string(engine::GlyphAtlas::RasterisedTotal() - glyphsBefore) + " ";
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        total += seconds;
        if (switches < 17) growth.push_back(lang + " +" + std::to_string(static_cast<int>(StatusMB("VmRSS:") - lastMB + 0.5)));
        lastMB = StatusMB("VmRSS:");
        (switches < 17 ? firstVisits : revisits).push_back(1000.0 * seconds);
        (switches < 17 ? firstLangs : revisitLangs).push_back(lang);
        ++switches;
    }
    std::printf("%s, %d visible texts, the switch and its frame:\n", settingsPage ? "settings page" : "song list page",
                VisibleTexts());
    PrintRound("frame without a switch", idle, std::vector<std::string>(idle.size(), "EN"));
    PrintRound("first visit of a language", firstVisits, firstLangs);
    PrintRound("language seen before", revisits, revisitLangs);
    PrintRound("  main thread cpu, first", firstCpu, firstLangs);
    PrintRound("  main thread cpu, again", revisitCpu, revisitLangs);
    std::printf("  glyphs drawn, first visit: %s\n  glyphs drawn, seen before: %s\n", firstGlyphs.c_str(), revisitGlyphs.c_str());
    std::printf("  memory in use grew by (MB):");
    for (const std::string& g : growth) std::printf(" %s", g.c_str());
    std::printf("\n");
    state.counters["visible_texts"] = VisibleTexts();
    state.counters["mean_ms"] = switches ? 1000.0 * total / switches : 0.0;
    state.counters["worst_ms"] = 1000.0 * worst;
    state.counters["budget_ms"] = 50;
    // Every language shown at least once: the peak above the start in English (budget 40 MB).
    state.counters["peak_above_english_MB"] = StatusMB("VmHWM:") - englishMB;
    state.SetLabel(settingsPage ? "settings page" : "song list page");
    app::ShutdownGame();
    engine::SetCurrentPlatform(nullptr);
    platform->Shutdown();
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_SwitchLanguageWithTheHomeScreenOpen)->Arg(0)->Arg(1)->Iterations(34)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
