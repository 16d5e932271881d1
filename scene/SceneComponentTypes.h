#pragma once
// Makes the presentation components (road lights, music line, effects, camera and screen fit)
// available to templates by their type names. Called once at start-up (and by tests).
namespace dravo {
void RegisterSceneComponentTypes();
}
