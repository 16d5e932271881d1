/*
 * Prepares a pooled preview model, loops a vertical tween on it and turns it a little each frame.
 * OnInit resets the pose and starts the bounce at every showing. DestroyObj only pauses the
 * sequence, so the next OnInit can reuse it, and OnDestroy kills it for good.
 */
#include "game/EmptyActorEntity.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace dravo {

void EmptyActorEntity::OnEnable() { ApplyChildCorrection(); }

void EmptyActorEntity::OnInit(TableRef table) {
    ActorEntityBase::OnInit(table);
    if (!GetGameObject()) return;
    engine::Transform& t = GetGameObject()->GetTransform();
    m_EffectTrans = t.Find("Effect");
    t.SetLocalPosition(glm::vec3(0.0f));
    m_Turn = 0.0f;
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ApplyChildCorrection();
    // A sequence paused by DestroyObj is rewound here, so a reused object does not get a second
    // bounce on the same transform.
    if (m_Sq.IsActive()) {
        m_Sq.Restart();
    } else {
        // Built once and kept: the preview is shown and hidden many times while the store is open.
        m_Sq = engine::Tweens::CreateSequence();
        m_Sq.Append(engine::DoLocalMoveY(t, y, time).SetEase(UpEase))
            .Append(engine::DoLocalMoveY(t, 0.0f, time).SetEase(DownEase))
            .SetLoops(-1, LoopType)
            .SetEase(engine::Ease::Linear)
            .SetAutoKill(false)
            .SetTarget(this);
    }
    if (m_EffectTrans) m_EffectTrans->GetGameObject()->SetActive(false);
}

void EmptyActorEntity::Update() {
    if (!GetGameObject()) return;
    // Wrapped below 360 to keep the float small; at 50 degrees a second a full turn takes 7.2
    // seconds.
    m_Turn = std::fmod(m_Turn + m_TurnSpeed * engine::Time::DeltaTime(), 360.0f);
    GetGameObject()->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(m_Turn), glm::vec3(0, 1, 0)));
}

void EmptyActorEntity::DestroyObj() {
    m_Sq.Pause();
    if (m_EffectTrans) m_EffectTrans->GetGameObject()->SetActive(true);
    Entity::DestroyObj();
}

void EmptyActorEntity::OnDestroy() { m_Sq.Kill(); }

}  // namespace dravo
