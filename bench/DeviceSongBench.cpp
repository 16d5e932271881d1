// Importing a device song: decoding a 5-minute MP3 alone, and decoding it then building its
// score (beat detection and records). The import should cost little more than the decode.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/NetworkManager.h"
#include "core/Singleton.h"
#include "engine/log/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/World.h"

namespace {

// A 5-minute stereo MP3 with a kick every half second over a quiet pad, written once.
const std::string& SongFile() {
    static std::string path;
    if (!path.empty()) return path;
    path = (std::filesystem::temp_directory_path() / ("dravo_bench_song_" + std::to_string(getpid()) + ".mp3")).string();
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return path;
    const int seconds = 300;
    std::vector<float> block(44100 * 2);
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < 44100; ++i) {
            double t = s + i / 44100.0;
            double beat = std::fmod(t, 0.5);
            double kick = beat < 0.08 ? std::sin(2 * M_PI * 60 * beat) * std::exp(-beat * 40) * 0.8 : 0.0;
            double pad = 0.05 * std::sin(2 * M_PI * 220 * t);
            block[i * 2] = block[i * 2 + 1] = static_cast<float>(kick + pad);
        }
        sf_writef_float(f, block.data(), 44100);
    }
    sf_close(f);
    return path;
}

void BM_DecodeOnly(benchmark::State& state) {
    const std::string& file = SongFile();
    for (auto _ : state) {
        auto clip = engine::DecodeAudioFile(file, "song");
        benchmark::DoNotOptimize(clip);
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeAndScore(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string& file = SongFile();
    dravo::NetworkManager* net = dravo::NetworkManager::Instance();
    size_t beats = 0;
    for (auto _ : state) {
        auto clip = engine::DecodeAudioFile(file, "song");
        auto found = net->DetectBeats(*clip);
        beats = found.size();
        net->SaveBeatsToJson(found);
    }
    state.counters["beats"] = static_cast<double>(beats);
    engine::World::Instance().Reset();
    dravo::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_DecodeAndScore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
