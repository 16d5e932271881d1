#pragma once
// On the game camera: sizes the orthographic view so that every screen shows the same world width
// (10.24 units); taller screens see more of the road's height. Fitted once, when it is created.
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

namespace dravo {

class MainCameraAdapt : public engine::Component {
public:
    static constexpr float StandardSize = 10.24f;
    engine::Camera* mainCamera = nullptr;
    float StandardH = 0;
    float StandardW = 0;

    // The orthographic size for a screen of that many pixels.
    static float SizeFor(float screenWidth, float screenHeight);

protected:
    void Awake() override;
};

}  // namespace dravo
