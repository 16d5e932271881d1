/*
 * Turns a diamond on a repeating timer task and uses the same tick to test whether the actor is
 * close enough to collect it. DiamondsAnim starts the task and StopSpin removes it, with
 * m_Spinning recording whether there is one. Collecting gives up the diamond, credits the reward
 * and leaves a pooled effect in its place.
 */
#include "game/DiamondsEntity.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "audio/EffectsAudioMgr.h"
#include "core/GlobalEnum.h"
#include "core/ObjectPool.h"
#include "core/TimeMgr.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace dravo {

namespace {
// Identity of the pickup effects' return tasks (one task per effect object).
constexpr char kEffectReturnToken = 0;
}  // namespace

void DiamondsEntity::DiamondsAnim() {
    TimeMgr* timer = TimeMgr::Instance();
    if (!timer) return;
    // A diamond set up again without going through the pool keeps one spin, not two.
    StopSpin();
    m_Spinning = true;
    timer->AddTask(engine::Time::DeltaTime(), true, engine::MakeAction<&DiamondsEntity::Rotate>(this), true);
}

void DiamondsEntity::Rotate() {
    engine::Transform& t = GetTransform();
    const float degrees = m_Speed * engine::Time::DeltaTime();
    // Multiplying on the left turns it about the world's y axis, however the model is tilted. An
    // m_Speed of 90 and a 0.02 s frame give 1.8 degrees.
    t.SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * t.Rotation());
    if (IActorLocator* actor = IActorLocator::Current)
        if (glm::distance(actor->ActorPosition(), t.Position()) <= m_MaxDir) AddDimond();
}

int DiamondsEntity::DiamondReward(int configBonus, int skinBonus) {
    // The division is whole-number: a skin bonus of 150 gives 1 + 1 = 2, so a config bonus of 5
    // pays 10, while 99 still pays 5. The product is formed in 64 bits and then clamped, so it
    // cannot overflow int.
    const int64_t reward = int64_t{configBonus} * (int64_t{skinBonus} / 100 + 1);
    return static_cast<int>(std::clamp<int64_t>(reward, INT_MIN, INT_MAX));
}

void DiamondsEntity::AddDimond() {
    if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance())
        audio->Play(ToString(GlobalEnum::EffectAudioName::sound2));
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeAddDiamondNum(false);
    // Copied before DestroyObj, since the effect needs the spot after the diamond is given up.
    // DestroyObj also stops the spin task, so no later tick collects it twice.
    const glm::vec3 position = GetTransform().Position();
    DestroyObj();
    const ActorTable* skin = ActorDataMgr::Instance()->CurSelectedActorTable();
    PlayerDataMgr::Instance()->OnAddDiamond(DiamondReward(data->DiamondBonus(), skin ? skin->diamond_bonus : 0));
    PlayPickupEffect(m_EffectName, position);
}

void DiamondsEntity::PlayPickupEffect(const std::string& name, const glm::vec3& position) {
    ObjectPool* pool = ObjectPool::Instance();
    TimeMgr* timer = TimeMgr::Instance();
    // Without a timer no effect is taken, because nothing would bring it back to the pool.
    engine::GameObject* fx = pool && timer ? pool->GetObjectFromPool(name) : nullptr;
    if (!fx) return;
    // It stays under the pool's object, which outlives it; a pool that is gone took it along.
    fx->GetTransform().SetPosition(position);
    timer->AddTask(kEffectTime, false, engine::Action<>::FromClosure(fx, &kEffectReturnToken, [fx] {
        if (ObjectPool* p = ObjectPool::Instance()) p->ReturnObjectToPool(fx);
    }));
}

void DiamondsEntity::StopSpin() {
    // Disabling, destroying and DestroyObj may all reach this for one spin; the flag makes the
    // repeats do nothing.
    if (!m_Spinning) return;
    m_Spinning = false;
    if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(engine::MakeAction<&DiamondsEntity::Rotate>(this));
}

void DiamondsEntity::DestroyObj() {
    StopSpin();
    PropEntityBase::DestroyObj();
}

void DiamondsEntity::OnDisable() { StopSpin(); }

void DiamondsEntity::OnDestroy() { StopSpin(); }

}  // namespace dravo
