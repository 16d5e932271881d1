#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/UiScreen.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void PreOrder(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* c : obj->GetTransform().Children()) PreOrder(c->GetGameObject(), out);
}
}  // namespace

void Canvas::Awake() { RectTransform::Ensure(GetGameObject()); }

void Canvas::OnEnable() {
    Registry().push_back(this);
    UpdateCanvas();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    if (auto* rt = Rect()) rt->SetDriven(false);
}

void Canvas::LateUpdate() {
    if (IsRootCanvas()) UpdateCanvas();
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry(); }

Canvas* Canvas::Find(const GameObject* obj) {
    for (const Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent())
        for (auto& c : t->GetGameObject()->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled()) return canvas;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().GetParent();
    return !parent || !Find(parent->GetGameObject());
}

Canvas* Canvas::RootCanvas() {
    Canvas* c = this;
    while (!c->IsRootCanvas()) c = Find(c->GetTransform().GetParent()->GetGameObject());
    return c;
}

bool Canvas::SortsItself() const { return m_OverrideSorting || IsRootCanvas(); }

const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    while (!c->SortsItself()) c = Find(c->GetTransform().GetParent()->GetGameObject());
    return c;
}

int Canvas::SortingLayerOrder() const { return SortingLayers::Order(SortingCanvas()->m_SortingLayer); }

RectTransform* Canvas::Rect() const { return RectTransform::Of(GetGameObject()); }
float Canvas::Width() const { return Rect() ? Rect()->Size().x : 0.0f; }
float Canvas::Height() const { return Rect() ? Rect()->Size().y : 0.0f; }

void Canvas::PlaceRoot() {
    RectTransform* rt = Rect();
    if (!rt) return;
    if (m_Mode == RenderMode::WorldSpace || !IsRootCanvas()) {
        rt->SetDriven(false);
        return;
    }
    glm::vec2 screen = UiScreen::Size();
    if (auto* scaler = GetGameObject()->GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        m_ScaleFactor = scaler->ScaleFactorFor(screen);
    rt->SetDriven(true);
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->SetSizeDelta(screen / m_ScaleFactor);
    rt->SetAnchoredPosition(glm::vec2(0.0f));
    // World space of the canvas = screen pixels, whatever the parent's pose.
    Transform& t = GetTransform();
    t.SetRotation(glm::quat(1, 0, 0, 0));
    glm::vec3 parentScale = t.GetParent() ? t.GetParent()->LossyScale() : glm::vec3(1.0f);
    auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
    t.SetLocalScale(glm::vec3(m_ScaleFactor / safe(parentScale.x), m_ScaleFactor / safe(parentScale.y),
                              m_ScaleFactor / safe(parentScale.z)));
    glm::vec2 pivot = rt->Pivot();
    t.SetPosition(glm::vec3(screen * pivot, 0.0f));
    rt->Apply();
}

void Canvas::UpdateCanvas() {
    PlaceRoot();
    if (RectTransform* rt = Rect()) LayoutRebuilder::Rebuild(rt);
}

void Canvas::ForceUpdateCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry())
        if (c->IsRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) c->UpdateCanvas();
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    // Hierarchy order breaks ties, so the later of two equal canvases draws on top.
    std::vector<GameObject*> order;
    for (GameObject* o : World::Instance().Objects())
        if (!o->GetTransform().GetParent() && !o->IsDestroyed()) PreOrder(o, order);
    std::vector<Canvas*> out;
    for (GameObject* o : order)
        for (auto& c : o->Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled() && canvas->SortsItself())
                out.push_back(canvas);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        int la = a->SortingLayerOrder(), lb = b->SortingLayerOrder();
        if (la != lb) return la < lb;
        return a->m_SortingOrder < b->m_SortingOrder;
    });
    return out;
}

}  // namespace engine
