#pragma once
// A pooled landing effect: particle systems (and perhaps an animator), coloured from its effect row
// when start-up prepares it, played where the actor lands and sent back to its pool by a timer.
#include <string>
#include <vector>

#include "data/GameTables.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/ParticleSystem.h"
#include "game/Entity.h"

namespace engine {
class Animator;
}

namespace dravo {

class FxEntity : public Entity {
public:
    static constexpr float kPrepareReturnTime = 0.1f;
    static constexpr float kDefaultPlayTime = 0.35f;

    engine::Animator* m_Animator = nullptr;
    std::string m_AnimName = "Fx";
    NoteEffectTable m_ResTable;
    static int TintColor;  // "_TintColor"
    std::vector<engine::ParticleSystem*> parArray;
    std::vector<engine::MinMaxGradient> colors;     // the template's start colours
    std::vector<bool> isenables;                    // colour over lifetime on in the template
    std::vector<engine::ParticleSystem::MainModule*> mains;
    std::vector<engine::MinMaxGradient> lifecolors;  // the template's colours over lifetime
    float waittime = 0;

    void OnInit(TableRef table) override;
    void OnPlayAnim();
    void DestroyObj() override;

    // Sets g from one colour entry of an effect row: its mode, then its colours and alphas as far as
    // both lists reach. A colour text that does not parse leaves that colour as it was.
    static void SetParticleColor(engine::MinMaxGradient& g, const NoteParticleColor& p);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CollectParts();
    bool m_Collected = false;
};

}  // namespace dravo
