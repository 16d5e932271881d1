#pragma once
// Registers the UI components templates may name: the engine's own UI types and the game's widgets,
// the panel ctrl base and the panel manager. The UI manager does it when it wakes; calling it again
// changes nothing. Panel ctrl subclasses register themselves under their class names.
namespace dravo {

void RegisterUIComponentTypes();

}  // namespace dravo
