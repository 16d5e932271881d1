#pragma once
// On the game camera: eases the camera's depth (world z) towards the followed node's, within a band
// around the road's centre, so the road stays framed while the actor steers. x and y never change.
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace dravo {

class CameraFollow : public engine::Component {
public:
    engine::Transform* FollowTarget = nullptr;

    // Handler of the event of the same name (the actor's scene object when the actor is created).
    void OnSetCameraFollow(engine::GameObject* target);
    // One frame of following over deltaTime seconds.
    void Follow(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace dravo
