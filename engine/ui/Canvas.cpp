/*
 * Fits root screen-space canvases over the screen, runs their layout and gives the order in which
 * canvases draw. Enabled canvases share one registry, which OnEnable fills and OnDisable empties.
 * Each frame LateUpdate updates root canvases only: PlaceRoot sets scale, size and position first,
 * then the layout is rebuilt from that rectangle. Whether a canvas is a root or sorts itself is
 * worked out from the hierarchy on each call, so moving or disabling a parent canvas takes effect
 * without any bookkeeping.
 */
#include "engine/ui/ComponentCast.h"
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
}  // namespace

void Canvas::Awake() { RectTransform::Ensure(GetGameObject()); }

void Canvas::OnEnable() {
    Registry().push_back(this);
    UpdateCanvas();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Hands the rectangle back, since a disabled canvas no longer places it.
    if (auto* rt = Rect()) rt->SetDriven(false);
}

void Canvas::LateUpdate() {
    if (IsRootCanvas()) UpdateCanvas();
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() { return Registry(); }

Canvas* Canvas::On(const GameObject* obj) {
    if (!obj) return nullptr;
    for (auto& c : obj->Components())
        if (auto* canvas = ComponentCast<Canvas>(c.get()); canvas && !canvas->IsDestroyed()) return canvas;
    return nullptr;
}

// The search starts at obj itself, so code looking for an outer canvas passes the parent. Inactive
// canvases are skipped, which makes a canvas under a disabled one a root.
Canvas* Canvas::Find(const GameObject* obj) {
    for (const Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent())
        for (auto& c : t->GetGameObject()->Components())
            if (auto* canvas = ComponentCast<Canvas>(c.get()); canvas && canvas->IsActiveAndEnabled()) return canvas;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    Transform* parent = GetTransform().GetParent();
    return !parent || !Find(parent->GetGameObject());
}

// Not being a root means that there is a parent and that Find on it succeeds, so neither result is
// checked for null. SortingCanvas relies on the same rule, because a root always sorts itself.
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
UiRect Canvas::PixelRect() const { return Rect() ? Rect()->WorldRect() : UiRect{}; }

void Canvas::PlaceRoot() {
    RectTransform* rt = Rect();
    if (!rt) return;
    if (m_Mode == RenderMode::WorldSpace || !IsRootCanvas()) {
        rt->SetDriven(false);
        return;
    }
    glm::vec2 screen = UiScreen::Size();
    // Without an enabled scaler the factor keeps its last value, which may be one a scaler gave
    // earlier.
    if (auto* scaler = GetGameObject()->GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        m_ScaleFactor = scaler->ScaleFactorFor(screen);
    rt->SetDriven(true);
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    // With both anchors in one corner the size delta is the whole size. A 2048 x 4096 screen at
    // factor 2 gives 1024 x 2048 units, and the scale below brings that back to screen pixels.
    rt->SetSizeDelta(screen / m_ScaleFactor);
    rt->SetAnchoredPosition(glm::vec2(0.0f));
    // World space of the canvas = screen pixels, whatever the parent's pose.
    // Set only what changed: every change re-dirties the world matrices of the whole UI tree.
    Transform& t = GetTransform();
    if (t.Rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    // Dividing by the parent's scale cancels it: factor 2 under a parent scaled 0.5 needs a local
    // scale of 4. A zero parent scale counts as 1, which keeps infinities out of the matrices.
    glm::vec3 parentScale = t.GetParent() ? t.GetParent()->LossyScale() : glm::vec3(1.0f);
    auto safe = [](float s) { return s == 0.0f ? 1.0f : s; };
    glm::vec3 scale(m_ScaleFactor / safe(parentScale.x), m_ScaleFactor / safe(parentScale.y),
                    m_ScaleFactor / safe(parentScale.z));
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
    // The position is that of the pivot, so a centred pivot on a 2048 x 4096 screen goes to (1024,
    // 2048) and the bottom-left corner lands on the origin.
    glm::vec3 position(screen * rt->Pivot(), 0.0f);
    // A world position computed through parents can carry rounding error, so an exact comparison
    // could dirty the tree again every frame.
    if (glm::any(glm::greaterThan(glm::abs(t.Position() - position), glm::vec3(1e-4f)))) t.SetPosition(position);
    rt->Apply();
}

void Canvas::UpdateCanvas() {
    PlaceRoot();
    if (RectTransform* rt = Rect()) LayoutRebuilder::Rebuild(rt);
}

void Canvas::ForceUpdateCanvases() {
    std::vector<Canvas*> roots;
    // The roots are collected first because a canvas enabled or disabled during an update changes
    // the registry, which would break a loop running over it.
    for (Canvas* c : Registry())
        if (c->IsRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) c->UpdateCanvas();
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    SortedCanvases(out);
    return out;
}

void Canvas::SortedCanvases(std::vector<Canvas*>& out) {
    // Hierarchy order breaks ties, so the later of two equal canvases draws on top. The order key of
    // a canvas is its root's place among the world's objects, then the sibling indices down to it.
    // Every touch asks this, so the entries and their keys are kept and refilled, never rebuilt.
    struct Entry {
        Canvas* canvas = nullptr;
        std::vector<int> key;
        const Transform* root = nullptr;
    };
    static std::vector<Entry> s_Entries;
    out.clear();
    // Only the first count entries belong to this call; those after it are left over from a longer
    // list. The static buffer also means that two calls must not overlap.
    size_t count = 0;
    for (Canvas* c : Registry()) {
        if (!c->IsActiveAndEnabled() || !c->SortsItself()) continue;
        if (s_Entries.size() <= count) s_Entries.emplace_back();
        Entry& e = s_Entries[count++];
        e.canvas = c;
        e.key.clear();
        const Transform* t = &c->GetTransform();
        // The walk goes upward, hence the reversal. For child 1 of child 0 of the world's third
        // object it collects 1, 0, -1, turned into -1, 0, 1 and finally 2, 0, 1.
        for (; t->GetParent(); t = t->GetParent()) e.key.push_back(t->GetSiblingIndex());
        e.key.push_back(-1);  // the root's place, filled below
        std::reverse(e.key.begin(), e.key.end());
        e.root = t;
    }
    if (count == 0) return;
    const auto& objects = World::Instance().Objects();
    for (size_t i = 0; i < count; ++i) {
        // A root missing from the list gets the list's size as its place, so it sorts after the
        // others.
        auto it = std::find(objects.begin(), objects.end(), s_Entries[i].root->GetGameObject());
        s_Entries[i].key[0] = static_cast<int>(it - objects.begin());
    }
    auto less = [](const Entry& a, const Entry& b) {
        int la = a.canvas->SortingLayerOrder(), lb = b.canvas->SortingLayerOrder();
        if (la != lb) return la < lb;
        if (a.canvas->m_SortingOrder != b.canvas->m_SortingOrder) return a.canvas->m_SortingOrder < b.canvas->m_SortingOrder;
        // Keys compare element by element and a prefix is less, so {2} comes before {2, 0} and a
        // parent draws beneath its nested canvas.
        return a.key < b.key;
    };
    // A stable insertion sort: the same order a stable sort gives, without its temporary buffer,
    // and the few canvases of a scene make it the quicker one too.
    for (size_t i = 1; i < count; ++i) {
        if (!less(s_Entries[i], s_Entries[i - 1])) continue;
        Entry moving = std::move(s_Entries[i]);
        size_t j = i;
        // Larger entries shift up until the gap fits: sorting orders 0, 5, 2 become 0, 2, 5 by
        // lifting the 2 and moving the 5. The strict comparison never passes an equal entry.
        for (; j > 0 && less(moving, s_Entries[j - 1]); --j) s_Entries[j] = std::move(s_Entries[j - 1]);
        s_Entries[j] = std::move(moving);
    }
    for (size_t i = 0; i < count; ++i) out.push_back(s_Entries[i].canvas);
}

}  // namespace engine
