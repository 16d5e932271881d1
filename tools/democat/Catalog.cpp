/*
 * Generates the demo catalogue: sound effects first, then each song's score, cover and audio on a
 * pool of threads, and the song list at the end. Workers take song indexes from a shared atomic
 * counter and report failure through a shared flag, which is read after they have joined. A song's
 * single arrangement feeds both its score and its audio, so the two start from the same note
 * times.
 */
#include "democat/Catalog.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "democat/AudioWriter.h"
#include "democat/Cover.h"
#include "democat/Mixer.h"
#include "democat/SoundEffects.h"

namespace dravo::democat {

namespace fs = std::filesystem;

namespace {
// Highest sample magnitude accepted after decoding, 5% below full scale.
constexpr float kMaxDecodedPeak = 0.95f;
}

nlohmann::json CatalogJson(const std::vector<SongSheet>& songs) {
    nlohmann::json list = nlohmann::json::array();
    for (const SongSheet& s : songs) {
        list.push_back({{"id", s.id}, {"level", s.level}, {"name", s.name}, {"singer", s.singer},
                        {"unlock_type", s.unlockType}, {"unlock_num", s.unlockNum}, {"hard", s.hard},
                        {"tag", s.tag}, {"bpm", double(s.bpm)}, {"speed", double(s.speed)}, {"hp", s.hp},
                        {"cover", s.id}});
    }
    return list;
}

nlohmann::json ScoreJson(const std::vector<ScoreRecord>& score) {
    nlohmann::json list = nlohmann::json::array();
    for (const ScoreRecord& r : score) {
        list.push_back({{"id", r.id}, {"t", r.t}, {"st", r.st}, {"et", r.et}, {"e", r.e}, {"b", r.b},
                        {"i", r.i}, {"p", double(r.p)}, {"d", r.d}});
    }
    return list;
}

std::vector<ScoreRecord> ScoreOf(const SongSheet& song) { return BuildScore(song, Arrange(song)); }

namespace {

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// Returns false at the first step that fails, so files already written for the song can remain.
bool GenerateSong(const SongSheet& song, const fs::path& catalogDir) {
    const Arrangement arr = Arrange(song);
    const std::vector<ScoreRecord> score = BuildScore(song, arr);
    const std::string id = std::to_string(song.id);
    if (!WriteText(catalogDir / "scores" / (id + ".json"), ScoreJson(score).dump(1) + "\n")) return false;
    if (!WritePng((catalogDir / "covers" / (id + ".png")).string(), DrawCover(song.style, song.id), kCoverSize,
                  kCoverSize))
        return false;
    Stereo audio = RenderSong(song, arr);
    std::printf("democat: %d \"%s\" %.1f s, %zu platforms, peak %.3f, rms %.3f\n", song.id, song.name.c_str(),
                arr.length, score.size(), Peak(audio), Rms(audio));
    // Vorbis can ring above a limited peak; where it does, lower the level a little and encode again.
    const std::string oggPath = (catalogDir / "audio" / (id + ".ogg")).string();
    // Every round replaces the file with one encoded from the in-memory audio, so lossy steps do
    // not pile up. A fourth overshoot fails the song.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!WriteOggVorbis(oggPath, audio)) return false;
        const float decoded = DecodedPeak(oggPath);
        if (decoded < 0.f) return false;
        if (decoded <= kMaxDecodedPeak) return true;
        // Aims 3% under the limit: a decoded peak of 1.05 gives 0.97 * 0.95 / 1.05, about 0.878.
        // Gains build up, as the audio is scaled in place.
        const float gain = 0.97f * kMaxDecodedPeak / decoded;
        for (size_t i = 0; i < audio.Frames(); ++i) { audio.left[i] *= gain; audio.right[i] *= gain; }
    }
    std::fprintf(stderr, "democat: %d keeps overshooting after encoding\n", song.id);
    return false;
}

}  // namespace

bool GenerateCatalog(const std::string& outDir, int threads) {
    const fs::path root(outDir);
    const fs::path catalogDir = root / "catalog";
    std::error_code ec;
    // Removed before any other output changes, so a run that fails midway can't leave an old list
    // that looks complete. The error code keeps a missing file from throwing.
    fs::remove(catalogDir / "catalog.json", ec);
    for (const char* sub : {"scores", "audio", "covers"}) fs::create_directories(catalogDir / sub);
    fs::create_directories(root / "assets" / "sounds");

    for (const std::string& name : EffectNames()) {
        if (!WriteWav16((root / "assets" / "sounds" / (name + ".wav")).string(), SynthesizeEffect(name))) return false;
    }

    const std::vector<SongSheet>& songs = DemoSongs();
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // Each increment hands out a different index. A failed song sets the flag but lets the
        // others finish.
        for (size_t k = next++; k < songs.size(); k = next++) {
            if (!GenerateSong(songs[k], catalogDir)) ok = false;
        }
    };
    std::vector<std::thread> pool;
    // A thread count of zero or less still gets one worker.
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    if (!ok) return false;
    return WriteText(catalogDir / "catalog.json", CatalogJson(songs).dump(1) + "\n");
}

}  // namespace dravo::democat
