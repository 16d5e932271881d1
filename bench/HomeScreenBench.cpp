// The home screen's costs with large catalogues, in the game as it boots: opening the main panel
// over 1,000 songs, a frame of the song list while a finger scrolls it (UI work on top of an idle
// frame, and whether any cell is made while scrolling), and a search over 10,000 songs per keystroke.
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
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDriver.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "screens/MusicListPanel.h"
#include "screens/SearchPanel.h"
#include "screens/UIMainPanel.h"
#include "screens/UIMainPanelCtrl.h"
#include "ui/ListCellTemplate.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Wall milliseconds since `from`, as a fraction. The clock is steady, so a system time change in
// mid-run can't distort a figure.
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// MakeCatalogue indexes this with a literal 20, so the length and that number must change
// together.
const char* kWords[] = {"Neon", "Rain", "Paper", "Lantern", "Quiet", "Hours", "Open", "Road", "Island", "Time",
                        "Pixel", "Quest", "Velvet", "Sky", "Circuit", "Summer", "Echo", "River", "Glass", "Heart"};

// A catalogue folder of `songs` songs (names from a small vocabulary, every third one hot) and a save
// whose guide is done, so the game starts on the home screen.
fs::path MakeCatalogue(int songs) {
    // The process id and the song count keep the folders of parallel runs and of different
    // catalogue sizes apart.
    fs::path root = fs::temp_directory_path() / ("dravo_bench_home_" + std::to_string(getpid()) + "_" + std::to_string(songs));
    fs::remove_all(root);
    fs::create_directories(root / "catalog");
    fs::create_directories(root / "data");
    nlohmann::json rows = nlohmann::json::array();
    // Two words come from the digits of i in base 20 and the number makes the name unique: i = 45
    // gives "Hours Paper 45", sung by "Summer" (315 % 20 = 15), with id 1046 and level 46.
    for (int i = 0; i < songs; ++i)
        rows.push_back({{"id", 1001 + i},
                        {"level", i + 1},
                        {"name", std::string(kWords[i % 20]) + " " + kWords[(i / 20) % 20] + " " + std::to_string(i)},
                        {"singer", kWords[(i * 7) % 20]},
                        {"hard", i % 3},
                        {"tag", i % 3 == 0 ? 1 : 0},
                        {"hp", 3},
                        {"bpm", 120}});
    // The stream is a temporary, closed at the end of the statement, so the whole file is on disk
    // before the game boots.
    std::ofstream(root / "catalog" / "catalog.json") << rows.dump();
    // The current song, 1500, is the row with i = 499, so a catalogue needs at least 500 songs to
    // contain it.
    std::ofstream(root / "data" / "DravoGame.json")
        << R"({"firstLogin":1,"guide":1,"totalGameCounts":3,"curMusicId":1500,"curActorId":10001,"actorIdArray":[10001],)"
           R"("actorDatas":[{"id":10001,"used":true,"ad_num":0}],"Lang":"EN"})";
    return root;
}

// A booted game for one catalogue size, torn down by its destructor. The loop is built on a
// reference to the platform, so it is declared after it and destroyed first.
struct Game {
    std::unique_ptr<engine::IPlatform> platform;
    std::unique_ptr<engine::MainLoop> loop;
    fs::path root;

    // The initialiser writes the catalogue and the save before the body runs, because BootGame is
    // given their paths.
    explicit Game(int songs) : root(MakeCatalogue(songs)) {
        engine::Log::SetConsoleEnabled(false);
        app::Options opt;
        opt.headless = true;
        opt.seed = 7;
        opt.dataDir = (root / "data").string();
        opt.catalog = (root / "catalog").string();
        app::BootGame(opt, {DRAVO_GENERATED_DIR, DRAVO_ASSET_DIR});
        platform = engine::CreateHeadlessPlatform();
        engine::PlatformOptions po;
        po.fps = 60;
        platform->Init(po);
        engine::SetCurrentPlatform(platform.get());
        dravo::BuildMainScene();
        loop = std::make_unique<engine::MainLoop>(*platform);
        // Waits at most 600 frames for the home screen. A timeout isn't reported here, so callers
        // must check Home() for null.
        for (int i = 0; i < 60 * 10 && !Home(); ++i) loop->Step();
        for (int i = 0; i < 30; ++i) loop->Step();
    }
    // The game shuts down while its platform is still current. The global pointer is then cleared
    // before the platform goes, and the folder is removed last.
    ~Game() {
        app::ShutdownGame();
        engine::SetCurrentPlatform(nullptr);
        platform->Shutdown();
        fs::remove_all(root);
    }
    // Null while there is no UI manager or the panel isn't open, which lets the constructor poll
    // it from the first frame.
    static std::shared_ptr<dravo::UIMainPanel> Home() {
        dravo::UIManager* ui = dravo::UIManager::Instance();
        return ui ? ui->GetOpenPanel<dravo::UIMainPanel>() : nullptr;
    }
    // Mean wall time of n frames.
    double FrameMs(int n) {
        auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) loop->Step();
        return Ms(t0) / n;
    }
};

