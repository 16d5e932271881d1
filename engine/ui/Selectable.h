#pragma once
// The shared part of buttons, sliders and input fields: whether it can be used, and the look it
// shows for its state (normal, highlighted, pressed, selected, disabled).
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    struct ColorBlock {
        Color normal{1, 1, 1, 1};
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.784f, 0.784f, 0.784f, 1};
        Color selected{0.96f, 0.96f, 0.96f, 1};
        Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
        float colorMultiplier = 1.0f;
        float fadeDuration = 0.1f;
    };
    struct SpriteState {
        SpritePtr highlighted, pressed, selected, disabled;
    };
    struct AnimationTriggers {
        std::string normal = "Normal", highlighted = "Highlighted", pressed = "Pressed", selected = "Selected",
                    disabled = "Disabled";
    };

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool v) { m_Interactable = v; }
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return m_Target; }
    void SetTargetGraphic(Graphic* g) { m_Target = g; }
    Transition GetTransition() const { return m_Transition; }
    void SetTransition(Transition t) { m_Transition = t; }
    ColorBlock& Colors() { return m_Colors; }
    SpriteState& Sprites() { return m_Sprites; }
    AnimationTriggers& Triggers() { return m_Triggers; }

    State CurrentState() const;
    // The tint, sprite and trigger for the current state, for the renderer and animators.
    Color CurrentTint() const;
    SpritePtr CurrentSprite() const;  // null: the target's own sprite
    const std::string& CurrentTrigger() const;

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDisable() override;

protected:
    // Only what takes the keyboard (an input field) becomes selected; a tapped button does not stay
    // in a selected look.
    bool m_PointerInside = false;
    bool m_PointerDown = false;
    bool m_Selected = false;

private:
    bool m_Interactable = true;
    Graphic* m_Target = nullptr;
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors;
    SpriteState m_Sprites;
    AnimationTriggers m_Triggers;
};

}  // namespace engine
