#pragma once
// The demo catalogue on disk: catalogue text, scores, audio, covers and the sound effects.
//   <out>/catalog/catalog.json          the song records
//   <out>/catalog/scores/<id>.json      one score per song
//   <out>/catalog/audio/<id>.ogg        the song audio
//   <out>/catalog/covers/<id>.png       the cover pictures
//   <out>/assets/sounds/<name>.wav      the sound effects
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "democat/ScoreBuilder.h"

namespace dravo::democat {

nlohmann::json CatalogJson(const std::vector<SongSheet>& songs);
nlohmann::json ScoreJson(const std::vector<ScoreRecord>& score);

// The score of a catalogue song, as written to its score file.
std::vector<ScoreRecord> ScoreOf(const SongSheet& song);

// Writes everything under `outDir`, songs in parallel on up to `threads` threads. The catalogue text is
// written last, so its presence means the whole set is complete.
bool GenerateCatalog(const std::string& outDir, int threads);

}  // namespace dravo::democat
