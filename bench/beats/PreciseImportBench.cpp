// Importing a device song with the precise beat tracker: decoding a 5-minute MP3 alone, and
// decoding it while the tracker reads the same blocks, then the score built. Run each in its own
// process (bench/beats/import.sh) so that peak_RSS_MB is that case's own peak.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/NetworkManager.h"
#include "core/Singleton.h"
#include "data/DravoSettings.h"
#include "engine/log/Log.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/World.h"

namespace {

// The file in $DRAVO_IMPORT_SONG; when it does not exist, a 5-minute stereo MP3 (kick, snare and
// hats at 128 BPM over a chord) is written there first.
const std::string& ImportSong() {
    static std::string path;
    if (!path.empty()) return path;
    const char* given = std::getenv("DRAVO_IMPORT_SONG");
    path = given ? given : (std::filesystem::temp_directory_path() / "dravo_import_song.mp3").string();
    if (std::filesystem::exists(path)) return path;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return path;
    const double beat = 60.0 / 128.0;
    unsigned noise = 1;
    std::vector<float> block(44100 * 2);
    for (int s = 0; s < 300; ++s) {
        for (int i = 0; i < 44100; ++i) {
            double t = s + i / 44100.0;
            double inBeat = std::fmod(t, beat), inHalf = std::fmod(t, beat / 2);
            int count = static_cast<int>(t / beat) % 4;
            noise = noise * 1103515245u + 12345u;
            double white = ((noise >> 9) & 0xFFFF) / 32768.0 - 1.0;
            double kick = count % 2 == 0 ? 0.7 * std::sin(2 * M_PI * 55 * inBeat) * std::exp(-inBeat * 25) : 0.0;
            double snare = count % 2 == 1 ? 0.4 * white * std::exp(-inBeat * 30) : 0.0;
            double hat = 0.1 * white * std::exp(-inHalf * 120);
            double chord = 0.08 * (std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277 * t) + std::sin(2 * M_PI * 330 * t));
            block[i * 2] = block[i * 2 + 1] = static_cast<float>(kick + snare + hat + chord);
        }
        sf_writef_float(f, block.data(), 44100);
    }
    sf_close(f);
    return path;
}

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Peak memory, and the processor time of all threads an import took (the tracker analyses on a
// worker thread beside the decoder, which the wall time alone does not show).
void Report(benchmark::State& state, double cpuBefore) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
}

void BM_ImportDecodeOnly(benchmark::State& state) {
    const std::string& file = ImportSong();
    const double cpu = ProcessCpuMs();
    for (auto _ : state) {
        auto clip = engine::LoadEncodedAudioFile(file, "song");
        int64_t frames = 0;
        clip->ForEachBlock(clip->SampleRate(), [&](const int16_t*, int64_t n) { frames += n; });
        benchmark::DoNotOptimize(frames);
    }
    Report(state, cpu);
}
BENCHMARK(BM_ImportDecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportPrecise(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string& file = ImportSong();
    dravo::DravoSettings::Instance()->SetBeatDetectorForThisStart(dravo::BeatDetectorKind::Precise);
    dravo::NetworkManager* net = dravo::NetworkManager::Instance();
    size_t beats = 0;
    const double cpu = ProcessCpuMs();
    for (auto _ : state) {
        auto clip = engine::LoadEncodedAudioFile(file, "song");
        auto found = net->DetectBeats(*clip);
        beats = found.size();
        net->SaveBeatsToJson(found);
    }
    state.counters["beats"] = static_cast<double>(beats);
    Report(state, cpu);
    engine::World::Instance().Reset();
    dravo::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_ImportPrecise)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
