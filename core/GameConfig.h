#pragma once
// Numeric constants of the game and the reference screen size.
#include <cstdint>

namespace dravo {

struct GameConfig {
    // Score records carry milliseconds; music time is in seconds.
    static constexpr float MillisecondsToSeconds = 1000.0f;
    // Collected notes that fill the card-draw meter; one draw spends exactly this many.
    static constexpr int32_t MaxTotalNoteNum = 200;

    // Declared for the data formats; nothing reads them yet.
    static constexpr float I2F_FACTOR = 0.01f;
    static constexpr int32_t Half = 30;
    static constexpr int32_t TwelveH = 720;
    static constexpr int32_t InterShowRewardMaxNum = 5;
};

// The portrait design resolution, width first: the UI canvas scaler and the camera fit use it.
struct GlobalStaticVariable {
    static constexpr float StandardW = 1024.0f;
    static constexpr float StandardH = 2048.0f;
};

}  // namespace dravo
