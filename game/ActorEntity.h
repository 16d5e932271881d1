#pragma once
// The actor in the run: the skin model the player steers, with its trail effects and idle animation.
#include <glm/glm.hpp>

#include "core/GlobalEnum.h"
#include "game/ActorEntityBase.h"

namespace engine {
class Animator;
}

namespace dravo {

class NoteEntityBase;

class ActorEntity : public ActorEntityBase {
public:
    // Stands it at the standing height with no rotation, effects and animator running.
    void OnInit(TableRef table) override;
    // Sideways steering from the first touch's drag of this frame (a drag over the interface is ignored).
    void OnHorizontalMove(float dt);
    // Steering from the arrow keys (or a gamepad's axis) where a keyboard is at hand: axis in
    // [-1, 1], right towards z = -1, at kKeySteerSpeed units a second.
    static constexpr float kKeySteerSpeed = 3.0f;
    void OnKeyMove(float axis, float dt);
    // The fall went below the road: the run failed at platform.
    void OnGameFail(const NoteEntityBase* platform);
    // Height reference before a jump: the standing height (plus y).
    void OnInitPosY() { OnInitPosY(0.0f); }
    void OnInitPosY(float y);
    void OnParticleAnim(bool enable);
    void OnPlayAnim(bool enable);
    void DestroyObj() override;

    int ActorId() const { return mActorTable.id; }
    glm::vec3 Postion() const;
    void SetPostion(const glm::vec3& p);
    glm::quat Angles() const;
    GlobalEnum::ActorState State() const { return m_State; }

    engine::Transform* m_Effects = nullptr;
    engine::Animator* m_Animator = nullptr;
    glm::vec3 _mSourcePos{0.0f, 0.35f, 0.0f};
    GlobalEnum::ActorState m_State = GlobalEnum::ActorState::None;
    engine::Transform* m_Transform = nullptr;

protected:
    void OnEnable() override;

private:
    void CollectParts();
};

}  // namespace dravo
