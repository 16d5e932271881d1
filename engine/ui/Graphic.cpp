/*
 * Finds a graphic's clip rectangle by walking up its ancestors' rect masks, and treats it as
 * culled when its world rectangle lies outside.
 */
#include "engine/ui/Graphic.h"

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Ensure(GetGameObject()); }

RectTransform* Graphic::Rect() const { return RectTransform::Of(GetGameObject()); }
Canvas* Graphic::GetCanvas() const { return Canvas::Find(GetGameObject()); }

UiRect Graphic::ClipRect() const {
    // A quarter of the float maximum keeps the far edge, -big + 2 * big, finite.
    constexpr float big = std::numeric_limits<float>::max() / 4;
    UiRect clip{-big, -big, 2 * big, 2 * big};
    for (const Transform* t = GetTransform().GetParent(); t; t = t->GetParent())
        if (auto* m = t->GetGameObject()->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled())
            clip = clip.Intersect(m->ClipRect());
    return clip;
}

bool Graphic::IsCulled() const {
    // Without a RectTransform there is nothing to place, so it counts as culled.
    RectTransform* rt = Rect();
    if (!rt) return true;
    UiRect r = rt->WorldRect();
    UiRect c = ClipRect();
    return !(r.Overlaps(c) || (r.width == 0 && r.height == 0 && c.Contains(r.Min())));
}

}  // namespace engine
