#pragma once
// The diamond pickup ("30001"): it spins while it is out of the pool and is collected when the actor
// passes within reach (or by a perfect landing on the long platform that carries it). Each one pays the
// game configuration's diamonds, doubled by a skin with a diamond bonus, into the save.
#include <string>

#include "game/PlatformServices.h"
#include "game/PropEntityBase.h"

namespace dravo {

class DiamondsEntity : public PropEntityBase, public IDiamondPickup {
public:
    float m_Speed = 30.0f;   // degrees per second about the world up axis
    float m_MaxDir = 0.5f;   // reach of the actor
    std::string m_EffectName = "FX_Line";
    static constexpr float kEffectTime = 1.0f;  // the pickup effect's time out of its pool

    void DiamondsAnim() override;
    // One spin step; collects the diamond when the actor is within reach.
    void Rotate();
    void AddDimond() override;
    // Back to the pool, with the spin stopped.
    void DestroyObj() override;

    // What one diamond pays: the configuration's diamond_bonus times (skin bonus / 100 + 1).
    static int DiamondReward(int configBonus, int skinBonus);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopSpin();
    static void PlayPickupEffect(const std::string& name, const glm::vec3& position);
    bool m_Spinning = false;
};

}  // namespace dravo
