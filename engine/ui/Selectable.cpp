/*
 * Derives a control's look from a few flags each time it is asked, so no stored state can fall out
 * of step. The pointer handlers and OnDisable change the flags, CurrentState ranks them, and the
 * tint, sprite and trigger getters choose by its answer.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroup::AllowsInteraction(GetGameObject()); }

// The order of the tests is the priority. A press dragged off the control stops showing Pressed,
// but shows it again on return, because m_PointerDown lasts until the pointer goes up.
Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (m_PointerDown && m_PointerInside) return State::Pressed;
    if (m_Selected) return State::Selected;
    if (m_PointerInside) return State::Highlighted;
    return State::Normal;
}

// Other transitions get white. The multiplier scales alpha too and nothing is capped at 1: a
// disabled alpha of 0.5 with multiplier 2 becomes 1.
Color Selectable::CurrentTint() const {
    if (m_Transition != Transition::ColorTint) return {1, 1, 1, 1};
    Color c;
    switch (CurrentState()) {
        case State::Highlighted: c = m_Colors.highlighted; break;
        case State::Pressed: c = m_Colors.pressed; break;
        case State::Selected: c = m_Colors.selected; break;
        case State::Disabled: c = m_Colors.disabled; break;
        default: c = m_Colors.normal; break;
    }
    float k = m_Colors.colorMultiplier;
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

SpritePtr Selectable::CurrentSprite() const {
    if (m_Transition != Transition::SpriteSwap) return nullptr;
    switch (CurrentState()) {
        case State::Highlighted: return m_Sprites.highlighted;
        case State::Pressed: return m_Sprites.pressed;
        case State::Selected: return m_Sprites.selected;
        case State::Disabled: return m_Sprites.disabled;
        default: return nullptr;
    }
}

// Unlike the tint and sprite, the trigger is returned whatever the transition is.
const std::string& Selectable::CurrentTrigger() const {
    switch (CurrentState()) {
        case State::Highlighted: return m_Triggers.highlighted;
        case State::Pressed: return m_Triggers.pressed;
        case State::Selected: return m_Triggers.selected;
        case State::Disabled: return m_Triggers.disabled;
        default: return m_Triggers.normal;
    }
}

void Selectable::OnPointerEnter(PointerEventData&) { m_PointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_PointerInside = false; }
// A press that starts while the control is disabled is ignored, yet a release always clears the
// flag.
void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) m_PointerDown = true;
}
void Selectable::OnPointerUp(PointerEventData&) { m_PointerDown = false; }

void Selectable::OnDisable() {
    m_PointerInside = false;
    m_PointerDown = false;
    m_Selected = false;
}

}  // namespace engine
