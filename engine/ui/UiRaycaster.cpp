#include "engine/ui/UiRaycaster.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// The graphics drawn as part of this canvas: its subtree, minus canvases that sort themselves.
void CollectGraphics(GameObject* obj, const Canvas* owner, std::vector<Graphic*>& out) {
    if (!obj->ActiveInHierarchy() || obj->IsDestroyed()) return;
    if (auto* c = obj->GetComponent<Canvas>(); c && c != owner && c->IsActiveAndEnabled() && c->SortsItself()) return;
    for (auto& comp : obj->Components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->IsActiveAndEnabled()) out.push_back(g);
    for (Transform* t : obj->GetTransform().Children()) CollectGraphics(t->GetGameObject(), owner, out);
}

}  // namespace

std::vector<Graphic*> UiRaycaster::DrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvas::SortedCanvases()) CollectGraphics(c->GetGameObject(), c, out);
    return out;
}

std::vector<Graphic*> UiRaycaster::RaycastAll(glm::vec2 p) {
    std::vector<Graphic*> hits;
    auto canvases = Canvas::SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (!c->RaycastEnabled()) continue;
        std::vector<Graphic*> graphics;
        CollectGraphics(c->GetGameObject(), c, graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* gr = *g;
            if (!gr->RaycastTarget() || !CanvasGroup::AllowsRaycasts(gr->GetGameObject())) continue;
            if (gr->Raycast(p)) hits.push_back(gr);
        }
    }
    return hits;
}

GameObject* UiRaycaster::RaycastTop(glm::vec2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front()->GetGameObject();
}

}  // namespace engine
