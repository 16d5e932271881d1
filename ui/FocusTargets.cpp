#include "ui/FocusTargets.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiScreen.h"
#include "ui/UIEvent.h"

namespace dravo {
namespace {

using engine::GameObject;
using engine::UiRect;

// The part of the element's rectangle that shows: inside the screen and every mask above it.
UiRect VisiblePart(const GameObject* obj) {
    UiRect r = FocusTargets::ScreenRect(obj);
    r = r.Intersect(UiRect::FromMinMax(glm::vec2(0.0f), engine::UiScreen::Size()));
    for (const engine::Transform* t = obj->GetTransform().GetParent(); t; t = t->GetParent())
        if (auto* mask = t->GetGameObject()->GetComponent<engine::RectMask2D>(); mask && mask->IsActiveAndEnabled())
            r = r.Intersect(mask->ClipRect());
    return r;
}

void Collect(GameObject* obj, std::vector<GameObject*>& out) {
    if (!obj->ActiveInHierarchy() || obj->IsDestroyed()) return;
    if (FocusTargets::Reachable(obj)) out.push_back(obj);
    for (engine::Transform* c : obj->GetTransform().Children()) Collect(c->GetGameObject(), out);
}

// The list that scrolls the element: the nearest scroll rect whose content holds it.
engine::ScrollRect* ListOf(const GameObject* obj, int axis) {
    for (const engine::Transform* t = obj->GetTransform().GetParent(); t; t = t->GetParent()) {
        auto* sr = t->GetGameObject()->GetComponent<engine::ScrollRect>();
        if (!sr || !sr->IsActiveAndEnabled() || !sr->Content()) continue;
        if (!obj->GetTransform().IsChildOf(&sr->Content()->GetTransform())) continue;
        if (axis < 0 || (axis == 1 ? sr->Vertical() : sr->Horizontal())) return sr;
    }
    return nullptr;
}

// The list's row (or column) that holds the element: the content's child above it.
const GameObject* CellOf(const GameObject* obj, const engine::ScrollRect* sr) {
    const engine::Transform* content = &sr->Content()->GetTransform();
    const engine::Transform* t = &obj->GetTransform();
    while (t->GetParent() && t->GetParent() != content) t = t->GetParent();
    return t->GetParent() == content ? t->GetGameObject() : obj;
}

// Screen pixels per unit of the content's parent along an axis.
float PixelsPerUnit(const engine::RectTransform* viewport, int axis) {
    float local = viewport->Rect().Size()[axis];
    float world = viewport->WorldRect().Size()[axis];
    return local > 0 && world > 0 ? world / local : engine::UIDriver::CanvasScale();
}

// Moves the content by a distance in screen pixels along an axis (+ up or right).
void Shift(engine::ScrollRect* sr, int axis, float pixels) {
    glm::vec2 p = sr->ContentPosition();
    p[axis] += pixels / PixelsPerUnit(sr->Viewport(), axis);
    sr->StopMovement();
    sr->SetContentPosition(p);
    engine::Canvas::ForceUpdateCanvases();
}

}  // namespace

UiRect FocusTargets::ScreenRect(const GameObject* obj) {
    engine::RectTransform* rt = obj ? engine::RectTransform::Of(obj) : nullptr;
    return rt ? rt->WorldRect() : UiRect{};
}

bool FocusTargets::Acts(const GameObject* obj) {
    if (!obj || obj->IsDestroyed()) return false;
    bool acts = false;
    for (const auto& c : obj->Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<const engine::Selectable*>(c.get()); s && !s->IsInteractable()) return false;
        if (dynamic_cast<const engine::InputField*>(c.get())) acts = true;
        if (auto* b = dynamic_cast<engine::Button*>(c.get()); b && b->OnClick().Count() > 0) acts = true;
        if (auto* e = dynamic_cast<const UIEvent*>(c.get());
            e && (e->OnPointerClickrNotify.Count() > 0 || e->OnPointerDownNotify.Count() > 0))
            acts = true;
        if (auto* t = dynamic_cast<const engine::EventTrigger*>(c.get());
            t && (t->Listens(EventTriggerType::PointerClick) || t->Listens(EventTriggerType::PointerDown)))
            acts = true;
    }
    return acts;
}

bool FocusTargets::Reachable(const GameObject* obj) {
    if (!Acts(obj) || !engine::UIDriver::IsVisible(obj)) return false;
    UiRect shown = VisiblePart(obj);
    if (shown.width <= 0.5f || shown.height <= 0.5f) return false;
    // A list scrolls a cut-off row into view; anything else mostly hidden behind a mask (a header
    // that slid under the title bar) waits until it shows.
    UiRect whole = ScreenRect(obj);
    if (!ListOf(obj, -1) && shown.width * shown.height < 0.5f * whole.width * whole.height) return false;
    GameObject* top = engine::UiRaycaster::RaycastTop(shown.Center());
    return top && top->GetTransform().IsChildOf(&obj->GetTransform());
}

std::vector<GameObject*> FocusTargets::Under(GameObject* root) {
    std::vector<GameObject*> out;
    if (!root) return out;
    engine::Canvas::ForceUpdateCanvases();
    Collect(root, out);
    return out;
}

