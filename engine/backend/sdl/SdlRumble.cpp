#include "engine/backend/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {
// One controller is kept open between rumbles and dropped once it is unplugged.
SDL_GameController* s_Pad = nullptr;
}  // namespace

void CloseRumbleController() {
    if (s_Pad) SDL_GameControllerClose(s_Pad);
    s_Pad = nullptr;
}

bool RumbleGameController(int milliseconds) {
    if (milliseconds <= 0) return false;
    // The subsystem is started on first use, so a game that never vibrates never opens controllers.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    if (s_Pad && !SDL_GameControllerGetAttached(s_Pad)) {
        SDL_GameControllerClose(s_Pad);
        s_Pad = nullptr;
    }
    for (int i = 0; !s_Pad && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) s_Pad = SDL_GameControllerOpen(i);
    if (!s_Pad) return false;
    const Uint32 length = static_cast<Uint32>(std::min(milliseconds, 5000));
    return SDL_GameControllerRumble(s_Pad, 0xC000, 0xC000, length) == 0;
}

}  // namespace engine
