#pragma once
// Makes the gameplay components (platforms and barriers) available to templates by their type names.
// Called once at start-up.
namespace dravo {
void RegisterGameComponentTypes();
}  // namespace dravo
