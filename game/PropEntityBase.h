#pragma once
// The common base of the pickups on the road (diamonds, stars, the best-progress marker): set up from a
// prop row, whose kind picks the animation the pickup runs while it is out of the pool.
#include "data/GameTables.h"
#include "game/Entity.h"

namespace dravo {

class PropEntityBase : public Entity {
public:
    // Stores the row and its prop record, then starts the kind's animation.
    void OnInit(TableRef table) override;
    // No prop record: "表数据为null" and nothing animates.
    virtual void OnPlayAnim();
    virtual void RoadAnim() {}
    virtual void DiamondsAnim() {}
    virtual void StarAnim() {}

    // The prop record (a row of the configuration tables, which outlive every run).
    const PropTable* mPropTable = nullptr;
};

}  // namespace dravo
