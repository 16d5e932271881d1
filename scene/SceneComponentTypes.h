#pragma once
// Makes the scene and presentation components (backdrop scene, road lights, music line, effects,
// camera and screen fit) available to templates by their type names. Called once at start-up.
namespace dravo {
void RegisterSceneComponentTypes();
}  // namespace dravo
