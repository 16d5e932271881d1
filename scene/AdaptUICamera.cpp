/*
 * Configures the canvas scaler on this component's own object in Awake, using MatchFor to turn the
 * current screen size into the match value. An object without both a canvas and a scaler is left
 * as it is.
 */
#include "scene/AdaptUICamera.h"

#include "core/GameConfig.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiScreen.h"

namespace dravo {

float AdaptUICamera::MatchFor(float screenWidth, float screenHeight) {
    // A height of 0 avoids the division and gives ratio 0, which falls on the narrow side and
    // matches the width.
    const float ratio = screenHeight > 0 ? screenWidth / screenHeight : 0.0f;
    return ratio < GlobalStaticVariable::StandardW / GlobalStaticVariable::StandardH ? 0.0f : 1.0f;
}

void AdaptUICamera::Awake() {
    if (!GetGameObject()->GetComponent<engine::Canvas>()) return;
    auto* scaler = GetGameObject()->GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const glm::vec2 screen = engine::UiScreen::Size();
    scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->SetReferenceResolution({GlobalStaticVariable::StandardW, GlobalStaticVariable::StandardH});
    scaler->SetMatchWidthOrHeight(MatchFor(screen.x, screen.y));
}

}  // namespace dravo
