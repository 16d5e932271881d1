#include "engine/ui/ComponentCast.h"
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void Collect(GameObject* obj, std::vector<GameObject*>& out) {
    if (!obj->ActiveInHierarchy()) return;
    out.push_back(obj);
    for (Transform* c : obj->GetTransform().Children()) Collect(c->GetGameObject(), out);
}

template <typename T>
std::vector<T*> Live(GameObject* obj) {
    std::vector<T*> out;
    for (auto& c : obj->Components())
        if (auto* t = ComponentCast<T>(c.get()); t && c->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

void Inputs(const std::vector<GameObject*>& nodes, int axis) {
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : Live<ILayoutElement>(*it)) {
            if (axis == 0)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        }
}

void Controllers(const std::vector<GameObject*>& nodes, int axis) {
    for (GameObject* n : nodes) {
        auto all = Live<ILayoutController>(n);
        auto run = [axis](ILayoutController* c) {
            if (axis == 0)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        };
        for (ILayoutController* c : all)
            if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
        for (ILayoutController* c : all)
            if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
    }
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    if (!root || !root->GetGameObject()) return;
    std::vector<GameObject*> nodes;
    Collect(root->GetGameObject(), nodes);
    for (int axis = 0; axis < 2; ++axis) {
        Inputs(nodes, axis);
        Controllers(nodes, axis);
    }
}

}  // namespace engine
