/*
 * Fits the orthographic camera beside it once, on Awake, from the screen's width-to-height ratio.
 */
#include "scene/MainCameraAdapt.h"

#include "core/GameConfig.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiScreen.h"

namespace dravo {

// A screen of the standard shape gives 10.24; one half as wide at the same height gives 20.48.
// Zero or negative sizes return early, before the division.
float MainCameraAdapt::SizeFor(float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return StandardSize * 0.5f;
    return (GlobalStaticVariable::StandardW / GlobalStaticVariable::StandardH) / (screenWidth / screenHeight) *
           StandardSize;
}

void MainCameraAdapt::Awake() {
    StandardH = GlobalStaticVariable::StandardH;
    StandardW = GlobalStaticVariable::StandardW;
    mainCamera = GetGameObject()->GetComponent<engine::Camera>();
    if (!mainCamera) return;
    const glm::vec2 screen = engine::UiScreen::Size();
    mainCamera->SetOrthographicSize(SizeFor(screen.x, screen.y));
}

}  // namespace dravo
