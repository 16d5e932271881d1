#include "engine/ui/RectMask2D.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::Awake() { RectTransform::Ensure(GetGameObject()); }

UiRect RectMask2D::ClipRect() const {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    if (!rt) return {};
    UiRect r = rt->Rect();
    glm::vec2 lo = r.Min() + glm::vec2(m_Padding.x, m_Padding.y);
    glm::vec2 hi = glm::max(lo, r.Max() - glm::vec2(m_Padding.z, m_Padding.w));
    rt->ApplyChain();
    const Transform& t = GetTransform();
    glm::vec2 a(t.TransformPoint({lo, 0})), b(t.TransformPoint({hi, 0}));
    return UiRect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

bool RectMask2D::IsRaycastLocationValid(glm::vec2 screenPoint) const {
    // Drawing clips the children only, but a touch on the mask's own graphic must fall inside the
    // padded rectangle as well.
    return ClipRect().Contains(screenPoint);
}

}  // namespace engine
