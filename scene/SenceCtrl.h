#pragma once
// Places the level's themed scene: the pooled copy of the scene row's template, set up with the row.
#include <memory>

#include "game/BaseGameCtrl.h"
#include "game/Entity.h"

namespace dravo {

class SenceCtrl : public BaseGameCtrl {
public:
    // callBack runs once the scene object is in place (its materials may still be loading).
    void OnInit(TableRef table, engine::Action<> callBack) override;
    void OnDestroyObj() override;

    Entity* m_CurEntity = nullptr;

private:
    void Place(TableRef table, engine::Action<> callBack, bool mayLoad);
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace dravo
