// A whole demo song played headless by the autoplay driver, the longest of the catalogue.
//  - WholeRun_ChildProcess runs the built game binary as a child, as a player's machine would, and
//    reports how many times faster than real time it plays (game seconds / wall seconds), the share
//    of a 60 fps frame budget one frame costs, and the child's peak memory (ru_maxrss).
//  - WholeRun_InProcess plays the same song inside this process, with every heap allocation counted
//    (a counting global operator new) and the world's object counters read at every frame's start,
//    and reports per frame of the playing phase the allocations and the scene objects and components
//    made or destroyed. Figures only: nothing here fails on time.
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <typeinfo>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Boot.h"
#include "app/GameSession.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/log/Log.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/AutoPlayer.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "game/RunRecorder.h"

namespace fs = std::filesystem;

// ---- counting allocator (this process only) ----

namespace {
// Tally of operator new calls from all threads of this process. Relaxed order is enough because no
// other data is published through it, and readers take differences between two loads.
std::atomic<uint64_t> g_Allocations{0};
// With DRAVO_BENCH_TRACE_ALLOCS=N the stack of every Nth allocation made in a playing frame goes
// to stderr: how to find what still allocates in the steady state.
std::atomic<bool> g_TracePlaying{false};
// 0 means tracing is off. operator new tests this before calling TraceAllocation, so the modulo
// there never divides by zero.
uint64_t g_TraceEvery = 0;
// Set while this thread writes a trace, so that an operator new reached from inside the trace
// cannot start another one and recurse.
thread_local bool t_InTrace = false;

// count is the allocation's number in the whole process, not within the playing frames. With N =
// 1000 and a song that starts playing at allocation 12345, the first stack printed is that of
// number 13000.
void TraceAllocation(uint64_t count) {
    if (!g_TracePlaying.load(std::memory_order_relaxed) || t_InTrace || count % g_TraceEvery != 0) return;
    t_InTrace = true;
    void* frames[24];
    int n = backtrace(frames, 24);
    std::fputs("-- allocation in a playing frame:\n", stderr);
    // This variant writes straight to the descriptor (2 is stderr), whereas backtrace_symbols
    // would return an array from malloc in the middle of an allocation.
    backtrace_symbols_fd(frames, n, 2);
    t_InTrace = false;
}
}  // namespace

