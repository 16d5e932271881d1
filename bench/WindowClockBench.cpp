// The window backend's run clock and frames, in this process, in real time.
//  - WindowClock_Song plays the shortest demo song in an offscreen window with SDL's disk audio
//    driver as the sound device: the driver writes every buffer to a file as it plays it, and a
//    watcher thread notes when the file has grown by a whole buffer. The driver wakes unevenly (the
//    writes come a few milliseconds early or late, more so on a busy machine), so the song's played
//    position is read off a line through the recent writes: the pace the file plays at, seen
//    independently of the game. Printed: the largest |GameTimer - played position| at the frames'
//    starts over the song (arg 0), or, with a 500 ms stall of the main loop in the middle (arg 1),
//    after the first second that follows it; their 50th and 99th percentiles; the same against the
//    last write alone (which steps with the driver's unevenness); how far the game's heard position
//    (the clock's input) is from the played one; and the spread of the writes themselves.
//  - WindowPacing plays 20 s of a run at 60 fps offscreen and prints the 50th and 99th percentile and
//    the worst interval between frame starts, and the CPU time of the game's own work per frame (the
//    world's frame: scripts, layout, animation; not the drawing and the swap).
//  - Calibration measures a simulated player who taps 40 ms late with +-15 ms of jitter (uniform,
//    Gaussian, or with a few wild taps), stamped by the window or read on 60 fps frames, over many
//    sessions: the share measured within 3 ms of 40.
// Figures only: nothing here fails on time.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Boot.h"
#include "app/GameSession.h"
#include "audio/MusicAudioMgr.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/BufferTrend.h"
#include "engine/audio/OutputLatency.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/AutoPlayer.h"
#include "game/GameRoot.h"
#include "game/MainScene.h"
#include "game/RunRecorder.h"
#include "screens/CalibrationSession.h"

namespace fs = std::filesystem;

namespace {

std::string GeneratedDir() {
    const char* env = std::getenv("DRAVO_GENERATED_DIR");
    return env && *env ? env : DRAVO_BENCH_GENERATED_DIR;
}

// The demo song whose score ends first (DRAVO_BENCH_SONG picks another).
int ShortestSong() {
    if (const char* env = std::getenv("DRAVO_BENCH_SONG")) return std::atoi(env);
    int id = 1001;
    double shortest = 1e9;
    for (const auto& e : fs::directory_iterator(fs::path(GeneratedDir()) / "catalog" / "scores")) {
        std::ifstream in(e.path());
        nlohmann::json score = nlohmann::json::parse(in, nullptr, false);
        if (!score.is_array() || score.empty()) continue;
        double end = score.back().value("st", 0.0);
        if (end < shortest) shortest = end, id = std::atoi(e.path().stem().c_str());
    }
    return id;
}

// The p-th share of the sorted values (p = 1: the largest); 0 for none.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))];
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// When the disk driver's file last grew, and to how many frames; and the device's steady pace
// through those writes.
class FileWatcher {
public:
    // framesBase: the mixer's count when the device opened. A device writes silence of its own
    // while it starts (before it is unpaused), so the file runs ahead of the mixer by that much.
    FileWatcher(std::string path, int64_t framesBase, int bufferFrames) : m_Path(std::move(path)), m_Buffer(bufferFrames) {
        m_Thread = std::thread([this, framesBase] {
            off_t last = -1;
            int64_t whole = -1;  // the file's frames after the last whole write
            while (!m_Stop) {
                struct stat st{};
                if (stat(m_Path.c_str(), &st) == 0 && st.st_size != last) {
                    last = st.st_size;
                    const int64_t frames = st.st_size / kBytesPerFrame;
                    // The file grows a page at a time while a write is under way: a buffer has
                    // been handed over once the file holds a whole number of them.
                    if (m_Buffer <= 0 || frames % m_Buffer != 0) continue;
                    int64_t now = engine::MonotonicNs();
                    int64_t mixed = engine::AudioMixer::Instance().FramesMixed() - framesBase;
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Unmixed = frames - mixed;
                    // The buffer just written begins playing now: a point of the line at its first frame.
                    if (whole >= 0) {
                        if (m_Trend.Points() > 0) m_Intervals.push_back(now - m_At);
                        m_Trend.Add(now, whole, static_cast<int>(frames - whole));
                        if (auto line = m_Trend.FrameAt(now)) m_Residuals.push_back((whole - *line) / kRate);
                    }
                    whole = frames;
                    m_Frames = frames;
                    m_At = now;
                }
                // Looks again at once: the time a write is seen is the truth's own error.
                std::this_thread::yield();
            }
        });
    }
    ~FileWatcher() {
        m_Stop = true;
        m_Thread.join();
    }
    // The played frame at nowNs by the device's steady pace (a line through its recent writes), in
    // the mixer's count: a device thread woken late writes late, but its file plays at its rate.
    bool Trend(int64_t nowNs, double& frames) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::optional<double> f = m_Trend.FrameAt(nowNs);
        if (!f) return false;
        frames = *f - m_Unmixed;
        return true;
    }
    // In the mixer's count (the device's own silence taken off).
    void Latest(int64_t& frames, int64_t& buffer, int64_t& at) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        frames = m_Frames - m_Unmixed;
        buffer = m_Buffer;
        at = m_At;
    }
    // Seconds between writes, and how far each write fell from the line through the ones before.
    std::vector<double> Intervals() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<double> out;
        for (int64_t ns : m_Intervals) out.push_back(ns * 1e-9);
        return out;
    }
    std::vector<double> Residuals() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Residuals;
    }
    std::optional<double> Pace() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Trend.FramesPerSecond();
    }
    static constexpr int kBytesPerFrame = 2 * sizeof(float);

