#pragma once
// The frame drawn over the element that has the keyboard's focus: a gold outline with a dark edge,
// a ring around round buttons, on a canvas of its own in front of every panel. It follows the
// element as its owner places it each frame end (scrolling, tweens) and never takes a touch.
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace dravo {

class FocusFrame : public engine::Component {
public:
    // Made on a root object of its own: a frame canvas stays out of every panel's layout.
    static FocusFrame* Create();

    // Drawn over target from the next Place on; null hides it. The owner keeps target alive or
    // calls Show(nullptr) before it goes.
    void Show(engine::GameObject* target);
    engine::GameObject* Target() const { return m_Target; }
    bool Shown() const;
    // The outline's outer rectangle on the screen as last placed.
    engine::UiRect PlacedRect() const { return m_Placed; }
    bool Round() const { return m_Round; }
    // Brings the frame to its target's rectangle as it is now.
    void Place();

    // Outline width and its distance outside the element, in UI units of the canvas.
    static constexpr float kWidth = 7.0f;
    static constexpr float kGap = 8.0f;

    void Awake() override;

private:
    engine::RectTransform* Bar(const char* name, engine::Transform* parent, bool dark);

    engine::GameObject* m_Target = nullptr;
    engine::Canvas* m_Canvas = nullptr;
    engine::GameObject* m_Box = nullptr;
    engine::GameObject* m_Ring = nullptr;
    engine::RectTransform* m_Bars[8] = {};
    engine::RectTransform* m_Rings[2] = {};
    engine::UiRect m_Placed;
    bool m_Round = false;
};

}  // namespace dravo
