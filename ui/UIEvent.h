#pragma once
// Pointer callbacks on any UI object from code: panels and items add their click (and drag) handlers
// when they open or are enabled and remove them when they close or are disabled.
//
//     UIEvent::AddListener(ctrl->m_PlayBtn, EventTriggerType::PointerClick, MakeAction<&Panel::OnPlay>(this));
#include <map>

#include "engine/core/MulticastAction.h"
#include "engine/ui/EventTrigger.h"

namespace dravo {

using EventTriggerType = engine::EventTrigger::Type;

class UIEvent : public engine::EventTrigger {
public:
    using Callback = engine::Action<engine::PointerEventData&>;
    using Slot = engine::MulticastAction<engine::PointerEventData&>;

    // Every object given a listener, for the life of the process (an object's entry goes with it).
    static inline std::map<engine::GameObject*, UIEvent*> m_UIEvents;

    Slot OnPointerEnterNotify;
    Slot OnPointerExitNotify;
    Slot OnPointerClickrNotify;
    Slot OnPointerDownNotify;
    Slot OnPointerUpNotify;
    Slot OnBeginDragNotify;
    Slot OnDragNotify;
    Slot OnEndDragNotify;

    // The object's UIEvent, added when it has none.
    static UIEvent* Get(engine::GameObject* obj);
    // Adds callBack to the slot of kind (callbacks run in the order added); other kinds are ignored.
    static void AddListener(engine::GameObject* obj, EventTriggerType kind, Callback callBack);
    static void AddListener(engine::Component* c, EventTriggerType kind, Callback callBack) {
        if (c) AddListener(c->GetGameObject(), kind, std::move(callBack));
    }
    // Removes callBack from the slot of kind; nothing for an object never given a listener.
    static void RemoveListener(engine::GameObject* obj, EventTriggerType kind, const Callback& callBack);
    static void RemoveListener(engine::Component* c, EventTriggerType kind, const Callback& callBack) {
        if (c) RemoveListener(c->GetGameObject(), kind, callBack);
    }

    // The slot of a kind, or nothing for a number that names none.
    Slot* SlotOf(EventTriggerType kind);

    // Drags reach it when the trigger or a drag slot wants them.
    bool Handles(const std::type_info& handler) const override;

protected:
    void Fire(EventTriggerType type, engine::PointerEventData& e) override;
};

}  // namespace dravo
