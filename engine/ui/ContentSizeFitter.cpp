/*
 * Sets the object's size per axis to the minimum or preferred size that LayoutUtility reports for
 * it.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fit(int axis) {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    // An unconstrained axis is left untouched, so its size can still be set elsewhere.
    if (!rt || m_Fit[axis] == FitMode::Unconstrained) return;
    float size = m_Fit[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis)
                                                 : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
