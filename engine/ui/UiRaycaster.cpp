#include "engine/ui/ComponentCast.h"
#include "engine/ui/UiRaycaster.h"

#include <deque>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The graphics drawn as part of this canvas: its subtree, minus canvases that sort themselves.
void CollectGraphics(GameObject* obj, const Canvas* owner, std::vector<Graphic*>& out) {
    if (!obj->ActiveInHierarchy() || obj->IsDestroyed()) return;
    if (Canvas* c = Canvas::On(obj); c && c != owner && c->IsActiveAndEnabled() && c->SortsItself()) return;
    for (auto& comp : obj->Components())
        if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
    for (Transform* t : obj->GetTransform().Children()) CollectGraphics(t->GetGameObject(), owner, out);
}

}  // namespace

std::vector<Graphic*> UiRaycaster::DrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvas::SortedCanvases()) CollectGraphics(c->GetGameObject(), c, out);
    return out;
}

namespace {

// The five roles a raycast asks every component about, looked up once per dynamic type: a touch walks
// every interface component each frame, and one probe beats five casts.
struct Roles {
    Canvas* canvas;
    RectTransform* rect;
    Graphic* graphic;
    const ICanvasRaycastFilter* filter;
    CanvasGroup* group;
};

Roles RolesOf(Component* c) {
    struct Offsets {
        std::ptrdiff_t canvas, rect, graphic, filter, group;
    };
    static detail::CastTable s_Index;  // type -> index into s_Offsets
    static std::vector<Offsets> s_Offsets;
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t at = s_Index.Find(type);
    if (at == detail::CastTable::kUnknown) {
        auto off = [c](const void* p) {
            return p ? static_cast<const char*>(p) - reinterpret_cast<const char*>(c) : kNone;
        };
        s_Offsets.push_back({off(ComponentCast<Canvas>(c)), off(ComponentCast<RectTransform>(c)),
                             off(ComponentCast<Graphic>(c)), off(ComponentCast<ICanvasRaycastFilter>(c)),
                             off(ComponentCast<CanvasGroup>(c))});
        at = static_cast<std::ptrdiff_t>(s_Offsets.size() - 1);
        s_Index.Insert(type, at);
    }
    const Offsets& o = s_Offsets[static_cast<size_t>(at)];
    auto as = [c](std::ptrdiff_t off) { return off == kNone ? nullptr : reinterpret_cast<char*>(c) + off; };
    return {reinterpret_cast<Canvas*>(as(o.canvas)), reinterpret_cast<RectTransform*>(as(o.rect)),
            reinterpret_cast<Graphic*>(as(o.graphic)), reinterpret_cast<const ICanvasRaycastFilter*>(as(o.filter)),
            reinterpret_cast<CanvasGroup*>(as(o.group))};
}

// One walk down a canvas's tree: each node's rectangle comes from its parent's, canvas groups and
// raycast filters are gathered on the way down, and every graphic is tested once. Graphics hit are
// appended in drawing order.
struct HitWalk {
    glm::vec2 point;
    const Canvas* owner;
    std::vector<Graphic*>& hits;
    std::vector<const ICanvasRaycastFilter*>& filters;
    std::vector<Graphic*>& scratch;

