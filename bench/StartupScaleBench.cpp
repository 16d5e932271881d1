// Start-up against the size of the catalogue: the game binary started headless as a child on a
// catalogue of N songs (the demo songs followed by generated entries whose files are never asked
// for), first on a fresh data folder (the first start makes a record per song) and then on the
// same folder again (the returning start reads the save and reconciles it). Reports the wall
// seconds of each start (150 frames: through the loading screen to the first song or the home
// screen) and the child's peak memory. Figures only: nothing here fails on time.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The demo catalogue grown to count songs. Generated songs cycle through the unlock groups, tags
// and a few hundred singers, so the daily-song and chat-room draws have real work to do.
fs::path MakeCatalogue(int count) {
    fs::path demo = fs::path(DRAVO_BENCH_GENERATED_DIR) / "catalog";
    fs::path dir = fs::temp_directory_path() / ("dravo_startup_scale_" + std::to_string(getpid()) + "_" +
                                                std::to_string(count));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* sub : {"audio", "scores", "covers"})
        if (fs::exists(demo / sub)) fs::copy(demo / sub, dir / sub, fs::copy_options::recursive);
    nlohmann::json songs = nlohmann::json::parse(std::ifstream(demo / "catalog.json"));
    const int demoCount = static_cast<int>(songs.size());
    for (int i = demoCount; i < count; ++i) {
        const int id = 100000 + i;
        songs.push_back({{"id", id},
                         {"level", i + 1},
                         {"name", "Generated " + std::to_string(id)},
                         {"singer", "Singer " + std::to_string(i % 397)},
                         {"unlock_type", (i % 3 == 0) ? 0 : (i % 3 == 1 ? 2 : 4)},
                         {"unlock_num", 0},
                         {"hard", i % 3},
                         {"tag", i % 5 == 0 ? 1 : 0},
                         {"bpm", 120.0},
                         {"speed", 1.0},
                         {"hp", 5},
                         {"cover", 0}});
    }
    std::ofstream(dir / "catalog.json") << songs.dump();
    return dir;
}

struct ChildRun {
    double wallSeconds = 0;
    long peakKb = 0;
    int status = -1;
};

ChildRun RunGame(const fs::path& catalogue, const fs::path& data) {
    std::vector<std::string> args = {DRAVO_BENCH_GAME_BINARY, "--headless", "--fps", "30", "--frames", "150",
                                     "--catalog", catalogue.string(), "--data-dir", data.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKb = usage.ru_maxrss;
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&files);
    return run;
}

void StartupScale(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path catalogue = MakeCatalogue(count);
    const fs::path data = catalogue.string() + "_data";
    ChildRun first, returning;
    for (auto _ : state) {
        fs::remove_all(data);
        first = RunGame(catalogue, data);
        returning = RunGame(catalogue, data);
        state.SetIterationTime(first.wallSeconds);
    }
    state.counters["songs"] = count;
    state.counters["first_start_s"] = first.wallSeconds;
    state.counters["returning_start_s"] = returning.wallSeconds;
    state.counters["peak_MB"] = static_cast<double>(std::max(first.peakKb, returning.peakKb)) / 1024.0;
    state.counters["exit_status"] = std::max(first.status, returning.status);
    std::printf("startup %6d songs: first start %.3f s, returning start %.3f s, peak %.0f MB\n", count,
                first.wallSeconds, returning.wallSeconds, state.counters["peak_MB"].value);
    fs::remove_all(data);
    fs::remove_all(catalogue);
}

}  // namespace

BENCHMARK(StartupScale)->Arg(1000)->Arg(10000)->Arg(50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