// Replaces the global operator for the whole process, so it has to work before main and on any
// thread: it touches just atomics, plain globals and malloc.
void* operator new(std::size_t n) {
    uint64_t count = g_Allocations.fetch_add(1, std::memory_order_relaxed) + 1;
    if (g_TraceEvery) TraceAllocation(count);
    // malloc(0) may return null, so a request for 0 bytes becomes 1 byte and null can only mean
    // failure.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting; adding to the counter here too
// would count an array twice.
void* operator new[](std::size_t n) { return operator new(n); }
// Counted like the throwing form but never traced. Failure is reported as null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// The replaced news take their memory from malloc, so the matching deletes must hand it to free.
// The sized forms ignore the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A variable that is set but empty counts as unset and gives the path compiled in.
std::string GeneratedDir() {
    const char* env = std::getenv("DRAVO_GENERATED_DIR");
    return env && *env ? env : DRAVO_BENCH_GENERATED_DIR;
}

std::string GameBinary() {
    const char* env = std::getenv("DRAVO_BIN");
    return env && *env ? env : DRAVO_BENCH_GAME_BINARY;
}

// Divides the frame count libsndfile reports by the sample rate: 4410000 frames at 44100 Hz are
// 100 s. A file that cannot be opened counts as 0 s.
double AudioSeconds(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return 0.0;
    sf_close(f);
    return info.samplerate > 0 ? static_cast<double>(info.frames) / info.samplerate : 0.0;
}

// The demo song whose music lasts longest (DRAVO_BENCH_SONG picks another).
int LongestSong() {
    if (const char* env = std::getenv("DRAVO_BENCH_SONG")) return std::atoi(env);
    // The search opens the audio of each song in the catalogue, so its result is kept for later
    // calls. The environment variable is looked at before it, on each call.
    static int best = [] {
        int id = 1001;
        // Starts below 0 so that even a song with unreadable audio (0 s) beats the default id,
        // which remains just for an unparsable or empty catalogue. On equal lengths the earlier
        // song stays.
        double longest = -1.0;
        std::ifstream in(fs::path(GeneratedDir()) / "catalog" / "catalog.json");
        // With exceptions off, a missing or malformed file gives a discarded value, which is not
        // an array.
        nlohmann::json cat = nlohmann::json::parse(in, nullptr, false);
        if (!cat.is_array()) return id;
        for (const auto& song : cat) {
            int sid = song.value("id", 0);
            double s = AudioSeconds(fs::path(GeneratedDir()) / "catalog" / "audio" / (std::to_string(sid) + ".ogg"));
            if (s > longest) longest = s, id = sid;
        }
        return id;
    }();
    return best;
}

// The process id keeps benchmarks running at the same time apart; the removal clears what an
// earlier run in this process left under the same tag.
fs::path FreshDataDir(const char* tag) {
    fs::path dir = fs::temp_directory_path() / ("dravo_bench_" + std::string(tag) + "_" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    return dir;
}

// ---- the game binary as a child process ----

struct ChildRun {
    bool ok = false;
    double wallSeconds = 0.0;
    long maxRssKb = 0;
    nlohmann::json summary;
};

// Starts the game, waits for it to exit and reads its summary file. ok stays false unless the
// child was spawned, exited with 0 and left a JSON object.
ChildRun RunChild(int song, int fps) {
    ChildRun r;
    fs::path data = FreshDataDir("child");
    fs::path out = data / "summary.txt";
    std::vector<std::string> args = {GameBinary(), "--headless", "--autoplay", "--song", std::to_string(song),
                                     "--seed", "7", "--fps", std::to_string(fps), "--data-dir", data.string(),
                                     "--summary", out.string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive and unchanged until the spawn.
    // The list has to end in a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Taken before the spawn, so the wall time includes the child's start-up, loading and exit,
    // not just its frames.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and takes argv[0] as a path without searching
    // PATH.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return r;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return r;  // this child's own peak, not all children's
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.maxRssKb = usage.ru_maxrss;
    std::ifstream in(out);
    std::string line;
    // Just the first line is parsed. If the file is missing the line stays empty, the parse is
    // discarded and ok ends up false.
    std::getline(in, line);
    r.summary = nlohmann::json::parse(line, nullptr, false);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r.summary.is_object();
    std::error_code ec;
    fs::remove_all(data, ec);
    return r;
}

void WholeRun_ChildProcess(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const int song = LongestSong();
    double game = 0.0, wall = 0.0, frames = 0.0;
    long rss = 0;
    for (auto _ : state) {
        ChildRun r = RunChild(song, fps);
        if (!r.ok) {
            state.SkipWithError(("the game binary did not finish a run: " + GameBinary()).c_str());
            return;
        }
        // Frames become game time through the fps asked for: 9000 frames at 60 fps are 150 s.
        // Played in 5 s of wall time, that is 30 times real time.
        double f = r.summary.value("frames", 0);
        frames += f;
        game += f / fps;
        wall += r.wallSeconds;
        rss = std::max(rss, r.maxRssKb);
        state.SetIterationTime(r.wallSeconds);
    }
    state.SetLabel("song " + std::to_string(song));
    state.counters["realtime_x"] = wall > 0 ? game / wall : 0.0;
    // The budget is that of a 60 fps frame even when the run is at 30 fps. 9000 frames in 5 s cost
    // 0.556 ms each, 3.3 % of 16.7 ms.
    state.counters["frame_budget_pct"] = frames > 0 ? 100.0 * (wall / frames) / (1.0 / 60.0) : 0.0;
    state.counters["game_s"] = game / state.iterations();
    // Linux gives ru_maxrss in kilobytes. The figure is the highest peak among the iterations, not
    // their mean.
    state.counters["peak_rss_MB"] = rss / 1024.0;
}
BENCHMARK(WholeRun_ChildProcess)->Arg(60)->Arg(30)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- the same run in this process, counted frame by frame ----

struct FrameCounts {
    uint64_t frames = 0, allocations = 0, objectsCreated = 0, objectsDestroyed = 0, componentsCreated = 0,
             componentsDestroyed = 0, worstAllocations = 0, framesWithout = 0;
};

struct InProcessRun {
    bool ok = false;
    double wallSeconds = 0.0;
    int64_t frames = 0;
    FrameCounts playing;  // frames while a song is being played
    std::string summary;
};

InProcessRun RunInProcess(int song, int fps) {
    InProcessRun run;
    // Text that is not a number parses as 0, which leaves tracing off.
    if (const char* trace = std::getenv("DRAVO_BENCH_TRACE_ALLOCS")) g_TraceEvery = std::strtoull(trace, nullptr, 10);
    fs::path data = FreshDataDir("inproc");
    engine::Log::SetConsoleEnabled(false);
    app::Options opt;
    opt.seed = 7;
    opt.dataDir = data.string();
    opt.musicDir = (data / "music").string();
    app::BootGame(opt, {GeneratedDir(), DRAVO_BENCH_ASSET_DIR});

    std::unique_ptr<engine::IPlatform> platform = engine::CreateHeadlessPlatform();
    engine::PlatformOptions po;
    po.fps = fps;
    if (!platform->Init(po)) return run;
    engine::SetCurrentPlatform(platform.get());
    engine::IAudioDevice& audio = platform->Audio();
    if (audio.Open(44100, 2)) {
        engine::AudioMixer::Instance().Connect(audio);
    }

    dravo::BuildMainScene();
    engine::GameObject* obj = engine::GameObject::Create("AutoPlayer");
    obj->AddComponent<dravo::AutoPlayer>()->SongId = song;
    auto* recorder = obj->AddComponent<dravo::RunRecorder>();
    recorder->fps = fps;
    obj->AddComponent<app::SessionEnder>()->recorder = recorder;

    // Sampled at each frame's start: the difference to the last sample is what the last frame did.
    engine::World& world = engine::World::Instance();
    // The first sample is taken before the loop with playing false, so the allocations of booting
    // and building the scene never enter the figures.
    struct Sample {
        uint64_t allocations;
        engine::World::Counters counters;
        bool playing;
    } last{g_Allocations.load(), world.Stats(), false};
    // The song must have begun and the recorder must still be running and not ended, which keeps
    // loading and the time after the result out.
    auto playingNow = [recorder] {
        dravo::GameRoot* root = dravo::GameRoot::Instance();
        return root && root->BeginGame() && recorder->result == dravo::RunRecorder::Result::Running && !recorder->ended;
    };
    FrameCounts& p = run.playing;
    // The hook holds references to locals of this function, so the loop has to finish before they
    // go out of scope. If playing reads no, yes, yes, yes, no over five samples, two frames are
    // counted.
    world.AddInputHook([&](float) {
        Sample now{g_Allocations.load(), world.Stats(), playingNow()};
        // A frame counts as playing when the song played through it, start to end.
        if (last.playing && now.playing) {
            uint64_t a = now.allocations - last.allocations;
            ++p.frames;
            p.allocations += a;
            p.worstAllocations = std::max(p.worstAllocations, a);
            if (a == 0) ++p.framesWithout;
            p.objectsCreated += now.counters.objectsCreated - last.counters.objectsCreated;
            p.objectsDestroyed += now.counters.objectsDestroyed - last.counters.objectsDestroyed;
            uint64_t made = now.counters.componentsCreated - last.counters.componentsCreated;
            p.componentsCreated += made;
            if (g_TraceEvery && made) {  // name what was made: the newest components are the last registered
                const auto& live = world.LiveComponents();
                // Components made in the frame may already be gone, so made can exceed the live
                // count; the min keeps the unsigned subtraction from wrapping. With 40 live and 3
                // made, it names indices 37 to 39.
                for (size_t i = live.size() - std::min<size_t>(made, live.size()); i < live.size(); ++i)
                    std::fprintf(stderr, "-- component made in a playing frame: %s on %s\n", typeid(*live[i]).name(),
                                 live[i]->Name().c_str());
            }
            p.componentsDestroyed += now.counters.componentsDestroyed - last.counters.componentsDestroyed;
        }
        // Updated outside the test, on non-playing frames too, so that a difference spans exactly
        // one frame.
        last = now;
        g_TracePlaying = now.playing;
    });

    // Starts after booting and building the scene, so this wall time leaves out start-up, which
    // the child's includes.
    auto start = std::chrono::steady_clock::now();
    engine::MainLoop loop(*platform);
    // Limits the run to 20 minutes of game time, 72000 frames at 60 fps, so a song that never
    // settles still ends.
    run.frames = loop.Run(20 * 60 * fps);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The recorder is a component in the scene, so its summary and result are taken before the
    // game is shut down.
    recorder->frames = run.frames;
    run.summary = recorder->SummaryJson();
    run.ok = recorder->result == dravo::RunRecorder::Result::Settled;

    // Turned off first, so that allocations made during shutdown are not traced as playing ones.
    g_TracePlaying = false;
    app::ShutdownGame();
    platform->Shutdown();
    engine::SetCurrentPlatform(nullptr);
    std::error_code ec;
    fs::remove_all(data, ec);
    return run;
}

void WholeRun_InProcess(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    const int song = LongestSong();
    InProcessRun r;
    for (auto _ : state) {
        r = RunInProcess(song, fps);
        if (!r.ok) {
            state.SkipWithError(("the run did not settle: " + r.summary).c_str());
            return;
        }
        state.SetIterationTime(r.wallSeconds);
    }
    const FrameCounts& p = r.playing;
    // With no playing frames the sums are all 0, and dividing by 1 reports 0 instead of NaN.
    double pf = p.frames ? static_cast<double>(p.frames) : 1.0;
    state.SetLabel("song " + std::to_string(song) + ", " + std::to_string(p.frames) + " playing frames");
    state.counters["realtime_x"] = r.wallSeconds > 0 ? (static_cast<double>(r.frames) / fps) / r.wallSeconds : 0.0;
    state.counters["allocs_per_frame"] = p.allocations / pf;
    state.counters["alloc_free_frames_pct"] = 100.0 * p.framesWithout / pf;
    state.counters["worst_frame_allocs"] = static_cast<double>(p.worstAllocations);
    state.counters["objs_made_per_frame"] = p.objectsCreated / pf;
    state.counters["objs_freed_per_frame"] = p.objectsDestroyed / pf;
    state.counters["comps_made_per_frame"] = p.componentsCreated / pf;
    state.counters["comps_freed_per_frame"] = p.componentsDestroyed / pf;
}
BENCHMARK(WholeRun_InProcess)->Arg(60)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
