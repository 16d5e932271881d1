#pragma once
// Plays the UI like a player, for tests and the autoplay driver: finds elements by name and taps or
// drags them by feeding touches into engine::Input, so the event system handles them exactly as it
// handles a finger. Each queued touch step is fed at the end of a frame and seen by the next one:
// a tap lands its click two frames after it is asked for.
#include <deque>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class GameObject;

class UIDriver {
public:
    explicit UIDriver(int pointerId = 90);
    ~UIDriver();
    UIDriver(const UIDriver&) = delete;
    UIDriver& operator=(const UIDriver&) = delete;

    // The first active object of that name under an active canvas, front canvases first; "A/B"
    // finds B under the first A.
    static GameObject* Find(const std::string& name);
    // Screen centre of an element's rectangle.
    static glm::vec2 ScreenCenter(const GameObject* obj);
    // Whether a touch at the element's centre would reach it (nothing else on top).
    static bool IsTappable(const GameObject* obj);

    // Press and lift at the element's centre. False (and nothing queued) when the object is missing,
    // inactive or not a UI element.
    bool Tap(GameObject* obj);
    bool Tap(const std::string& name);
    void TapAt(glm::vec2 screenPoint);
    // Press at from, move in equal steps over `frames` frames, lift at to.
    void Drag(glm::vec2 from, glm::vec2 to, int frames);
    bool Drag(GameObject* obj, glm::vec2 screenDelta, int frames);

    // Steps still to feed (the last one is seen one frame after it is fed).
    bool Busy() const;
    void Cancel();

private:
    struct Step {
        enum class Kind { Down, Move, Up } kind;
        glm::vec2 position;
    };
    void Enqueue(Step s);
    void OnFrameEnd();

    int m_PointerId;
    int m_Hook = 0;
    bool m_Down = false;
    glm::vec2 m_Last{0.0f};
    std::deque<Step> m_Steps;
};

}  // namespace engine
