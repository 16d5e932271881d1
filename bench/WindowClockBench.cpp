// The window backend's run clock and frames, in this process, in real time.
//  - WindowClock_Song plays the shortest demo song in an offscreen window with SDL's disk audio
//    driver as the sound device: the driver writes every buffer to a file as it plays it, and a
//    watcher thread notes when the file grows, which gives the song's played position independently
//    of the game. Printed: the largest |GameTimer - played position| over the song (arg 0), or, with
//    a 500 ms stall of the main loop in the middle (arg 1), after the first second that follows it.
//  - WindowPacing plays 20 s of a run at 60 fps offscreen and prints the 50th and 99th percentile and
//    the worst interval between frame starts, and the CPU time of the game's own work per frame (the
//    world's frame: scripts, layout, animation; not the drawing and the swap).
//  - Calibration measures a simulated player who taps 40 ms late with +-15 ms of jitter, read on 60
//    fps frames, over many sessions.
// Figures only: nothing here fails on time.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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
#include "engine/audio/OutputLatency.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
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

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// When the disk driver's file last grew, and to how many frames.
class FileWatcher {
public:
    // framesBase: the mixer's count when the device opened. A device writes silence of its own
    // while it starts (before it is unpaused), so the file runs ahead of the mixer by that much.
    FileWatcher(std::string path, int64_t framesBase, int bufferFrames) : m_Path(std::move(path)), m_Buffer(bufferFrames) {
        m_Thread = std::thread([this, framesBase] {
            off_t last = -1;
            while (!m_Stop) {
                struct stat st{};
                if (stat(m_Path.c_str(), &st) == 0 && st.st_size != last) {
                    int64_t now = engine::MonotonicNs();
                    int64_t mixed = engine::AudioMixer::Instance().FramesMixed() - framesBase;
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    m_Unmixed = st.st_size / kBytesPerFrame - mixed;
                    last = st.st_size;
                    m_Frames = st.st_size / kBytesPerFrame;
                    m_At = now;
                    m_Writes.push_back({now, m_Frames});
                    while (!m_Writes.empty() && now - m_Writes.front().first > kTrendNs) m_Writes.pop_front();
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
    // Frames in the file, the size of the last write, and when it was seen.
    // The played frame count at nowNs from the trend of the last writes (a line through them), in the
    // mixer's count: a device thread woken late writes late, but its file still plays at its rate.
    bool Trend(int64_t nowNs, double& frames) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Writes.size() < 8 || m_Buffer <= 0) return false;
        double n = 0, st = 0, sf = 0, stt = 0, stf = 0;
        const int64_t t0 = m_Writes.front().first;
        for (const auto& [t, f] : m_Writes) {
            double x = (t - t0) * 1e-9, y = static_cast<double>(f);
            n += 1, st += x, sf += y, stt += x * x, stf += x * y;
        }
        double den = n * stt - st * st;
        if (den <= 0) return false;
        double slope = (n * stf - st * sf) / den, at = (sf - slope * st) / n;
        // The last buffer written plays from its writing on: the line runs a buffer behind the file.
        frames = at + slope * ((nowNs - t0) * 1e-9) - m_Buffer - m_Unmixed;
        return true;
    }
    // In the mixer's count (the device's own silence taken off).
    void Latest(int64_t& frames, int64_t& buffer, int64_t& at) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        frames = m_Frames - m_Unmixed;
        buffer = m_Buffer;
        at = m_At;
    }
    static constexpr int kBytesPerFrame = 2 * sizeof(float);

private:
    std::string m_Path;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
    std::mutex m_Mutex;
    int64_t m_Buffer = 0;
    int64_t m_Frames = 0, m_At = 0, m_Unmixed = 0;
    std::deque<std::pair<int64_t, int64_t>> m_Writes;
    static constexpr int64_t kTrendNs = 1'000'000'000;
};

// Compares the run clock with the played position after every frame's update.
class ClockProbe : public engine::Component {
public:
    FileWatcher* watcher = nullptr;
    int64_t framesBase = 0;  // the mixer's count when the device opened
    int deviceRate = 44100;
    bool stall = false;
    double songSeconds = 0.0;

    double maxError = 0.0;      // over the song (no stall) or after the stall's first second
    double maxErrorAll = 0.0;   // every measured frame
    double maxTrendError = 0.0; // against the trend of the device's writes
    std::vector<double> errors;
    double signedSum = 0.0;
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
        if (buffer <= 0) return;
        bufferFrames = buffer;
        const int64_t now = engine::MonotonicNs();
        // The last buffer written began playing when it was written.
        double played = (frames - buffer - m_SongStart) / static_cast<double>(deviceRate) + (now - at) * 1e-9;
        played = std::min(played, (frames - m_SongStart) / static_cast<double>(deviceRate));
        if (played <= 0.05 || played >= source->Clip()->Length() - 0.05) return;  // the song's edges
        double error = std::fabs(root->GameTimer() - played);
        double trendFrames = 0;
        double trendError = watcher->Trend(now, trendFrames)
                                ? std::fabs(root->GameTimer() - (trendFrames - m_SongStart) / deviceRate)
                                : error;
        ++measured;
        maxErrorAll = std::max(maxErrorAll, error);
        if (!stall || (stalledAtSong >= 0 && root->GameTimer() > stalledAtSong + 1.0)) {
            maxError = std::max(maxError, error);
            maxTrendError = std::max(maxTrendError, trendError);
            errors.push_back(error);
            signedSum += root->GameTimer() - played;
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
    double maxError = 0, maxAll = 0, maxTrend = 0, p99 = 0, mean = 0;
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
        maxTrend = probe->maxTrendError;
        std::vector<double> e = probe->errors;
        std::sort(e.begin(), e.end());
        p99 = e.empty() ? 0 : e[std::min(e.size() - 1, static_cast<size_t>(0.99 * e.size()))];
        mean = e.empty() ? 0 : probe->signedSum / e.size();
        maxAll = probe->maxErrorAll;
        measured = probe->measured;
        buffer = probe->bufferFrames;
        bool settled = run.recorder->result == dravo::RunRecorder::Result::Settled;
        EndWindowRun(run);
        fs::remove(raw);
        if (!settled) {
            state.SkipWithError("the run did not settle");
            return;
        }
    }
    state.SetLabel(std::string(stall ? "500 ms stall mid-song, after its first second" : "whole song") + "; song " +
                   std::to_string(song) + "; " + latency);
    state.counters["max_err_ms"] = maxError * 1000.0;
    state.counters["max_err_all_ms"] = maxAll * 1000.0;
    state.counters["p99_err_ms"] = p99 * 1000.0;
    state.counters["mean_signed_err_ms"] = mean * 1000.0;
    state.counters["max_err_vs_trend_ms"] = maxTrend * 1000.0;
    state.counters["frames_measured"] = static_cast<double>(measured);
    state.counters["device_buffer_frames"] = static_cast<double>(buffer);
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
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))]; };
    double cpu = 0;
    for (double w : work) cpu += w;
    state.SetLabel(std::to_string(intervals.size()) + " playing frames at 60 fps offscreen");
    state.counters["p50_ms"] = pct(0.50) * 1000.0;
    state.counters["p99_ms"] = pct(0.99) * 1000.0;
    state.counters["worst_ms"] = sorted.back() * 1000.0;
    state.counters["game_cpu_ms_per_frame"] = cpu / work.size() * 1000.0;
}
BENCHMARK(WindowPacing)->Iterations(1)->Unit(benchmark::kSecond);

