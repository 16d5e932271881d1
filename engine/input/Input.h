#pragma once
// Touches in screen pixels, origin at the bottom left. Mouse buttons and touch events both
// become touches; the backends feed them in, the game reads them.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    // Distinct for every press, so a reader that samples once a frame can tell a new press
    // of the same finger from the old one (a down and up inside one frame included).
    uint32_t serial = 0;
};

enum class Key { None, Left, Right, Up, Down, Space, Escape, Enter };

class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    // Steering axis in [-1, 1] from arrow keys or a gamepad.
    static float Horizontal();

    // Backend side.
    static void BeginFrame();  // ends finished touches, marks the rest stationary
    static void PointerDown(int fingerId, glm::vec2 position);
    static void PointerMove(int fingerId, glm::vec2 position);
    static void PointerUp(int fingerId, glm::vec2 position);
    static void KeyChanged(Key key, bool down);
    static void SetHorizontalAxis(float value);
    static void Reset();
};

}  // namespace engine
