#pragma once
// The player's save record and its JSON form: compact, keys in declaration order, booleans
// true/false, a string that was never set written as null. Reading takes keys in any order, exact
// or ignoring case, ignores unknown keys and leaves zero or nothing for a missing one; a value of
// the wrong type, or a number a 32-bit field cannot hold, makes the text no save (it is damaged).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameTables.h"

namespace dravo {

// Progress on one song.
struct PlayerMusicData : BaseTable {
    int32_t level = 0;
    int32_t musicStarLevel = 0;  // best stars, 0 to 3
    int32_t bestScoreNum = 0;
    int32_t maxScoreId = 0;      // furthest score record reached
    int32_t ad_num = 0;
    int32_t lockState = 0;       // 1 unlocked, 0 locked
    int32_t dailyExperience = 0;
    int32_t hasSettlement = 0;

    bool operator==(const PlayerMusicData& o) const {
        return id == o.id && level == o.level && musicStarLevel == o.musicStarLevel &&
               bestScoreNum == o.bestScoreNum && maxScoreId == o.maxScoreId && ad_num == o.ad_num &&
               lockState == o.lockState && dailyExperience == o.dailyExperience && hasSettlement == o.hasSettlement;
    }
};

// Progress on one skin.
struct PlayerActorData : BaseTable {
    bool used = false;  // the skin in use
    int32_t ad_num = 0; // unlock steps taken

    bool operator==(const PlayerActorData& o) const { return id == o.id && used == o.used && ad_num == o.ad_num; }
};

struct PlayerData {
    int32_t openVibrate = 0;
    int32_t openSound = 0;
    int32_t hasComment = 0;
    int32_t curMusicId = 0;
    int32_t gold = 0;
    int32_t diamond = 0;
    int32_t starNum = 0;
    int32_t curActorId = 0;
    std::vector<int32_t> actorIdArray;
    std::vector<PlayerMusicData> musicDatas;
    std::vector<int32_t> likeMusicIds;
    std::vector<PlayerActorData> actorDatas;
    int32_t guide = 0;
    int32_t firstLogin = 0;
    int32_t totalNoteNum = 0;
    int32_t dailyRecommendedMusicId = 0;
    std::optional<std::string> lastLoginDay;   // "dd-MM-yyyy"
    std::optional<std::string> beginLoginDay;  // "dd-MM-yyyy"
    int32_t drawCardNum = 0;
    int32_t showInterNum = 0;
    int32_t showInterRewardMusicId = 0;
    int32_t showInterGetRewardNum = 0;
    int32_t totalGameCounts = 0;
    std::optional<std::string> Lang;
    int32_t autoOpenEvaluation = 0;

    bool operator==(const PlayerData&) const = default;
};

// Compact JSON text of the record (no byte-order mark).
std::string SerializePlayerData(const PlayerData& data);
// The record held by a text: nothing unless the text is a JSON object with at least two of the
// record's keys and every value has its field's type. problem, when given, says what was wrong.
std::optional<PlayerData> ParsePlayerData(std::string_view text, std::string* problem = nullptr);

}  // namespace dravo
