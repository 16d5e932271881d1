/*
 * Answers what the canvas groups at and above an object allow, by walking up from the object and
 * folding the active groups into one result until a group ignores its parents or the visitor
 * returns false.
 */
#include "engine/ui/ComponentCast.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
template <typename F>
void WalkGroups(const GameObject* obj, F&& visit) {
    for (const Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent()) {
        CanvasGroup* g = nullptr;
        for (auto& c : t->GetGameObject()->Components())
            if ((g = ComponentCast<CanvasGroup>(c.get()))) break;
        // A disabled group is passed over along with its ignore-parents flag, so groups above it
        // still count.
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!visit(*g) || g->IgnoreParentGroups()) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) { m_Alpha = std::clamp(a, 0.0f, 1.0f); }

bool CanvasGroup::AllowsRaycasts(const GameObject* obj) {
    bool ok = true;
    // The assignment is also the return value, so the first blocking group ends the walk.
    WalkGroups(obj, [&](const CanvasGroup& g) { return ok = g.BlocksRaycasts(); });
    return ok;
}

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    bool ok = true;
    WalkGroups(obj, [&](const CanvasGroup& g) { return ok = g.Interactable(); });
    return ok;
}

float CanvasGroup::EffectiveAlpha(const GameObject* obj) {
    float a = 1.0f;
    WalkGroups(obj, [&](const CanvasGroup& g) {
        // Nested fades multiply: 0.5 inside 0.5 gives 0.25.
        a *= g.Alpha();
        return true;
    });
    return a;
}

}  // namespace engine
