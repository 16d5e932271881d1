#pragma once
// The props controller of the game root: puts the theme's road lights on the road when a level is
// built, sweeps the one of the new colour set on each colour change, and hands them back at tear-down.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/GameTables.h"
#include "game/BaseGameCtrl.h"

namespace dravo {

class RoadLightEntity;

class PropCtrl : public BaseGameCtrl {
public:
    // Calls callBack once every road light has its materials; a theme without road lights is ready
    // at once. A row that is not a theme row stops the level load (logged, no callback).
    void OnInit(TableRef table, engine::Action<> callBack) override;
    void OnDestroyObj() override;
    // The road light at the colour set's index sweeps (none when the theme has fewer lights).
    void OnChangeColor();

    const GameResTable* m_ResTable = nullptr;
    std::string m_LightEntityName = "30003";
    std::vector<int32_t> m_RoadLightIdList;
    std::vector<RoadLightEntity*> m_EntityList;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // One level load's wait for its road lights; a torn-down load's late answers find it gone.
    struct RoadLightLoad {
        engine::Action<> callBack;
        size_t expected = 0;
        size_t finished = 0;
    };
    static void OnRoadLightFinish(const std::weak_ptr<RoadLightLoad>& load);
    std::shared_ptr<RoadLightLoad> m_Load;
};

}  // namespace dravo
