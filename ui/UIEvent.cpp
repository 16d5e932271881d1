/*
 * Routes pointer events on a UI object to callbacks added from code. AddListener finds or creates
 * the object's UIEvent through a static map and adds the callback to the slot that SlotOf picks;
 * Fire later notifies that same slot. The map holds plain pointers, so a destroy listener erases
 * each entry along with its object.
 */
#include "ui/UIEvent.h"

#include "core/Tools.h"
#include "engine/scene/World.h"

namespace dravo {

namespace {
void WatchDestroyed() {
    // Destroyed objects leave the map, so a new object at the same address starts afresh.
    static bool watching = false;
    // One destroy listener serves the whole process; without this flag every AddListener call
    // would add another.
    if (watching) return;
    watching = true;
    engine::World::Instance().AddDestroyListener([](engine::GameObject* obj) { UIEvent::m_UIEvents.erase(obj); });
}
}  // namespace

UIEvent* UIEvent::Get(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* e = obj->GetComponent<UIEvent>()) return e;
    return obj->AddComponent<UIEvent>();
}

UIEvent::Slot* UIEvent::SlotOf(EventTriggerType kind) {
    switch (kind) {
        case EventTriggerType::PointerEnter: return &OnPointerEnterNotify;
        case EventTriggerType::PointerExit: return &OnPointerExitNotify;
        case EventTriggerType::PointerDown: return &OnPointerDownNotify;
        case EventTriggerType::PointerUp: return &OnPointerUpNotify;
        case EventTriggerType::PointerClick: return &OnPointerClickrNotify;
        case EventTriggerType::Drag: return &OnDragNotify;
        case EventTriggerType::BeginDrag: return &OnBeginDragNotify;
        case EventTriggerType::EndDrag: return &OnEndDragNotify;
    }
    // Reached for a value outside the listed kinds; callers test for null and then do nothing with
    // the slot.
    return nullptr;
}

void UIEvent::AddListener(engine::GameObject* obj, EventTriggerType kind, Callback callBack) {
    if (!obj) return;
    WatchDestroyed();
    UIEvent* e = nullptr;
    auto it = m_UIEvents.find(obj);
    // A component already marked destroyed is not reused: the entry is overwritten with what Get
    // returns.
    if (it != m_UIEvents.end() && !it->second->IsDestroyed()) {
        e = it->second;
    } else {
        e = Get(obj);
        m_UIEvents[obj] = e;
    }
    if (Slot* slot = e->SlotOf(kind)) *slot += std::move(callBack);
}

void UIEvent::RemoveListener(engine::GameObject* obj, EventTriggerType kind, const Callback& callBack) {
    auto it = m_UIEvents.find(obj);
    if (it == m_UIEvents.end() || it->second->IsDestroyed()) return;
    if (Slot* slot = it->second->SlotOf(kind)) *slot -= callBack;
}

bool UIEvent::Handles(const std::type_info& handler) const {
    if (EventTrigger::Handles(handler)) return true;
    // One callback in any of the three drag slots is enough, so listening for EndDrag alone also
    // makes this true.
    return OnBeginDragNotify.Count() > 0 || OnDragNotify.Count() > 0 || OnEndDragNotify.Count() > 0;
}

void UIEvent::Fire(EventTriggerType type, engine::PointerEventData& e) {
    // The trigger's own handling runs before the callbacks added from code.
    EventTrigger::Fire(type, e);
    if (Slot* slot = SlotOf(type)) Tools::Notify(*slot, e);
}

}  // namespace dravo