// Counts live components that are a ListCell or derive from one; the comparison adds 1 or 0.
size_t LiveCells() {
    size_t n = 0;
    for (engine::Component* c : engine::World::Instance().LiveComponents()) n += dynamic_cast<engine::ListCell*>(c) != nullptr;
    return n;
}

void BM_HomeScreenOpenAndScroll(benchmark::State& state) {
    for (auto _ : state) {
        Game game(static_cast<int>(state.range(0)));
        auto home = Game::Home();
        if (!home) {
            state.SkipWithError("the home screen did not open");
            return;
        }
        // Opening again, as after a run: the panel's own work from the open call through its first
        // frame, less an idle frame; the mean of several openings.
        const double frameMs = game.FrameMs(60);
        double openMs = 0;
        constexpr int kOpenings = 10;
        for (int i = 0; i < kOpenings; ++i) {
            home->Close();
            // These frames, and the five after the opening, fall outside the timed span, so
            // closing and settling aren't charged to the opening.
            for (int k = 0; k < 5; ++k) game.loop->Step();
            auto t0 = Clock::now();
            dravo::UIManager::Instance()->OpenPanel<dravo::UIMainPanel>();
            game.loop->Step();
            openMs += Ms(t0) - frameMs;
            for (int k = 0; k < 5; ++k) game.loop->Step();
        }
        openMs /= kOpenings;

        // Taken again after the reopenings, as the baseline subtracted from the scroll frames
        // below.
        const double idleMs = game.FrameMs(120);
        auto* list = dravo::FindCellPart<dravo::MusicListPanel>(home->Ctrl()->MusicListPanel)->MusicListScroller;
        const glm::vec2 centre = engine::UIDriver::ScreenCenter(list->GetGameObject());
        engine::UIDriver driver;
        // Warm up: every kind of cell made once.
        driver.Drag(centre, centre + glm::vec2(0, 900), 30);
        for (int i = 0; i < 120; ++i) game.loop->Step();
        const size_t cellsBefore = LiveCells();
        // Slow drags back and forth, the list moving every frame.
        double scrollMs = 0;
        int frames = 0;
        for (int pass = 0; pass < 6; ++pass) {
            // Even passes go from 750 above the centre to 750 below it and odd passes go back,
            // about 25 units a frame. With three passes each way the finger's travel cancels out.
            const float dy = pass % 2 ? -1500.0f : 1500.0f;
            driver.Drag(centre - glm::vec2(0, dy / 2), centre + glm::vec2(0, dy / 2), 60);
            // FrameMs returns a mean, so it is multiplied back to a sum. Its 60 frames match the
            // length given to Drag; change them together.
            scrollMs += game.FrameMs(60) * 60;
            frames += 60;
        }
        const size_t cellsAfter = LiveCells();
        state.counters["open_ms"] = openMs;
        state.counters["idle_frame_ms"] = idleMs;
        state.counters["scroll_frame_ms"] = scrollMs / frames;
        state.counters["scroll_ui_ms_over_idle"] = scrollMs / frames - idleMs;
        // The counts are unsigned, so a drop in cells is reported as 0 instead of wrapping to a
        // huge number. This is the net change: a cell made while another is destroyed doesn't
        // show.
        state.counters["cells_made_while_scrolling"] = static_cast<double>(cellsAfter > cellsBefore ? cellsAfter - cellsBefore : 0);
        state.counters["rows"] = list->CellCount();
    }
}
// One iteration, since the body boots a whole game. The benchmark's own time includes that boot;
// the counters hold the figures of interest.
BENCHMARK(BM_HomeScreenOpenAndScroll)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SearchPerKeystroke(benchmark::State& state) {
    for (auto _ : state) {
        Game game(static_cast<int>(state.range(0)));
        auto home = Game::Home();
        if (!home) {
            state.SkipWithError("the home screen did not open");
            return;
        }
        // The search page is opened by its event, and one frame runs before the panel is looked up
        // and typed into.
        dravo::EventManager::OnOpenSearchPanel.BroadCastEvent();
        game.loop->Step();
        auto* search = dravo::FindCellPart<dravo::SearchPanel>(home->Ctrl()->SearchPanel);
        const std::string typed = "rain hours 1";
        double worst = 0, total = 0;
        // Passes the growing prefixes "r", "ra", "rai" up to all 12 characters, as an input field
        // would. Names such as "Rain Hours 101" (i = 101) exist in the catalogue.
        for (size_t k = 1; k <= typed.size(); ++k) {
            auto t0 = Clock::now();
            search->OnSearchInput(typed.substr(0, k));
            // Stops the clock before the next frame, so only the input handler is measured, not
            // the drawing of its results.
            const double ms = Ms(t0);
            total += ms;
            worst = std::max(worst, ms);
            game.loop->Step();
        }
        state.counters["keystroke_mean_ms"] = total / static_cast<double>(typed.size());
        state.counters["keystroke_worst_ms"] = worst;
        state.counters["songs"] = static_cast<double>(state.range(0));
    }
}
BENCHMARK(BM_SearchPerKeystroke)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