private:
    std::string m_Path;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::mutex m_Mutex;
    int64_t m_Buffer = 0;
    int64_t m_Frames = 0, m_At = 0, m_Unmixed = 0;
    engine::BufferTrend m_Trend;
    std::vector<int64_t> m_Intervals;
    std::vector<double> m_Residuals;
    static constexpr double kRate = 44100.0;
};

// Compares the run clock with the played position after every frame's update.
class ClockProbe : public engine::Component {
public:
    FileWatcher* watcher = nullptr;
    int64_t framesBase = 0;  // the mixer's count when the device opened
    int deviceRate = 44100;
    bool stall = false;
    double songSeconds = 0.0;

    // Against the device's steady pace (the line through its writes), the sound measure; and
    // against the last write alone, which steps with the driver's uneven writes.
    double maxError = 0.0;       // over the song (no stall) or after the stall's first second
    double maxErrorAll = 0.0;    // every measured frame
    double maxStepError = 0.0;   // against the last write
    std::vector<double> errors;  // signed, GameTimer - played, in the measured span
    std::vector<double> heardErrors;  // signed, the clock's input (the heard position) - played
    int64_t measured = 0;
    int64_t bufferFrames = 0;
    double stalledAtSong = -1.0;

protected:
    void Update() override {
        dravo::GameRoot* root = dravo::GameRoot::Instance();
        if (!stall || stalledAtSong >= 0 || !root || !root->BeginGame()) return;
        if (root->GameTimer() >= songSeconds / 2) {
            stalledAtSong = root->GameTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
    void LateUpdate() override {
        dravo::GameRoot* root = dravo::GameRoot::Instance();
        if (!root || !root->BeginGame()) return;
        engine::AudioSource* source = dravo::MusicAudioMgr::Instance()->RunAudioSource(root->CurrentClipName());
        if (!source || !source->IsPlaying() || !source->Clip()) return;
        if (m_SongStart < 0 && !FindSongStart(*source)) return;
        int64_t frames = 0, buffer = 0, at = 0;
        watcher->Latest(frames, buffer, at);
        // At the frame's start, the instant the run's time of the frame stands for.
        const int64_t now = engine::Time::FrameStartNs();
        double trendFrames = 0;
        if (buffer <= 0 || !watcher->Trend(now, trendFrames)) return;
        bufferFrames = buffer;
        const double played = (trendFrames - m_SongStart) / deviceRate;
        if (played <= 0.05 || played >= source->Clip()->Length() - 0.05) return;  // the song's edges
        // The last buffer written began playing when it was written.
        double stepped = (frames - buffer - m_SongStart) / static_cast<double>(deviceRate) + (now - at) * 1e-9;
        stepped = std::min(stepped, (frames - m_SongStart) / static_cast<double>(deviceRate));
        const double error = root->GameTimer() - played;
        ++measured;
        maxErrorAll = std::max(maxErrorAll, std::fabs(error));
        if (!stall || (stalledAtSong >= 0 && root->GameTimer() > stalledAtSong + 1.0)) {
            maxError = std::max(maxError, std::fabs(error));
            maxStepError = std::max(maxStepError, std::fabs(root->GameTimer() - stepped));
            errors.push_back(error);
            if (std::optional<double> heard = root->HeardSongTime()) heardErrors.push_back(*heard - played);
        }
    }

private:
    // The device frame where the song began: the mixer's count and the song's position read
    // together (no buffer mixed in between).
    bool FindSongStart(engine::AudioSource& source) {
        engine::AudioMixer& mixer = engine::AudioMixer::Instance();
        for (int tries = 0; tries < 100; ++tries) {
            int64_t before = mixer.FramesMixed();
            int64_t position = source.TimeSamples();
            int64_t after = mixer.FramesMixed();
            if (before != after) continue;
            if (position <= 0) return false;
            const double ratio = static_cast<double>(deviceRate) / source.Clip()->SampleRate();
            m_SongStart = before - framesBase - static_cast<int64_t>(std::llround(position * ratio));
            return true;
        }
        return false;
    }
    int64_t m_SongStart = -1;
};

struct WindowRun {
    std::unique_ptr<engine::IPlatform> platform;
    fs::path data;
    dravo::RunRecorder* recorder = nullptr;
    int64_t framesBase = 0;
};

// A fresh data folder, the game booted, an offscreen window at 60 fps, the audio open (the mixer
// connected before the device starts, so that every buffer the driver writes is the mixer's).
bool StartWindowRun(WindowRun& run, const char* name, int song) {
    run.data = fs::temp_directory_path() / ("dravo_bench_" + std::string(name) + "_" + std::to_string(getpid()));
    fs::remove_all(run.data);
    engine::Log::SetConsoleEnabled(false);
    app::Options opt;
    opt.seed = 7;
    opt.dataDir = run.data.string();
    opt.musicDir = (run.data / "music").string();
    app::BootGame(opt, {GeneratedDir(), DRAVO_BENCH_ASSET_DIR});
    run.platform = engine::CreateSdlPlatform();
    engine::PlatformOptions po;
    po.fps = 60;
    po.offscreen = true;
    po.aspectWidth = 9;
    po.aspectHeight = 16;
    if (!run.platform->Init(po)) return false;
    engine::SetCurrentPlatform(run.platform.get());
    engine::IAudioDevice& audio = run.platform->Audio();
    engine::AudioMixer& mixer = engine::AudioMixer::Instance();
    audio.SetMixCallback([&mixer](float* out, int frames, int channels) { mixer.Mix(out, frames, channels, 44100); });
    run.framesBase = mixer.FramesMixed();
    if (!audio.Open(44100, 2) || audio.SampleRate() != 44100) return false;
    dravo::BuildMainScene();
    engine::GameObject* obj = engine::GameObject::Create("AutoPlayer");
    obj->AddComponent<dravo::AutoPlayer>()->SongId = song;
    run.recorder = obj->AddComponent<dravo::RunRecorder>();
    run.recorder->fps = 60;
    obj->AddComponent<app::SessionEnder>()->recorder = run.recorder;
    return true;
}

void EndWindowRun(WindowRun& run) {
    app::ShutdownGame();
    engine::SetCurrentPlatform(nullptr);
    run.platform->Shutdown();
    run.platform.reset();
    std::error_code ec;
    fs::remove_all(run.data, ec);
}

bool RunLoop(engine::IPlatform& platform, int64_t maxFrames, const std::function<void(double, double)>& perFrame = {}) {
    engine::World& world = engine::World::Instance();
    for (int64_t i = 0; i < maxFrames; ++i) {
        double start = engine::MonotonicNs() * 1e-9;
        engine::Input::BeginFrame();
        if (!platform.PollEvents()) world.RequestQuit();
        if (world.QuitRequested()) break;
        double cpu = CpuSeconds();
        world.Frame(platform.NextFrameTicks());
        double work = CpuSeconds() - cpu;
        platform.Present();
        if (perFrame) perFrame(start, work);
        if (world.QuitRequested()) break;
    }
    world.ApplicationQuit();
    return true;
}

void WindowClock_Song(benchmark::State& state) {
    const bool stall = state.range(0) != 0;
    const int song = ShortestSong();
    const std::string raw = (fs::temp_directory_path() / ("dravo_bench_disk_" + std::to_string(getpid()) + ".raw")).string();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    double maxError = 0, maxAll = 0, maxStep = 0, pace = 0;
    std::vector<double> errors, heardErrors, intervals, residuals;
    int64_t measured = 0, buffer = 0;
    std::string latency;
    for (auto _ : state) {
        WindowRun run;
        if (!StartWindowRun(run, "clock", song)) {
            state.SkipWithError("the window or the disk audio device did not open");
            return;
        }
        latency = run.platform->Audio().LatencySource();
        FileWatcher watcher(raw, run.framesBase, run.platform->Audio().BufferFrames());
        auto* probe = engine::GameObject::Create("ClockProbe")->AddComponent<ClockProbe>();
        probe->watcher = &watcher;
        probe->framesBase = run.framesBase;
        probe->stall = stall;
        std::ifstream in(fs::path(GeneratedDir()) / "catalog" / "scores" / (std::to_string(song) + ".json"));
        nlohmann::json score = nlohmann::json::parse(in, nullptr, false);
        probe->songSeconds = score.is_array() && !score.empty() ? score.back().value("st", 0.0) / 1000.0 : 60.0;
        auto start = std::chrono::steady_clock::now();
        RunLoop(*run.platform, 60 * 60 * 5);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        maxError = probe->maxError;
        maxStep = probe->maxStepError;
        maxAll = probe->maxErrorAll;
        errors = probe->errors;
        heardErrors = probe->heardErrors;
        measured = probe->measured;
        buffer = probe->bufferFrames;
        intervals = watcher.Intervals();
        residuals = watcher.Residuals();
        pace = watcher.Pace().value_or(0.0);
        bool settled = run.recorder->result == dravo::RunRecorder::Result::Settled;
        EndWindowRun(run);
        fs::remove(raw);
        if (!settled) {
            state.SkipWithError("the run did not settle");
            return;
        }
    }
    std::vector<double> absErrors;
    double signedSum = 0;
    for (double e : errors) absErrors.push_back(std::fabs(e)), signedSum += e;
    for (double& r : residuals) r = std::fabs(r);
    std::vector<double> absHeard;
    double heardSum = 0;
    for (double e : heardErrors) absHeard.push_back(std::fabs(e)), heardSum += e;
    state.SetLabel(std::string(stall ? "500 ms stall mid-song, after its first second" : "whole song") + "; song " +
                   std::to_string(song) + "; " + latency);
    state.counters["max_err_ms"] = maxError * 1000.0;
    state.counters["p50_err_ms"] = Percentile(absErrors, 0.50) * 1000.0;
    state.counters["p99_err_ms"] = Percentile(absErrors, 0.99) * 1000.0;
    state.counters["mean_signed_err_ms"] = errors.empty() ? 0 : signedSum / errors.size() * 1000.0;
    state.counters["heard_p99_err_ms"] = Percentile(absHeard, 0.99) * 1000.0;
    state.counters["heard_max_err_ms"] = Percentile(absHeard, 1.0) * 1000.0;
    state.counters["heard_mean_signed_err_ms"] = heardErrors.empty() ? 0 : heardSum / heardErrors.size() * 1000.0;
    state.counters["max_err_all_ms"] = maxAll * 1000.0;
    state.counters["max_err_vs_last_write_ms"] = maxStep * 1000.0;
    state.counters["write_gap_p50_ms"] = Percentile(intervals, 0.50) * 1000.0;
    state.counters["write_gap_p99_ms"] = Percentile(intervals, 0.99) * 1000.0;
    state.counters["write_gap_max_ms"] = Percentile(intervals, 1.0) * 1000.0;
    state.counters["write_off_line_p99_ms"] = Percentile(residuals, 0.99) * 1000.0;
    state.counters["write_off_line_max_ms"] = Percentile(residuals, 1.0) * 1000.0;
    state.counters["device_pace_hz"] = pace;
    state.counters["frames_measured"] = static_cast<double>(measured);
    state.counters["device_buffer_frames"] = static_cast<double>(buffer);
    if (const char* dump = std::getenv("DRAVO_BENCH_CLOCK_DUMP")) {
        std::ofstream out(std::string(dump) + (stall ? "_stall" : "_song") + ".txt");
        for (size_t i = 0; i < errors.size(); ++i)
            out << errors[i] * 1000.0 << " " << (i < heardErrors.size() ? heardErrors[i] * 1000.0 : 0.0) << "\n";
    }
}
BENCHMARK(WindowClock_Song)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void WindowPacing(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<double> intervals, work;
    for (auto _ : state) {
        WindowRun run;
        if (!StartWindowRun(run, "pacing", ShortestSong())) {
            state.SkipWithError("the window did not open");
            return;
        }
        double last = -1;
        // Skip the start-up and loading; keep 20 s of frames once the run plays.
        RunLoop(*run.platform, 60 * 90, [&](double start, double cpu) {
            dravo::GameRoot* root = dravo::GameRoot::Instance();
            bool playing = root && root->BeginGame();
            if (playing && last >= 0 && intervals.size() < 60 * 20) {
                intervals.push_back(start - last);
                work.push_back(cpu);
            }
            last = start;
            if (intervals.size() >= 60 * 20) engine::World::Instance().RequestQuit();
        });
        EndWindowRun(run);
    }
    if (intervals.empty()) {
        state.SkipWithError("no playing frames");
        return;
    }
    double cpu = 0;
    for (double w : work) cpu += w;
    state.SetLabel(std::to_string(intervals.size()) + " playing frames at 60 fps offscreen");
    state.counters["p50_ms"] = Percentile(intervals, 0.50) * 1000.0;
    state.counters["p99_ms"] = Percentile(intervals, 0.99) * 1000.0;
    state.counters["worst_ms"] = Percentile(intervals, 1.0) * 1000.0;
    state.counters["game_cpu_ms_per_frame"] = cpu / work.size() * 1000.0;
}
BENCHMARK(WindowPacing)->Iterations(1)->Unit(benchmark::kSecond);

// The player's jitter around 40 ms late: uniform over +-15 ms; Gaussian with +-15 ms holding 95 %
// of taps (sd 7.5 ms) or with sd 15 ms; uniform with three wild taps (a stumble, a tap on the
// off-beat, a tap far behind) among the others.
enum class Jitter { Uniform, Gauss95, GaussSd15, UniformWild };

void Calibration(benchmark::State& state) {
    using dravo::CalibrationSession;
    const auto kind = static_cast<Jitter>(state.range(0));
    const bool stamped = state.range(1) != 0;
    std::vector<int> measured;
    int sessions = 0;
    for (auto _ : state) {
        measured.clear();
        for (unsigned seed = 1; seed <= 2000; ++seed, ++sessions) {
            std::mt19937 rng(seed);
            std::uniform_real_distribution<double> uniform(-0.015, 0.015);
            std::normal_distribution<double> gauss(0.0, kind == Jitter::GaussSd15 ? 0.015 : 0.0075);
            const double frame = 1.0 / 60.0;
            // Where the frames fall against the clicks differs from one session to the next.
            const double phase = std::uniform_real_distribution<double>(0.0, frame)(rng);
            CalibrationSession s;
            auto tap = [&](double t) {
                if (stamped)  // the window's press stamps, in whole milliseconds
                    s.Tap(std::floor(t * 1000.0) / 1000.0 + 0.0005);
                else  // read on the next frame and dated half a frame back, as the screen does
                    s.Tap(std::ceil((t - phase) / frame) * frame + phase - frame / 2);
            };
            for (int i = 0; i < CalibrationSession::kClicks; ++i) {
                const bool gaussian = kind == Jitter::Gauss95 || kind == Jitter::GaussSd15;
                double t = CalibrationSession::ClickTime(i) + 0.040 + (gaussian ? gauss(rng) : uniform(rng));
                if (kind == Jitter::UniformWild && i % 5 == 3)  // clicks 3, 8 and 13
                    t = CalibrationSession::ClickTime(i) + std::array<double, 3>{0.19, -0.12, 0.26}[i / 5];
                tap(t);
            }
            if (auto r = s.Result()) measured.push_back(r->offsetMs);
        }
    }
    double sum = 0;
    int worst = 0;
    for (int m : measured) {
        sum += m;
        worst = std::max(worst, std::abs(m - 40));
    }
    const int within = static_cast<int>(std::count_if(measured.begin(), measured.end(), [](int m) { return std::abs(m - 40) <= 3; }));
    const char* names[] = {"uniform +-15 ms", "Gaussian, 95 % within +-15 ms", "Gaussian, sd 15 ms",
                           "uniform +-15 ms and 3 wild taps"};
    state.SetLabel(std::string("a player 40 ms late, ") + names[static_cast<int>(kind)] + "; taps " +
                   (stamped ? "stamped by the window (1 ms)" : "read on 60 fps frames"));
    state.counters["mean_ms"] = measured.empty() ? 0 : sum / measured.size();
    state.counters["worst_dev_ms"] = worst;
    state.counters["within_3ms_pct"] = sessions ? 100.0 * within / sessions : 0;
    state.counters["measured_pct"] = sessions ? 100.0 * measured.size() / sessions : 0;
}
BENCHMARK(Calibration)
    ->ArgsProduct({{static_cast<int>(Jitter::Uniform), static_cast<int>(Jitter::Gauss95),
                    static_cast<int>(Jitter::GaussSd15), static_cast<int>(Jitter::UniformWild)},
                   {1, 0}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