    void Visit(GameObject* obj, const UiRect& parentRect, bool parentHasRect, bool allowed) {
        if (!obj->ActiveInHierarchy() || obj->IsDestroyed()) return;
        RectTransform* rt = nullptr;
        size_t filterMark = filters.size();
        size_t graphicsAt = scratch.size();
        for (auto& comp : obj->Components()) {
            Component* c = comp.get();
            if (c->IsDestroyed()) continue;
            const Roles roles = RolesOf(c);
            if (auto* canvas = roles.canvas; canvas && canvas != owner && canvas->IsActiveAndEnabled() &&
                                             canvas->SortsItself()) {
                filters.resize(filterMark);
                scratch.resize(graphicsAt);
                return;
            }
            if (auto* r = roles.rect) rt = r;
            if (auto* g = roles.graphic; g && g->IsActiveAndEnabled()) scratch.push_back(g);
            if (auto* f = roles.filter; f && c->IsActiveAndEnabled()) filters.push_back(f);
            if (auto* group = roles.group; group && group->IsActiveAndEnabled())
                allowed = group->IgnoreParentGroups() ? group->BlocksRaycasts() : allowed && group->BlocksRaycasts();
        }
        UiRect rect;
        if (rt) {
            UiRect pr = parentHasRect ? parentRect : UiRect{};
            if (parentHasRect) rt->ApplyIn(pr);
            rect = rt->RectIn(pr);
        }
        for (size_t i = graphicsAt; i < scratch.size(); ++i) {
            Graphic* g = scratch[i];
            if (!rt || !allowed || !g->RaycastTarget()) continue;
            if (!rect.Contains(rt->WorldToLocalAsPlaced(point))) continue;
            bool pass = true;
            for (const ICanvasRaycastFilter* f : filters)
                if (!f->IsRaycastLocationValid(point)) {
                    pass = false;
                    break;
                }
            if (pass) hits.push_back(g);
        }
        scratch.resize(graphicsAt);
        for (Transform* t : obj->GetTransform().Children()) Visit(t->GetGameObject(), rect, rt != nullptr, allowed);
        filters.resize(filterMark);
    }
};

}  // namespace

namespace {

// Every touch raycasts each frame; the lists of a raycast are kept between calls (one set per
// nesting depth, should a filter raycast) so that a touch allocates nothing.
struct Scratch {
    std::vector<Canvas*> canvases;
    std::vector<Graphic*> inCanvas, graphics, hits;
    std::vector<const ICanvasRaycastFilter*> filters;
};
std::deque<Scratch> s_Scratch;
size_t s_Depth = 0;

// Appends the hits to `out`, topmost first, and returns the topmost. Without `out` only the topmost
// is wanted, so the walk stops after the front canvas that has any hit.
Graphic* Raycast(glm::vec2 p, std::vector<Graphic*>* out) {
    if (s_Scratch.size() <= s_Depth) s_Scratch.emplace_back();
    Scratch& s = s_Scratch[s_Depth++];
    bool firstCanvasOnly = out == nullptr;
    std::vector<Graphic*>& hits = out ? *out : s.hits;
    hits.clear();
    Canvas::SortedCanvases(s.canvases);
    for (auto it = s.canvases.rbegin(); it != s.canvases.rend(); ++it) {
        Canvas* c = *it;
        if (!c->RaycastEnabled()) continue;
        s.inCanvas.clear();
        s.filters.clear();
        s.graphics.clear();
        HitWalk walk{p, c, s.inCanvas, s.filters, s.graphics};
        GameObject* root = c->GetGameObject();
        RectTransform* rootRt = RectTransform::Of(root);
        RectTransform* parentRt = rootRt ? rootRt->ParentRectTransform() : nullptr;
        Transform* parent = root->GetTransform().GetParent();
        bool allowed = !parent || CanvasGroup::AllowsRaycasts(parent->GetGameObject());
        walk.Visit(root, parentRt ? parentRt->Rect() : UiRect{}, parentRt != nullptr, allowed);
        hits.insert(hits.end(), s.inCanvas.rbegin(), s.inCanvas.rend());
        if (firstCanvasOnly && !hits.empty()) break;
    }
    Graphic* top = hits.empty() ? nullptr : hits.front();
    s.hits.clear();
    --s_Depth;
    return top;
}

}  // namespace

std::vector<Graphic*> UiRaycaster::RaycastAll(glm::vec2 p) {
    std::vector<Graphic*> hits;
    Raycast(p, &hits);
    return hits;
}

GameObject* UiRaycaster::RaycastTop(glm::vec2 p) {
    Graphic* top = Raycast(p, nullptr);
    return top ? top->GetGameObject() : nullptr;
}

}  // namespace engine
