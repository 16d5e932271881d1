/*
 * Gives the fuzz targets a repeatable starting point: one function clears the process-wide game
 * state between inputs, the other supplies a fixed catalogue as JSON text. A target resets first
 * and then feeds the catalogue to the music list, since a reset drops what was loaded before it.
 */
#include "FuzzWorld.h"

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/events/EventManager.h"
#include "engine/assets/AssetLoader.h"
#include "engine/scene/World.h"

namespace fuzz {

void ResetGame() {
    // Goes first because components being torn down, such as ActorCtrl, still remove their event
    // handlers and may ask for singletons.
    engine::World::Instance().Reset();
    dravo::SingletonRegistry::ResetAll();
    dravo::EventManager::ResetAll();
    engine::AssetLoader::Instance().Reset();
}

const std::string& SmallCatalogue() {
    static const std::string text = [] {
        nlohmann::json songs = nlohmann::json::array();
        // Indexed by song: id 1003 (i = 2) gets unlock_type 2 with unlock_num 2.
        const int unlock[] = {0, 0, 2, 4, 2};
        for (int i = 0; i < 5; ++i)
            songs.push_back({{"id", 1001 + i},
                             {"level", i + 1},
                             {"name", "Song " + std::to_string(i + 1)},
                             {"singer", "Singer " + std::to_string(i % 2)},
                             {"unlock_type", unlock[i]},
                             {"unlock_num", i},
                             {"hard", i % 3},
                             {"tag", i == 0 ? 1 : 0},
                             {"bpm", 100 + 10 * i},
                             {"speed", 1},
                             {"hp", 3},
                             {"cover", 1}});
        return songs.dump();
    }();
    return text;
}

}  // namespace fuzz
