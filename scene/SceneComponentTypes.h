#pragma once
namespace dravo {
// Makes the backdrop scene's components available to templates by their type names.
void RegisterSceneComponentTypes();
}  // namespace dravo
