#pragma once
// The desktop's keys and a game controller's buttons and stick as the engine's input.
#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

// Arrows and A/D steer, Space and Enter confirm, Escape goes back or pauses; the editing keys
// serve text fields.
Key MapSdlKey(SDL_Keycode key);
// A confirms (Enter), B goes back and Start pauses (both Escape), the D-pad moves (arrows).
Key MapPadButton(Uint8 button);
// The stick's x in [-1, 1], with a dead zone so that a resting stick does not creep.
float PadStick(Sint16 value);

}  // namespace engine
