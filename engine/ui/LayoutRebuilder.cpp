#include "engine/ui/ComponentCast.h"
#include "engine/ui/LayoutRebuilder.h"

#include <deque>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Every root canvas rebuilds its layout each frame: the lists of a rebuild live on in these buffers
// (one set per nesting depth, as a layout callback may rebuild another tree) so a frame allocates none.
struct Scratch {
    std::vector<GameObject*> nodes;
    std::vector<ILayoutElement*> elements;
    std::vector<std::pair<ILayoutController*, bool>> controllers;  // with "sizes its own object"
};
std::deque<Scratch> s_Scratch;
size_t s_Depth = 0;

void Collect(GameObject* obj, std::vector<GameObject*>& out) {
    if (!obj->ActiveInHierarchy()) return;
    out.push_back(obj);
    for (Transform* c : obj->GetTransform().Children()) Collect(c->GetGameObject(), out);
}

// The object's live elements, listed before any is asked (a callback may change the object).
void LiveElements(GameObject* obj, std::vector<ILayoutElement*>& out) {
    out.clear();
    for (auto& c : obj->Components())
        if (auto* t = ComponentCast<ILayoutElement>(c.get()); t && c->IsActiveAndEnabled()) out.push_back(t);
}

void LiveControllers(GameObject* obj, std::vector<std::pair<ILayoutController*, bool>>& out) {
    out.clear();
    for (auto& c : obj->Components())
        if (auto* t = ComponentCast<ILayoutController>(c.get()); t && c->IsActiveAndEnabled())
            out.emplace_back(t, ComponentCast<ILayoutSelfController>(c.get()) != nullptr);
}

void Inputs(Scratch& s, int axis) {
    for (auto it = s.nodes.rbegin(); it != s.nodes.rend(); ++it) {
        LiveElements(*it, s.elements);
        for (ILayoutElement* e : s.elements) {
            if (axis == 0)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        }
    }
}

void Controllers(Scratch& s, int axis) {
    for (GameObject* n : s.nodes) {
        LiveControllers(n, s.controllers);
        auto run = [axis](ILayoutController* c) {
            if (axis == 0)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        };
        for (auto& [c, self] : s.controllers)
            if (self) run(c);
        for (auto& [c, self] : s.controllers)
            if (!self) run(c);
    }
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root || !root->GetGameObject()) return;
    if (s_Scratch.size() <= s_Depth) s_Scratch.emplace_back();
    Scratch& s = s_Scratch[s_Depth++];
    s.nodes.clear();
    Collect(root->GetGameObject(), s.nodes);
    for (int axis = 0; axis < 2; ++axis) {
        Inputs(s, axis);
        Controllers(s, axis);
    }
    s.nodes.clear();
    --s_Depth;
}

}  // namespace engine
