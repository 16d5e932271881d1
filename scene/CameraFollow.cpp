/*
 * Moves this object part of the way to FollowTarget on each Update. The target arrives through
 * EventManager::OnSetCameraFollow, which is listened to only while the component is enabled; a
 * null target stops the movement.
 */
#include "scene/CameraFollow.h"

#include <algorithm>

#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace dravo {

void CameraFollow::OnEnable() {
    EventManager::OnSetCameraFollow.AddEventHandler(engine::MakeAction<&CameraFollow::OnSetCameraFollow>(this));
}

void CameraFollow::OnDisable() {
    EventManager::OnSetCameraFollow.RemoveEventHandler(engine::MakeAction<&CameraFollow::OnSetCameraFollow>(this));
}

void CameraFollow::OnSetCameraFollow(engine::GameObject* target) {
    FollowTarget = target ? &target->GetTransform() : nullptr;
}

void CameraFollow::Update() { Follow(engine::Time::DeltaTime()); }

void CameraFollow::Follow(float deltaTime) {
    if (!FollowTarget) return;
    const GameDataMgr* data = GameDataMgr::Instance();
    const float maxZ = data->CameraFollowMaxZ();
    // The clamp needs maxZ to be 0 or more, since its lower bound is -maxZ.
    const float goal = std::clamp(FollowTarget->Position().z, -maxZ, maxZ);
    // Capped at 1 so a long frame lands on the goal instead of passing it: at speed 5, 0.02 s
    // covers a tenth of the gap and 0.5 s all of it.
    const float f = std::clamp(deltaTime * data->CameraFollowSpeed(), 0.0f, 1.0f);
    engine::Transform& self = GetTransform();
    glm::vec3 p = self.Position();
    p.z += (goal - p.z) * f;
    self.SetPosition(p);
}

}  // namespace dravo
