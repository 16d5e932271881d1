#pragma once
// Touches in screen pixels, origin at the bottom left. Mouse buttons and touch events both
// become touches; the backends feed them in, the game reads them. Wheel turns, typed text and
// editing keys are events of the frame, read by the UI.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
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

enum class Key { None, Left, Right, Up, Down, Space, Escape, Enter, Backspace, Delete, Home, End, Tab, Count };

// A key by its name ("Return" or "Enter", "Backspace", "Escape", "Left", ...; any case); None if unknown.
Key KeyFromName(const std::string& name);
const char* KeyName(Key key);

// A wheel turn (or a two-finger scroll) at a screen point. delta is in screen pixels, +y towards
// the end of a list (what rolling a wheel towards oneself shows), +x towards the right.
struct ScrollEvent {
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

// What a focused text field receives, in the order it happened.
struct TextEvent {
    enum class Kind { Text, Paste, Composition, Key };
    Kind kind = Kind::Text;
    std::string text;  // Text, Paste: what to insert; Composition: the input method's text (empty: done)
    int cursor = 0;    // Composition: the input method's caret, in code points of text
    Key key = Key::None;
};

class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // Game keys. While a text field holds the keyboard they stay up: the keys go to the field.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    // Steering axis in [-1, 1] from arrow keys or a gamepad.
    static float Horizontal();

    static const std::vector<ScrollEvent>& ScrollEvents();
    static const std::vector<TextEvent>& TextEvents();

    // A text field takes the keyboard (the backend starts the desktop's text input, and input
    // methods place their candidate window at the field's screen rectangle) until it lets go.
    static void BeginTextInput(const void* owner, glm::vec4 screenRect = glm::vec4(0.0f));
    static void EndTextInput(const void* owner);
    static bool TextInputActive();
    static const void* TextInputOwner();
    static glm::vec4 TextInputRect();

    // Backend side.
    static void BeginFrame();  // ends finished touches, marks the rest stationary, drops last frame's events
    static void PointerDown(int fingerId, glm::vec2 position);
    static void PointerMove(int fingerId, glm::vec2 position);
    static void PointerUp(int fingerId, glm::vec2 position);
    // Every key press (repeat: held down and repeating), and every release.
    static void KeyChanged(Key key, bool down, bool repeat = false);
    static void SetHorizontalAxis(float value);
    static void Scroll(glm::vec2 position, glm::vec2 delta);
    static void TextTyped(const std::string& utf8);
    static void TextPasted(const std::string& utf8);
    static void TextComposing(const std::string& utf8, int cursor);
    static void Reset();
};

}  // namespace engine
