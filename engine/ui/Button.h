#pragma once
// A button: its listeners run when a touch presses and is lifted over it without dragging away.
#include "engine/ui/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<>& OnClick() { return m_OnClick; }
    void OnPointerClick(PointerEventData& e) override;
    // Runs the click as a touch would (nothing when not usable).
    void Press();

private:
    CallbackList<> m_OnClick;
};

}  // namespace engine
