/*
 * Translates SDL key codes, controller buttons and raw stick values into engine input through
 * stateless functions, with Key::None for what the engine does not use.
 */
#include "engine/backend/sdl/SdlInputMap.h"

#include <algorithm>
#include <cmath>

namespace engine {

Key MapSdlKey(SDL_Keycode k) {
    switch (k) {
        // Key codes follow the keyboard layout, and A and D are mapped even while typing, so the
        // caller has to filter them in text fields.
        case SDLK_LEFT: case SDLK_a: return Key::Left;
        case SDLK_RIGHT: case SDLK_d: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_TAB: return Key::Tab;
        default: return Key::None;
    }
}

Key MapPadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Enter;
        case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
        default: return Key::None;
    }
}

float PadStick(Sint16 value) {
    constexpr float kDead = 0.2f;
    // -32768 / 32767 falls just below -1, hence the clamp.
    float v = std::clamp(value / 32767.0f, -1.0f, 1.0f);
    if (std::fabs(v) < kDead) return 0.0f;
    // Rescales what lies beyond the dead zone so output starts at 0 without a jump: 0.6 gives 0.4
    // / 0.8 = 0.5, and 1 stays 1.
    return (v - std::copysign(kDead, v)) / (1.0f - kDead);
}

}  // namespace engine
