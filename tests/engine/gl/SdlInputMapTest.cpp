/*
 * Pins how raw SDL input turns into the engine's own terms: key and pad button codes go through
 * lookup functions that answer Key::None for codes without a mapping, and stick positions become a
 * float from -1 to 1.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlInputMap.h"

using engine::Key;

TEST(SdlInputMapTest, KeysAndControllerButtonsBecomeTheGamesKeys) {
    struct KeyCase {
        SDL_Keycode sdl;
        Key key;
    };
    // Only the first entry names its type; the list's element type is deduced from it, and the
    // bare braces after it convert to that.
    for (const KeyCase& c : {KeyCase{SDLK_LEFT, Key::Left}, {SDLK_a, Key::Left}, {SDLK_RIGHT, Key::Right},
                             {SDLK_d, Key::Right}, {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter},
                             {SDLK_KP_ENTER, Key::Enter}, {SDLK_ESCAPE, Key::Escape}, {SDLK_F11, Key::None},
                             {SDLK_q, Key::None}})
        EXPECT_EQ(engine::MapSdlKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    struct PadCase {
        Uint8 button;
        Key key;
    };
    for (const PadCase& c : {PadCase{SDL_CONTROLLER_BUTTON_A, Key::Enter}, {SDL_CONTROLLER_BUTTON_B, Key::Escape},
                             {SDL_CONTROLLER_BUTTON_START, Key::Escape},
                             {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
                             {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                             {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up}, {SDL_CONTROLLER_BUTTON_X, Key::None}})
        EXPECT_EQ(engine::MapPadButton(c.button), c.key) << static_cast<int>(c.button);
}

TEST(SdlInputMapTest, TheStickRestsInItsDeadZoneAndReachesFullDeflection) {
    EXPECT_EQ(engine::PadStick(0), 0.0f);
    EXPECT_EQ(engine::PadStick(3000), 0.0f) << "a stick that does not quite centre";
    EXPECT_FLOAT_EQ(engine::PadStick(32767), 1.0f);
    EXPECT_FLOAT_EQ(engine::PadStick(-32768), -1.0f);
    // Half travel must land below 0.5, so plain division by 32767, about 0.50002, would fail here.
    EXPECT_GT(engine::PadStick(16384), 0.3f);
    EXPECT_LT(engine::PadStick(16384), 0.5f);
}
