/*
 * Sets a road pickup up from its table row and starts the animation hook that matches its kind.
 */
#include "game/PropEntityBase.h"

#include "core/GlobalEnum.h"
#include "engine/log/Log.h"

namespace dravo {

void PropEntityBase::OnInit(TableRef table) {
    Entity::OnInit(table);
    mPropTable = table.As<PropTable>();
    // Comes last because OnPlayAnim reads mPropTable to choose the hook.
    OnPlayAnim();
}

void PropEntityBase::OnPlayAnim() {
    if (!mPropTable) {
        engine::Log::Error("表数据为null");
        return;
    }
    switch (static_cast<GlobalEnum::PropType>(mPropTable->t)) {
        case GlobalEnum::PropType::Diamonds:
            DiamondsAnim();
            break;
        case GlobalEnum::PropType::Star:
            StarAnim();
            break;
        // Other kinds start no animation here.
        default:
            break;
    }
}

}  // namespace dravo
