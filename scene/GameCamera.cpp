#include "scene/GameCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "scene/MainCameraAdapt.h"

namespace dravo {

// The aim sits ahead of the actor so that the actor stands in the lower third of a portrait screen and
// the platforms climb the screen towards it; the distance puts the actor about 12 units in and the
// road's far end on screen about 27, where the scenes' fog has thickened.
engine::Camera* GameCamera::Create() {
    engine::GameObject* obj = engine::GameObject::Create("Main Camera");
    obj->SetTag("MainCamera");
    engine::Transform& t = obj->GetTransform();
    t.SetEulerAngles(glm::vec3(Pitch, 90.0f, 0.0f));  // the camera looks along its +z
    t.SetPosition(Aim - t.Forward() * Distance);
    auto* camera = obj->AddComponent<engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetClipPlanes(0.3f, 200.0f);
    camera->SetClearFlags(engine::CameraClearFlags::Skybox);
    camera->SetBackgroundColor(engine::Color{0.02f, 0.02f, 0.06f, 1.0f});
    obj->AddComponent<MainCameraAdapt>();
    return camera;
}

}  // namespace dravo
