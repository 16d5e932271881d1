#pragma once
// The rumble of the first connected game controller, for the game's vibration.

namespace engine {

// False when no controller is connected or it cannot rumble.
bool RumbleGameController(int milliseconds);
// Before SDL is shut down.
void CloseRumbleController();

}  // namespace engine
