/*
 * Turns the frame's touches and wheel turns into callbacks on the objects under them. Only the
 * most recently enabled system processes input. A finger id maps to one pointer state, which goes
 * through Press, then Move, then Release; Press records the pressed and draggable objects that the
 * later steps act on. Submit sends a made-up pointer through the same Press and Release. Handlers
 * may destroy objects at any step, so the stored object pointers are nulled through Forget and
 * checked again before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {
namespace {
// Works as a stack: the last entry is the current system, and disabling it gives control back to
// the one enabled before.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> s;
    return s;
}
constexpr float kDoubleClickSeconds = 0.3f;

bool Ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// The nearest object, from a upward, that b also lies under; null when the two share no ancestor.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = &a->GetTransform(); t; t = t->GetParent())
        if (b->GetTransform().IsChildOf(t)) return t->GetGameObject();
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() {
    static bool s_Listening = false;  // destroy listeners outlive World::Reset: register once
    if (!s_Listening) {
        s_Listening = true;
        World::Instance().AddDestroyListener(&EventSystem::ForgetFreed);
    }
    Systems().push_back(this);
}

void EventSystem::OnDisable() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Lifting every pointer lets pressed buttons and running drags finish cleanly.
    for (auto& [id, p] : m_Pointers)
        if (p.live) {
            // Repeated for each pointer, because the handlers run by the previous release may have
            // destroyed objects that this one refers to.
            ForgetDeadObjects();
            Release(p);
        }
    m_Pointers.clear();
    SetSelectedGameObject(nullptr);
}

void EventSystem::Update() {
    if (Current() == this) Process();
}

GameObject* EventSystem::RaycastTop(glm::vec2 screenPoint) { return UiRaycaster::RaycastTop(screenPoint); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // A live touch is tested where it is now, so a caller earlier in the frame gets a fresh answer.
    bool any = false;
    for (const Touch& t : Input::Touches()) {
        // A negative id asks about any finger.
        if (pointerId >= 0 && t.fingerId != pointerId) continue;
        if (Ended(t)) continue;
        any = true;
        if (RaycastTop(t.position)) return true;
    }
    // A touch that was tested and hit nothing is a final no. The stored hover is used only for a
    // given id that has no unfinished touch in the input.
    if (any || pointerId < 0) return false;
    auto it = m_Pointers.find(pointerId);
    return it != m_Pointers.end() && it->second.live && it->second.data.pointerEnter != nullptr;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = m_Pointers.find(pointerId);
    // The entry outlives the lift, so the last data can still be read until OnDisable clears the
    // map.
    return it == m_Pointers.end() ? nullptr : &it->second.data;
}

void EventSystem::ForgetFreed(GameObject* freed) {
    // Told by the world before an object's memory goes, so no pointer kept here ever dangles.
    for (EventSystem* es : Systems()) es->Forget([freed](const GameObject* o) { return o == freed; });
}

void EventSystem::ForgetDeadObjects() {
    // Freed objects were dropped as they went (ForgetFreed); here go those destroyed or queued for it.
    Forget([](const GameObject* o) { return o->IsDestroyed(); });
}

template <typename Dead>
void EventSystem::Forget(Dead&& dead) {
    // Takes the pointer by reference so that the field itself becomes null. An object pointer
    // added to the system or to its pointer data needs a line here too, or it would dangle once
    // the object is freed.
    auto fix = [&](GameObject*& o) {
        if (o && dead(o)) o = nullptr;
    };
    fix(m_Selected);
    fix(m_SubmitHit);
    for (auto& [id, p] : m_Pointers) {
        PointerEventData& d = p.data;
        fix(d.pointerCurrentRaycast);
        fix(d.pointerPressRaycast);
        fix(d.pointerEnter);
        fix(d.pointerPress);
        fix(d.rawPointerPress);
        fix(d.pointerDrag);
        fix(p.lastPress);
        p.hovered.erase(std::remove_if(p.hovered.begin(), p.hovered.end(), [&](GameObject* o) { return dead(o); }),
                        p.hovered.end());
    }
}

void EventSystem::Process() {
    // The frame's touches are copied (handlers may feed input) into a buffer kept for the next frame;
    // a nested call (a handler processing again) uses its own.
    std::vector<Touch> nestedTouches;
    std::vector<int> nestedSeen;
    bool nested = m_Processing;
    std::vector<Touch>& touches = nested ? nestedTouches : m_TouchBuffer;
    std::vector<int>& seen = nested ? nestedSeen : m_SeenBuffer;
    touches.assign(Input::Touches().begin(), Input::Touches().end());
    seen.clear();
    // A live pointer forces a pass even without touches, since it still has to be lifted.
    bool anyLive = std::any_of(m_Pointers.begin(), m_Pointers.end(), [](auto& kv) { return kv.second.live; });
    // Raycasts see the layout of the last frame's end (and every placement set since).
    if (touches.empty() && !anyLive && Input::ScrollEvents().empty()) return;
    m_Processing = true;
    ForgetDeadObjects();
    // A nested pass leaves the wheel alone, otherwise the same turn would be delivered twice.
    if (!nested)
        for (const ScrollEvent& e : std::vector<ScrollEvent>(Input::ScrollEvents())) DeliverScroll(e);
    for (const Touch& t : touches) {
        PointerState& p = m_Pointers[t.fingerId];
        p.data.pointerId = t.fingerId;
        seen.push_back(t.fingerId);
        // The serial tells touches apart when a finger id is used again, so a new touch starts
        // with a press and is not taken for a move of the old one.
        if (!p.live || p.serial != t.serial) {
            // An ended touch can still be listed in a later pass; without this test it would press
            // and click a second time.
            if (t.serial == p.lastEndedSerial && t.serial != 0) continue;  // an ended touch already handled
            if (p.live) Release(p);  // the old press vanished without an end
            p.serial = t.serial;
            p.live = true;
            Press(p, t.position);
        } else {
            Move(p, t.position);
        }
        // Checked after the press as well, so a tap that begins and ends within one frame still
        // gets both its press and its lift.
        if (Ended(t)) {
            Release(p);
            p.lastEndedSerial = t.serial;
        }
    }
    // A touch that ended and was cleared before this frame saw it: lift it where it was last seen.
    for (auto& [id, p] : m_Pointers)
        if (p.live && std::find(seen.begin(), seen.end(), id) == seen.end()) Release(p);
    // Restores the value from entry: a nested pass leaves the flag set, so the outer one keeps its
    // buffers to itself.
    m_Processing = nested;
}

void EventSystem::DeliverScroll(const ScrollEvent& e) {
    PointerEventData d;
    d.pointerId = -1;
    d.position = e.position;
    d.pointerCurrentRaycast = RaycastTop(e.position);
    // Up the hierarchy to the first handler that scrolls that way; a plain wheel over a list that
    // only scrolls sideways then turns it sideways.
    for (glm::vec2 delta : {e.delta, glm::vec2(e.delta.y, 0.0f)}) {
        if (delta == glm::vec2(0.0f)) continue;
        for (Transform* t = d.pointerCurrentRaycast ? &d.pointerCurrentRaycast->GetTransform() : nullptr; t;
             t = t->GetParent()) {
            d.scrollDelta = delta;
            // Once a handler has set used, any further handler on the same object is passed over.
            ExecuteEvents::Execute<IScrollHandler>(t->GetGameObject(), [&](IScrollHandler& h) {
                if (!d.used) h.OnScroll(d);
            });
            if (d.used) return;
        }
        // Only a purely vertical turn gets the second try: (0, 3) is offered again as (3, 0),
        // while (2, 3) is offered once as it is.
        if (e.delta.x != 0.0f) return;
    }
}

void EventSystem::SetSelectedGameObject(GameObject* obj) {
    if (obj == m_Selected) return;
    GameObject* old = m_Selected;
    // Stored before the callbacks, so a handler that asks for the selection sees the new one, and
    // selecting the same object again from there does nothing.
    m_Selected = obj;
    ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(obj, [](ISelectHandler& h) { h.OnSelect(); });
}

// During Submit the chosen object stands in for the raycast, so something lying on top of the
// element can't take the press or the lift.
GameObject* EventSystem::HitAt(glm::vec2 screenPoint) const {
    return m_SubmitHit ? m_SubmitHit : RaycastTop(screenPoint);
}

bool EventSystem::Submit(GameObject* target) {
    RectTransform* rt = target && !target->IsDestroyed() && target->ActiveInHierarchy() ? RectTransform::Of(target) : nullptr;
    if (!rt) return false;
    glm::vec2 centre = rt->WorldCenter();
    // The deepest graphic under the centre when it belongs to the element (as a finger would hit
    // it), otherwise the element itself.
    GameObject* hit = RaycastTop(centre);
    if (!hit || !hit->GetTransform().IsChildOf(&target->GetTransform())) hit = target;
    PointerState& p = m_Pointers[kSubmitPointerId];
    // A submit made from inside another submit's handler finds the pointer still live, so that
    // press is lifted first.
    if (p.live) Release(p);
    p.data.pointerId = kSubmitPointerId;
    p.live = true;
    bool processing = m_Processing;
    // Makes a Process call from a handler count as nested, with its own buffers and no wheel
    // events.
    m_Processing = true;
    m_SubmitHit = hit;
    Press(p, centre);
    Release(p);
    m_SubmitHit = nullptr;
    m_Processing = processing;
    // True says that the press and lift were carried out, not that a handler took them.
    return true;
}

void EventSystem::Press(PointerState& p, glm::vec2 position) {
    PointerEventData& d = p.data;
    d.position = position;
    d.delta = glm::vec2(0.0f);
    d.pressPosition = position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    GameObject* hit = HitAt(position);
    d.pointerCurrentRaycast = hit;
    d.pointerPressRaycast = hit;
    HandleEnterExit(p, hit);
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // A press on something without a select handler above it passes null here and so clears the
    // selection.
    if (selectable != m_Selected) SetSelectedGameObject(selectable);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only handles clicks has no down handler to claim the press, so it is recorded
    // here; Release clicks nothing but the recorded object.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::TimeSinceStart();
    // The gap runs from press to press. Presses on one object at 1.0, 1.2 and 1.4 seconds count 1,
    // 2, 3, and one at 1.8 starts again at 1. lastPress is needed because Release clears
    // pointerPress.
    if (pressed && pressed == p.lastPress && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    p.lastPress = pressed;
    d.rawPointerPress = hit;
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& p, glm::vec2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    GameObject* hit = RaycastTop(position);
    d.pointerCurrentRaycast = hit;
    // Runs even for a finger at rest, since objects can move or appear beneath it.
    HandleEnterExit(p, hit);
    if (!d.pointerDrag || d.delta == glm::vec2(0.0f)) return;
    if (!d.dragging) {
        glm::vec2 moved = d.position - d.pressPosition;
        // Measured from the press point, so slow movement adds up. Squared lengths avoid a root:
        // with a threshold of 10, a move of (6, 8) gives 100 against 100 and starts the drag.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= m_DragThreshold * m_DragThreshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    // Checked again because OnBeginDrag may have destroyed the dragged object, which nulls the
    // pointer.
    if (!d.dragging || !d.pointerDrag) return;
    // A drag takes the touch away from whatever it pressed.
    if (d.pointerPress != d.pointerDrag) {
        // The pressed object gets its up event now, and clearing pointerPress keeps Release from
        // sending another. An object that handles both press and drag keeps its press until the
        // lift.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

// The order is up, click, end of drag, then exit, with the press and drag fields cleared only
// after the handlers that read them.
void EventSystem::Release(PointerState& p) {
    PointerEventData& d = p.data;
    GameObject* hit = HitAt(d.position);
    d.pointerCurrentRaycast = hit;
    ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // A click needs the lift to land on the pressed object or on a child whose nearest click
    // handler it is.
    if (d.pointerPress && d.pointerPress == clickTarget && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(d.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // A drag that never passed the threshold had no begin event, so it gets no end event.
    if (d.pointerDrag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A lifted finger is over nothing.
    HandleEnterExit(p, nullptr);
    p.live = false;
}

// Keeps hovered equal to the chain of objects told that the pointer entered them, and sends only
// the differences when the target changes.
void EventSystem::HandleEnterExit(PointerState& p, GameObject* target) {
    PointerEventData& d = p.data;
    // Also taken when the entered object was destroyed and its pointer nulled: the ancestors left
    // in hovered get their exits before the new chain is entered.
    if (!target || !d.pointerEnter) {
        // Deepest first: the chain above the entered object, then anything else still hovered.
        std::vector<GameObject*> order;
        for (Transform* t = d.pointerEnter ? &d.pointerEnter->GetTransform() : nullptr; t; t = t->GetParent())
            if (std::find(p.hovered.begin(), p.hovered.end(), t->GetGameObject()) != p.hovered.end())
                order.push_back(t->GetGameObject());
        for (GameObject* h : p.hovered)
            if (std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
        // Emptied before the callbacks; the loop runs over its own copy in order.
        p.hovered.clear();
        for (GameObject* h : order)
            ExecuteEvents::Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        if (!target) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter == target) return;
    // Shared ancestors stay hovered. Going from C to its sibling D under B exits C and enters D,
    // while B hears nothing.
    GameObject* common = CommonRoot(d.pointerEnter, target);
    if (d.pointerEnter) {
        for (Transform* t = &d.pointerEnter->GetTransform(); t; t = t->GetParent()) {
            GameObject* o = t->GetGameObject();
            if (o == common) break;
            ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), o), p.hovered.end());
        }
    }
    d.pointerEnter = target;
    // Enters run from the target upward and stop below the shared ancestor; with none, they go on
    // to the root.
    for (Transform* t = &target->GetTransform(); t; t = t->GetParent()) {
        GameObject* o = t->GetGameObject();
        if (o == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        p.hovered.push_back(o);
    }
}

}  // namespace engine
