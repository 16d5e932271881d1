#pragma once
// One skin of the skin table ("actor").
#include <cstdint>
#include <string>

#include "data/GameTables.h"
#include "data/JsonRead.h"

namespace dravo {

struct ActorTable : BaseTable {
    std::string name;
    int32_t level = 0;          // an ActorLevel: 1 B, 2 A, 3 S
    int32_t diamond_bonus = 0;  // percent on diamonds while worn
    int32_t score_bonus = 0;    // percent on the settled score while worn
    int32_t unlock_type = 0;    // an ActorUnlockType: 0 free, 1 adverts, 2 diamonds
    int32_t unlock_num = 0;     // adverts needed, or the price in diamonds
    int32_t dayfree = 0;        // 1: free during the player's first 30 days
};

ActorTable ParseActorTable(const jsonread::Json& j);

}  // namespace dravo
