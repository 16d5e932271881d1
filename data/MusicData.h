#pragma once
// Song records of the catalogue and the timed records of a score, as the music service sends them:
// JSON arrays of objects whose keys are the field names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameTables.h"
#include "data/JsonRead.h"

namespace dravo {

// One catalogue song.
struct MusicData : BaseTable {
    int32_t level = 0;        // order number; new save records follow it
    std::string name;
    std::string singer;
    int32_t unlock_type = 0;  // MusicType: 0 free, 2 and 4 start locked
    int32_t unlock_num = 0;
    int32_t hard = 0;         // MusicHard
    int32_t tag = 0;          // MusicTag: 1 hot
    float bpm = 0;            // 0 or less: the default tempo
    float speed = 0;
    int32_t hp = 0;           // lives of a run
    int32_t cover = 0;        // 0: no cover picture
};

// One timed record of a score, in playing order.
struct MusicScore : BaseTable {
    int32_t t = 0;   // NoteType
    int32_t st = 0;  // due time, ms of song time
    int32_t et = 0;  // end time, ms, for kinds that span time
    int32_t e = 0;   // 1: a landing pulses the scene
    int32_t b = 0;   // 1: a landing advances the colour index
    int32_t i = 0;   // NotePropType on the platform
    float p = 0;     // sideways position, 0 to 512, 256 the centre
    std::vector<int32_t> d;
};

MusicData ParseMusicData(const jsonread::Json& j);
MusicScore ParseMusicScore(const jsonread::Json& j);

// The records of a JSON array text; nothing when the text is empty, "null", does not parse or is
// not an array. Entries that are not objects are skipped.
std::optional<std::vector<MusicData>> ParseMusicDataList(std::string_view text);
std::optional<std::vector<MusicScore>> ParseMusicScoreList(std::string_view text);

}  // namespace dravo
