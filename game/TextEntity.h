#pragma once
// The best-progress marker ("Text"): stands on the platform of the furthest record the player has failed
// at in this song and takes itself back to the pool once the actor reaches it. Its text comes with its
// template.
#include "game/PropEntityBase.h"

namespace dravo {

class TextEntity : public PropEntityBase {
public:
    float m_MaxDir = 0.5f;     // reach of the actor
    float m_LocalYPos = 0.35f; // height above its platform
    static constexpr float kLocalYaw = 90.0f;  // faces back along the road, towards the camera

    // The row is not used: the marker is placed on its parent and starts watching for the actor.
    void OnInit(TableRef table) override;
    // Watches the actor; the marker goes back to the pool when the actor is within reach.
    void OnCheckActor();
    void DestroyObj() override;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopCheck();
    bool m_Checking = false;
};

}  // namespace dravo
