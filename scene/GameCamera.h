#pragma once
// The run's camera: orthographic, a three-quarter view from behind the actor and above the road, sized
// by MainCameraAdapt. Right on screen is -z, up the screen is up the road (+x). The scene templates'
// backdrop and sky sprites face it (tools/gen_scene_content.py uses the same pitch, aim and distance).
#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace dravo {

struct GameCamera {
    static constexpr float Pitch = 40.0f;  // degrees below the horizon
    static constexpr glm::vec3 Aim{5.3f, 0.0f, 0.0f};  // the road point at the centre of the screen
    static constexpr float Distance = 16.0f;  // from the aim back to the camera

    // Makes "Main Camera" (tagged MainCamera) with MainCameraAdapt on it.
    static engine::Camera* Create();
};

}  // namespace dravo
