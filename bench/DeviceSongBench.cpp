// Importing a device song: decoding a 5-minute MP3 alone, and decoding it then building its
// score (beat detection and records). The import should cost little more than the decode.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/NetworkManager.h"
#include "core/Singleton.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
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

// The device file as the game holds it (encoded), decoded once through.
void BM_DecodeOnly(benchmark::State& state) {
    const std::string& file = SongFile();
    for (auto _ : state) {
        auto clip = engine::LoadEncodedAudioFile(file, "song");
        int64_t frames = 0;
        clip->ForEachBlock(clip->SampleRate(), [&](const int16_t*, int64_t n) { frames += n; });
        benchmark::DoNotOptimize(frames);
        state.counters["held_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DecodeAndScore(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string& file = SongFile();
    dravo::NetworkManager* net = dravo::NetworkManager::Instance();
    size_t beats = 0;
    for (auto _ : state) {
        auto clip = engine::LoadEncodedAudioFile(file, "song");
        auto found = net->DetectBeats(*clip);
        beats = found.size();
        net->SaveBeatsToJson(found);
    }
    state.counters["beats"] = static_cast<double>(beats);
    engine::World::Instance().Reset();
    dravo::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_DecodeAndScore)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 5-minute song loaded and played a minute through the headless device: the process's peak
// memory with it (the song is held encoded, decoded a block at a time).
void BM_PlayLoadedSong(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const std::string& file = SongFile();
    auto platform = engine::CreateHeadlessPlatform();
    platform->Init({});
    platform->Audio().Open(44100, 2);
    platform->Audio().SetMixCallback([](float* out, int frames, int ch) { engine::AudioMixer::Instance().Mix(out, frames, ch, 44100); });
    for (auto _ : state) {
        auto clip = engine::LoadEncodedAudioFile(file, "song");
        auto* src = engine::GameObject::Create("song")->AddComponent<engine::AudioSource>();
        src->SetClip(clip);
        src->Play();
        for (int frame = 0; frame < 60 * 60; ++frame) engine::World::Instance().Frame(platform->NextFrameTicks());
        engine::GameObject::DestroyImmediate(src->GetGameObject());
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    platform->Shutdown();
    engine::World::Instance().Reset();
}
BENCHMARK(BM_PlayLoadedSong)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