void Calibration(benchmark::State& state) {
    using dravo::CalibrationSession;
    const bool stamped = state.range(0) != 0;
    std::vector<int> measured;
    for (auto _ : state) {
        measured.clear();
        for (unsigned seed = 1; seed <= 1000; ++seed) {
            std::mt19937 rng(seed);
            std::uniform_real_distribution<double> jitter(-0.015, 0.015);
            const double frame = 1.0 / 60.0;
            // Where the frames fall against the clicks differs from one session to the next.
            const double phase = std::uniform_real_distribution<double>(0.0, frame)(rng);
            CalibrationSession s;
            for (int i = 0; i < CalibrationSession::kClicks; ++i) {
                double t = CalibrationSession::ClickTime(i) + 0.040 + jitter(rng);
                if (stamped)  // the window's press stamps, in whole milliseconds
                    s.Tap(std::floor(t * 1000.0) / 1000.0 + 0.0005);
                else  // read on the next frame and dated half a frame back, as the screen does
                    s.Tap(std::ceil((t - phase) / frame) * frame + phase - frame / 2);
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
    int within = static_cast<int>(std::count_if(measured.begin(), measured.end(), [](int m) { return std::abs(m - 40) <= 3; }));
    state.SetLabel(std::string("1000 sessions of a player 40 ms late, +-15 ms; taps ") +
                   (stamped ? "stamped by the window (1 ms)" : "read on 60 fps frames"));
    state.counters["mean_ms"] = measured.empty() ? 0 : sum / measured.size();
    state.counters["worst_dev_ms"] = worst;
    state.counters["within_3ms_pct"] = measured.empty() ? 0 : 100.0 * within / measured.size();
}
BENCHMARK(Calibration)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
