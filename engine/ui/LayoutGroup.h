/*
 * Keeps the settings of a row or column and the size totals of its last calculation. The Calculate
 * methods fill the totals, the size getters report them to a parent's layout, and the SetLayout
 * methods place the children from them. Both axes share one code path, with index 0 for width and
 * 1 for height. The setters only store, so a change shows at the next rebuild.
 */
#pragma once
// Places the active children of its object in a column (vertical) or a row (horizontal), with
// padding, spacing and an alignment; optionally sets the children's sizes from their layout sizes.
// As an element it reports the size its children need.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

// Leaves LayoutPriority at the inherited 0, so a LayoutElement at its default of 1 overrides the
// sizes reported here.
class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    explicit LayoutGroup(bool vertical) : m_Vertical(vertical) {}

    const RectOffset& Padding() const { return m_Padding; }
    void SetPadding(const RectOffset& p) { m_Padding = p; }
    float Spacing() const { return m_Spacing; }
    void SetSpacing(float s) { m_Spacing = s; }
    TextAnchor ChildAlignment() const { return m_Alignment; }
    void SetChildAlignment(TextAnchor a) { m_Alignment = a; }
    bool ChildControlWidth() const { return m_ControlSize[0]; }
    bool ChildControlHeight() const { return m_ControlSize[1]; }
    void SetChildControlWidth(bool v) { m_ControlSize[0] = v; }
    void SetChildControlHeight(bool v) { m_ControlSize[1] = v; }
    bool ChildForceExpandWidth() const { return m_ForceExpand[0]; }
    bool ChildForceExpandHeight() const { return m_ForceExpand[1]; }
    void SetChildForceExpandWidth(bool v) { m_ForceExpand[0] = v; }
    void SetChildForceExpandHeight(bool v) { m_ForceExpand[1] = v; }
    bool ReverseArrangement() const { return m_Reverse; }
    void SetReverseArrangement(bool v) { m_Reverse = v; }

    void CalculateLayoutInputHorizontal() override { CalcAlongAxis(0); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1); }
    float MinWidth() const override { return m_Min[0]; }
    float PreferredWidth() const override { return m_Preferred[0]; }
    float FlexibleWidth() const override { return m_Flexible[0]; }
    float MinHeight() const override { return m_Min[1]; }
    float PreferredHeight() const override { return m_Preferred[1]; }
    float FlexibleHeight() const override { return m_Flexible[1]; }
    // The rebuilder sets widths before it asks for heights, so a child's height may depend on the
    // width it gets here.
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }

private:
    std::vector<RectTransform*> Children() const;
    void ChildSizes(RectTransform* child, int axis, float& min, float& pref, float& flex) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    float AlignmentOnAxis(int axis) const;
    void CalcAlongAxis(int axis);
    void SetChildrenAlongAxis(int axis);

    bool m_Vertical;
    RectOffset m_Padding;
    float m_Spacing = 0;
    TextAnchor m_Alignment = TextAnchor::UpperLeft;
    bool m_ControlSize[2] = {true, true};
    // Raises a child's flexible weight to at least 1. A child whose size is not controlled gets a
    // larger slot from this, not a larger size.
    bool m_ForceExpand[2] = {true, true};
    bool m_Reverse = false;
    // Minimum and preferred include the padding; flexible is a weight for sharing spare space, not
    // a length.
    float m_Min[2] = {0, 0}, m_Preferred[2] = {0, 0}, m_Flexible[2] = {0, 0};
};

// Height is the stacking axis; across the width, each child is fitted on its own.
class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

}  // namespace engine