GameObject* FocusTargets::Nearest(const UiRect& from, glm::vec2 direction, const std::vector<GameObject*>& candidates,
                                  const GameObject* exclude) {
    const int axis = std::fabs(direction.x) > std::fabs(direction.y) ? 0 : 1, across = 1 - axis;
    const float sign = direction[axis] < 0 ? -1.0f : 1.0f;
    // First what lies past the focused element's edge (a row's other button that only sits a
    // little lower is not the next row); only when nothing does, what lies past its centre and
    // in line with it.
    const float edge = (sign > 0 ? from.Max()[axis] : from.Min()[axis]) * sign;
    for (bool pastEdge : {true, false}) {
        GameObject* best = nullptr;
        float bestCost = std::numeric_limits<float>::max();
        for (GameObject* c : candidates) {
            if (c == exclude) continue;
            UiRect r = ScreenRect(c);
            glm::vec2 delta = r.Center() - from.Center();
            float along = delta[axis] * sign;
            if (along <= 1.0f || (pastEdge && r.Center()[axis] * sign < edge)) continue;
            // How far apart the two are across the direction (0 when they overlap): what lies in
            // line comes before what is merely close.
            float gap = std::max(0.0f, std::max(r.Min()[across], from.Min()[across]) -
                                           std::min(r.Max()[across], from.Max()[across]));
            if (!pastEdge && gap > 0) continue;  // no jumping to another row sideways
            float cost = along + 4.0f * gap + 0.25f * std::fabs(delta[across]);
            if (cost < bestCost) {
                bestCost = cost;
                best = c;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

GameObject* FocusTargets::First(const std::vector<GameObject*>& candidates) {
    GameObject* best = nullptr;
    UiRect bestRect;
    for (GameObject* c : candidates) {
        UiRect r = ScreenRect(c);
        // One row when their tops are within a few pixels; the left one first.
        bool higher = !best || r.Max().y > bestRect.Max().y + 4.0f ||
                      (std::fabs(r.Max().y - bestRect.Max().y) <= 4.0f && r.x < bestRect.x);
        if (higher) {
            best = c;
            bestRect = r;
        }
    }
    return best;
}

bool FocusTargets::ScrollIntoView(GameObject* obj) {
    if (!obj) return false;
    bool moved = false;
    // Innermost list first: an outer list then sees where the inner one put the element.
    for (const engine::Transform* t = obj->GetTransform().GetParent(); t; t = t->GetParent()) {
        auto* sr = t->GetGameObject()->GetComponent<engine::ScrollRect>();
        if (!sr || !sr->IsActiveAndEnabled() || !sr->Content() ||
            !obj->GetTransform().IsChildOf(&sr->Content()->GetTransform()))
            continue;
        UiRect view = sr->Viewport()->WorldRect();
        const GameObject* cell = CellOf(obj, sr);
        for (int axis : {1, 0}) {
            if (!(axis == 1 ? sr->Vertical() : sr->Horizontal())) continue;
            // The whole row when it fits, otherwise the element.
            UiRect r = ScreenRect(cell);
            if (r.Size()[axis] > view.Size()[axis]) r = ScreenRect(obj);
            float lo = r.Min()[axis], hi = r.Max()[axis], vlo = view.Min()[axis], vhi = view.Max()[axis];
            float shift = 0.0f;
            // A list starts at its top (vertical) or its left (horizontal).
            bool tooLong = hi - lo > vhi - vlo;
            if (axis == 1) {
                if (hi > vhi || tooLong) shift = vhi - hi;
                else if (lo < vlo) shift = vlo - lo;
            } else {
                if (lo < vlo || tooLong) shift = vlo - lo;
                else if (hi > vhi) shift = vhi - hi;
            }
            if (std::fabs(shift) < 0.5f) continue;
            Shift(sr, axis, shift);
            moved = true;
        }
    }
    return moved;
}

namespace {

// One step of the list towards +axis or -axis, at most `step` pixels and as far as it goes.
bool StepList(engine::ScrollRect* sr, int axis, bool forward, float step) {
    UiRect view = sr->Viewport()->WorldRect(), content = FocusTargets::ScreenRect(sr->Content()->GetGameObject());
    // Going towards +axis shows what lies beyond the view's high edge: the content moves the other way.
    float room = forward ? content.Max()[axis] - view.Max()[axis] : view.Min()[axis] - content.Min()[axis];
    if (room <= 0.5f) return false;
    step = std::min(room, std::max(step, 1.0f));
    Shift(sr, axis, forward ? -step : step);
    return true;
}

engine::ScrollRect* ListUnder(GameObject* obj, const UiRect& from, int axis) {
    if (!obj->ActiveInHierarchy()) return nullptr;
    if (auto* sr = obj->GetComponent<engine::ScrollRect>(); sr && sr->IsActiveAndEnabled() && sr->Content() &&
                                                            (axis == 1 ? sr->Vertical() : sr->Horizontal())) {
        // Only a list whose window the element lies over (a header laid over the list's top), not
        // one that merely sits beside it (a button bar under a list).
        UiRect view = sr->Viewport()->WorldRect();
        const glm::vec2 c = from.Center();
        if (c.x > view.Min().x && c.x < view.Max().x && c.y > view.Min().y && c.y < view.Max().y) return sr;
    }
    for (engine::Transform* c : obj->GetTransform().Children())
        if (engine::ScrollRect* sr = ListUnder(c->GetGameObject(), from, axis)) return sr;
    return nullptr;
}

}  // namespace

bool FocusTargets::ScrollOn(GameObject* obj, glm::vec2 direction) {
    if (!obj) return false;
    const int axis = std::fabs(direction.x) > std::fabs(direction.y) ? 0 : 1;
    engine::ScrollRect* sr = ListOf(obj, axis);
    return sr && StepList(sr, axis, direction[axis] > 0, ScreenRect(CellOf(obj, sr)).Size()[axis]);
}

bool FocusTargets::ScrollBeside(GameObject* root, const UiRect& from, glm::vec2 direction) {
    if (!root) return false;
    const int axis = std::fabs(direction.x) > std::fabs(direction.y) ? 0 : 1;
    engine::ScrollRect* sr = ListUnder(root, from, axis);
    return sr && StepList(sr, axis, direction[axis] > 0, from.Size()[axis]);
}

}  // namespace dravo
