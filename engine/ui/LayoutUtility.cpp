/*
 * Answers what size an object wants by asking its enabled layout elements and letting priority
 * decide. It does not run their CalculateLayoutInput methods, so a layout group's answer is only
 * as fresh as its last calculation.
 */
#include "engine/ui/ComponentCast.h"
#include "engine/ui/LayoutUtility.h"

#include <climits>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Two elements of priority 0 reporting 80 and 120 give 120; one of priority 1 reporting 50 then
// beats both. With no opinion at all the result is 0.
template <typename F>
float Property(const RectTransform* rt, F&& read) {
    float result = 0.0f;
    int best = INT_MIN;
    if (!rt) return result;
    for (auto& c : rt->GetGameObject()->Components()) {
        auto* e = ComponentCast<ILayoutElement>(c.get());
        if (!e || !c->IsActiveAndEnabled()) continue;
        float v = read(*e);
        // Skipped before priorities are compared, so a high-priority element without an opinion
        // cannot hide a lower one's value.
        if (v < 0) continue;
        int p = e->LayoutPriority();
        if (p > best) {
            best = p;
            result = v;
        } else if (p == best && v > result) {
            result = v;
        }
    }
    return result;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.MinWidth(); })
                     : Property(rt, [](const ILayoutElement& e) { return e.MinHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    float pref = axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.PreferredWidth(); })
                           : Property(rt, [](const ILayoutElement& e) { return e.PreferredHeight(); });
    float min = GetMinSize(rt, axis);
    // The two values may come from different elements; a preferred 40 with a minimum of 60 gives
    // 60.
    return pref > min ? pref : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return axis == 0 ? Property(rt, [](const ILayoutElement& e) { return e.FlexibleWidth(); })
                     : Property(rt, [](const ILayoutElement& e) { return e.FlexibleHeight(); });
}

// One enabled ignorer is enough, and a null transform counts as ignored.
bool LayoutUtility::Ignores(const RectTransform* rt) {
    if (!rt) return true;
    for (auto& c : rt->GetGameObject()->Components())
        if (auto* i = ComponentCast<ILayoutIgnorer>(c.get()); i && c->IsActiveAndEnabled() && i->IgnoreLayout()) return true;
    return false;
}

}  // namespace engine
