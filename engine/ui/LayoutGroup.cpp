/*
 * Lays out children in two steps per axis. CalcAlongAxis gathers their sizes into m_Min,
 * m_Preferred and m_Flexible; SetChildrenAlongAxis then weighs those totals against the object's
 * real size and places the children. The first must have run for the same axis, or the second
 * works from stale totals. Both take their children from Children() and the sizes from
 * ChildSizes(), so the two steps agree.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : GetTransform().Children()) {
        GameObject* obj = t->GetGameObject();
        RectTransform* rt = RectTransform::Of(obj);
        if (!rt || !obj->ActiveInHierarchy() || obj->IsDestroyed() || LayoutUtility::Ignores(rt)) continue;
        out.push_back(rt);
    }
    if (m_Reverse) std::reverse(out.begin(), out.end());
    return out;
}

void LayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& pref, float& flex) const {
    if (!m_ControlSize[axis]) {
        // A child that keeps its own size reports it as both minimum and preferred, so its slot
        // along the stack never shrinks below it.
        min = child->SizeDelta()[axis];
        pref = min;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (m_ForceExpand[axis]) flex = std::max(flex, 1.0f);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorColumn(m_Alignment) : AnchorRowFromTop(m_Alignment);
}

// The alignment factor splits the surplus: in a width of 200 with padding 10 on both sides and 100
// required, the surplus is 80, and a factor of 0.5 starts at 10 + 40 = 50.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    float padding = axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical();
    float available = rt ? rt->Size()[axis] : 0.0f;
    float surplus = available - (requiredWithoutPadding + padding);
    return (axis == 0 ? m_Padding.left : m_Padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::CalcAlongAxis(int axis) {
    float padding = axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical();
    float totalMin = padding, totalPref = padding, totalFlex = 0;
    bool across = m_Vertical != (axis == 1);  // the axis the children do not stack along
    auto children = Children();
    for (RectTransform* c : children) {
        float min, pref, flex;
        ChildSizes(c, axis, min, pref, flex);
        if (across) {
            totalMin = std::max(min + padding, totalMin);
            totalPref = std::max(pref + padding, totalPref);
            totalFlex = std::max(flex, totalFlex);
        } else {
            totalMin += min + m_Spacing;
            totalPref += pref + m_Spacing;
            totalFlex += flex;
        }
    }
    if (!across && !children.empty()) {
        // The loop added a spacing after the last child too: three children of 30 with spacing 5
        // and no padding make 105, then 100.
        totalMin -= m_Spacing;
        totalPref -= m_Spacing;
    }
    m_Min[axis] = totalMin;
    m_Preferred[axis] = std::max(totalMin, totalPref);
    m_Flexible[axis] = totalFlex;
}

void LayoutGroup::SetChildrenAlongAxis(int axis) {
    RectTransform* rt = RectTransform::Of(GetGameObject());
    if (!rt) return;
    float size = rt->Size()[axis];
    bool across = m_Vertical != (axis == 1);
    float alignment = AlignmentOnAxis(axis);
    auto children = Children();
    if (across) {
        float inner = size - (axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical());
        for (RectTransform* c : children) {
            float min, pref, flex;
            ChildSizes(c, axis, min, pref, flex);
            // Takes the inner space, but no more than the preferred size unless flexible: inner
            // 180, min 50, preferred 100 gives 100. The std::max keeps the upper bound from
            // falling below min, which std::clamp requires.
            float required = std::clamp(inner, min, std::max(min, flex > 0 ? size : pref));
            float start = StartOffset(axis, required);
            if (m_ControlSize[axis]) {
                c->SetInsetAlongAxis(axis, start, required);
            } else {
                float inCell = (required - c->SizeDelta()[axis]) * alignment;
                c->SetInsetAlongAxis(axis, start + inCell, c->SizeDelta()[axis]);
            }
        }
        return;
    }
    float pos = axis == 0 ? m_Padding.left : m_Padding.top;
    float flexMultiplier = 0;
    float surplus = size - m_Preferred[axis];
    if (surplus > 0) {
        // With nothing flexible, the whole block shifts by the alignment; otherwise the surplus is
        // shared by flexible weight. StartOffset adds the padding itself, so it is taken out of
        // the preferred total first.
        if (m_Flexible[axis] == 0)
            pos = StartOffset(axis, m_Preferred[axis] - (axis == 0 ? m_Padding.Horizontal() : m_Padding.Vertical()));
        else if (m_Flexible[axis] > 0)
            flexMultiplier = surplus / m_Flexible[axis];
    }
    float minMaxLerp = 0;
    // Between the two totals, children grow from minimum to preferred by one common fraction:
    // totals of 100 and 200 in a size of 150 give 0.5. Equal totals would divide by zero.
    if (m_Min[axis] != m_Preferred[axis])
        minMaxLerp = std::clamp((size - m_Min[axis]) / (m_Preferred[axis] - m_Min[axis]), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        float min, pref, flex;
        ChildSizes(c, axis, min, pref, flex);
        float childSize = min + (pref - min) * minMaxLerp + flex * flexMultiplier;
        if (m_ControlSize[axis]) {
            c->SetInsetAlongAxis(axis, pos, childSize);
        } else {
            float inCell = (childSize - c->SizeDelta()[axis]) * alignment;
            c->SetInsetAlongAxis(axis, pos + inCell, c->SizeDelta()[axis]);
        }
        pos += childSize + m_Spacing;
    }
}

}  // namespace engine
