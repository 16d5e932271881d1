#pragma once
// Pointer events of any object as callbacks, by kind, for code that wires behaviour to objects
// that have no component of their own.
#include <map>

#include "engine/scene/Component.h"
#include "engine/ui/CallbackList.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IHandlerGate {
public:
    // The numbering templates use.
    enum class Type { PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5,
                      BeginDrag = 13, EndDrag = 14 };

    CallbackList<PointerEventData&>& Entry(Type type) { return m_Entries[type]; }
    // Whether any callback waits for events of that kind.
    bool Listens(Type type) const { return HasAny(type); }

    // Drags go to the trigger only when it has drag callbacks, so a trigger on a list cell for taps
    // leaves the scrolling to the list.
    bool Handles(const std::type_info& handler) const override {
        if (handler == typeid(IBeginDragHandler) || handler == typeid(IDragHandler) || handler == typeid(IEndDragHandler))
            return HasAny(Type::BeginDrag) || HasAny(Type::Drag) || HasAny(Type::EndDrag);
        return true;
    }

    void OnPointerEnter(PointerEventData& e) override { Fire(Type::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(Type::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(Type::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(Type::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(Type::PointerClick, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(Type::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(Type::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(Type::EndDrag, e); }

protected:
    virtual void Fire(Type type, PointerEventData& e) {
        auto it = m_Entries.find(type);
        if (it != m_Entries.end()) it->second.Invoke(e);
    }

private:
    bool HasAny(Type t) const {
        auto it = m_Entries.find(t);
        return it != m_Entries.end() && it->second.Count() > 0;
    }
    std::map<Type, CallbackList<PointerEventData&>> m_Entries;
};

}  // namespace engine
