/*
 * Steers the actor across the road and switches its effects and animator on and off. CollectParts
 * looks the parts up once; the methods that may run first call it themselves, while the steering
 * methods return without effect until it has succeeded. Steering reads the world position, changes
 * z alone and writes it back, so a height set elsewhere is kept. The state becomes Normal at the
 * end of OnInit and None again in DestroyObj.
 */
#include "game/ActorEntity.h"

#include <algorithm>
#include <vector>

#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/NoteEntityBase.h"

namespace dravo {

void ActorEntity::CollectParts() {
    // A set m_Transform marks the lookup as done, so effects or an animator added later are not
    // picked up. With no object yet nothing is stored, and the next call tries again.
    if (m_Transform || !GetGameObject()) return;
    m_Transform = &GetGameObject()->GetTransform();
    m_Effects = m_Transform->Find("Effect");
    m_ChildZero = m_Transform->ChildCount() > 0 ? m_Transform->GetChild(0) : nullptr;
    m_Animator = GetGameObject()->GetComponentInChildren<engine::Animator>(true);
}

void ActorEntity::OnEnable() {
    CollectParts();
    ApplyChildCorrection();
}

void ActorEntity::OnInit(TableRef table) {
    ActorEntityBase::OnInit(table);
    CollectParts();
    if (!m_Transform) return;
    m_Transform->SetLocalPosition(_mSourcePos);
    m_Transform->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Repeated although OnEnable may have done it: the base OnInit has now copied the record, so
    // the skin id comes from there and not from the object's name.
    ApplyChildCorrection();
    OnParticleAnim(true);
    OnPlayAnim(true);
    m_State = GlobalEnum::ActorState::Normal;
}

void ActorEntity::OnHorizontalMove(float dt) {
    if (!m_Transform || engine::Input::TouchCount() == 0) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    // A drag that starts on or crosses a button belongs to the interface.
    if (engine::EventSystem* events = engine::EventSystem::Current();
        events && events->IsPointerOverGameObject(touch.fingerId))
        return;
    const GameDataMgr* data = GameDataMgr::Instance();
    // With the fallback of 0.5 and a frame of 0.02 s, a 50-pixel drag to the right takes z from 0
    // to -0.5.
    float speed = data ? data->ActorLeftMoveSpeed() : 0.5f;
    glm::vec3 p = m_Transform->Position();
    // z runs from +1 on the left to -1 on the right, so a drag to the right lowers it.
    p.z = std::clamp(p.z - touch.deltaPosition.x * dt * speed, -1.0f, 1.0f);
    m_Transform->SetPosition(p);
}

void ActorEntity::OnKeyMove(float axis, float dt) {
    if (!m_Transform || axis == 0.0f) return;
    glm::vec3 p = m_Transform->Position();
    p.z = std::clamp(p.z - axis * kKeySteerSpeed * dt, -1.0f, 1.0f);
    m_Transform->SetPosition(p);
}

void ActorEntity::OnGameFail(const NoteEntityBase* platform) {
    EventManager::OnGameFail.BroadCastEvent(platform ? platform->ScoreId : 0);
}

void ActorEntity::OnInitPosY(float y) {
    CollectParts();
    if (!m_Transform) return;
    glm::vec3 p = m_Transform->Position();
    // y is an offset from the standing height, not a height: with the default 0.35, passing 0.5
    // gives 0.85.
    p.y = _mSourcePos.y + y;
    m_Transform->SetPosition(p);
}

void ActorEntity::OnParticleAnim(bool enable) {
    if (!m_Effects) return;
    std::vector<engine::ParticleSystem*> systems;
    m_Effects->GetGameObject()->GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* ps : systems) {
        if (enable)
            ps->Play(false);
        else
            ps->Stop(false, engine::ParticleStopBehavior::StopEmittingAndClear);
    }
}

void ActorEntity::OnPlayAnim(bool enable) {
    if (m_Animator) m_Animator->SetEnabled(enable);
}

void ActorEntity::DestroyObj() {
    m_State = GlobalEnum::ActorState::None;
    Entity::DestroyObj();
}

glm::vec3 ActorEntity::Postion() const {
    // Being const, this cannot call CollectParts, so before the lookup it asks the object
    // directly, and gives the origin when there is no object.
    return m_Transform ? m_Transform->Position() : (GetGameObject() ? GetGameObject()->GetTransform().Position()
                                                                    : glm::vec3(0.0f));
}

void ActorEntity::SetPostion(const glm::vec3& p) {
    CollectParts();
    if (m_Transform) m_Transform->SetPosition(p);
}

glm::quat ActorEntity::Angles() const {
    return m_Transform ? m_Transform->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace dravo
