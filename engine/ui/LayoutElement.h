/*
 * Holds plain numbers that LayoutUtility reads when a layout group sizes this object. Each value
 * stands alone: one left at -1 is skipped, and the object's other elements answer for it. The
 * setters only store, so a change shows at the next layout rebuild.
 */
#pragma once
// Sizes set by hand for layout, overriding what the object's other elements report (priority 1).
#include "engine/scene/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    // -1 leaves the value to the object's other elements.
    void SetMinWidth(float v) { m_MinW = v; }
    void SetMinHeight(float v) { m_MinH = v; }
    void SetPreferredWidth(float v) { m_PrefW = v; }
    void SetPreferredHeight(float v) { m_PrefH = v; }
    void SetFlexibleWidth(float v) { m_FlexW = v; }
    void SetFlexibleHeight(float v) { m_FlexH = v; }
    // True makes layout groups skip the object: it gets no slot and adds nothing to the group's
    // reported size.
    void SetIgnoreLayout(bool v) { m_Ignore = v; }
    void SetLayoutPriority(int p) { m_Priority = p; }

    float MinWidth() const override { return m_MinW; }
    float MinHeight() const override { return m_MinH; }
    float PreferredWidth() const override { return m_PrefW; }
    float PreferredHeight() const override { return m_PrefH; }
    float FlexibleWidth() const override { return m_FlexW; }
    float FlexibleHeight() const override { return m_FlexH; }
    int LayoutPriority() const override { return m_Priority; }
    bool IgnoreLayout() const override { return m_Ignore; }

private:
    float m_MinW = -1, m_MinH = -1, m_PrefW = -1, m_PrefH = -1, m_FlexW = -1, m_FlexH = -1;
    bool m_Ignore = false;
    // Above ILayoutElement's default of 0, so a value set here beats elements that keep that
    // default.
    int m_Priority = 1;
};

}  // namespace engine
