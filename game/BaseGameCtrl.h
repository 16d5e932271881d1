#pragma once
// The base of the scene controllers the game root holds: set up from a table row for a run, and
// cleared when the run's objects go.
#include "engine/core/Delegate.h"
#include "engine/scene/Component.h"
#include "game/Entity.h"

namespace dravo {

class BaseGameCtrl : public engine::Component {
public:
    // Subclasses extend it and call callBack once they are ready.
    virtual void OnInit(TableRef table, engine::Action<> callBack) {
        (void)callBack;
        mBaseTable = table;
    }
    // Subclasses remove what they built for the run.
    virtual void OnDestroyObj() {}

    TableRef mBaseTable;
};

}  // namespace dravo
