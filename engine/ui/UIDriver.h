#pragma once
// Plays the UI like a player, for tests, scripts and the autoplay driver: finds elements by name and
// taps, drags, scrolls and types into them by feeding engine::Input, so the event system and the
// text fields handle them exactly as they handle a finger, a wheel and a keyboard. Steps run in the
// order asked. Touch steps are fed at the end of a frame and seen by the next one (a tap lands its
// click two frames after it is asked for); wheel, key and text steps are fed at the start of a
// frame, where a backend's events arrive, and seen by that frame.
#include <deque>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace engine {

class GameObject;

class UIDriver {
public:
    explicit UIDriver(int pointerId = 90);
    ~UIDriver();
    UIDriver(const UIDriver&) = delete;
    UIDriver& operator=(const UIDriver&) = delete;

    // The first visible node that the name picks, front canvases first, in tree order below each:
    //   "Name"        a node of that name
    //   "A/B"         a B anywhere below an A (any number of steps: "A/B/C")
    //   "A[text]"     an A that shows that text: a Text on A or below it whose displayed text is
    //                 exactly text (surrounding spaces aside); combines with paths: "List/Cell[Song 3]"
    // Only the last node of a path must be visible; the ones above it must be active.
    static GameObject* Find(const std::string& name);
    // Active, under an enabled canvas, not faded out by canvas groups or scaled to nothing, and its
    // rectangle on the screen and inside every mask above it.
    static bool IsVisible(const GameObject* obj);
    // Screen centre of an element's rectangle.
    static glm::vec2 ScreenCenter(const GameObject* obj);
    // Whether a touch at the element's centre would reach it (nothing else on top).
    static bool IsTappable(const GameObject* obj);
    // Screen pixels per unit of the UI's reference canvas (the front root canvas's scale).
    static float CanvasScale();

    // Press and lift at the element's centre. False (and nothing queued) when the object is missing,
    // inactive or not a UI element.
    bool Tap(GameObject* obj);
    bool Tap(const std::string& name);
    void TapAt(glm::vec2 screenPoint);
    // Press at from, move in equal steps over `frames` frames, lift at to.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);
    bool Drag(GameObject* obj, glm::vec2 screenDelta, int frames);
    // A wheel turn over the element's centre (or a point), through the wheel's own path: delta in
    // screen pixels, +y towards the end of a list.
    bool Scroll(GameObject* obj, glm::vec2 screenDelta);
    void ScrollAt(glm::vec2 screenPoint, glm::vec2 screenDelta);

    // The keyboard. Type sends text as the desktop's text input does (one event per call); Key
    // presses a key for one frame. While a text field holds the keyboard Space also types a space,
    // as a keyboard does. Key by name is false (nothing queued) for an unknown name.
    void Type(const std::string& utf8);
    void Paste(const std::string& utf8);
    // An input method's composition in progress (empty: cancelled); Type commits it.
    void Compose(const std::string& utf8, int cursor);
    void Key(engine::Key key);
    bool Key(const std::string& name);

    // Steps still to feed (the last one is seen one frame after it is fed).
    bool Busy() const;
    void Cancel();

private:
    struct Step {
        enum class Kind { Down, Move, Up, Scroll, Text, Paste, Compose, KeyDown, KeyUp } kind = Kind::Down;
        glm::vec2 position{0.0f};
        glm::vec2 delta{0.0f};
        std::string text;
        int cursor = 0;
        engine::Key key = engine::Key::None;
        static Step At(Kind k, glm::vec2 p = glm::vec2(0.0f)) {
            Step s;
            s.kind = k;
            s.position = p;
            return s;
        }
        bool Touch() const { return kind == Kind::Down || kind == Kind::Move || kind == Kind::Up; }
    };
    void Enqueue(Step s);
    void OnFrameEnd();
    void OnFrameStart();

    int m_PointerId;
    int m_Hook = 0;
    int m_InputHook = 0;
    bool m_Down = false;
    engine::Key m_Held = engine::Key::None;
    glm::vec2 m_Last{0.0f};
    std::deque<Step> m_Steps;
};

}  // namespace engine
