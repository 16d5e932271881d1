#pragma once
// The UI placement of a scene object: anchors in the parent's rectangle, a pivot, an offset from the
// anchors and a size difference. The object's Transform receives the resulting local position, so
// everything else (world matrices, children, drawing) works from the ordinary Transform.
#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform : public Component {
public:
    // The object's RectTransform, or null.
    static RectTransform* Of(const GameObject* obj);
    // The object's RectTransform, added when it has none.
    static RectTransform* Ensure(GameObject* obj);

    glm::vec2 AnchorMin() const { return m_AnchorMin; }
    glm::vec2 AnchorMax() const { return m_AnchorMax; }
    glm::vec2 Pivot() const { return m_Pivot; }
    glm::vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    glm::vec2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    // Stretches over the whole parent: anchors (0,0)-(1,1), no offsets.
    void StretchToParent();

    // Edges relative to the anchors: lower-left and upper-right corners.
    glm::vec2 OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
    glm::vec2 OffsetMax() const { return m_AnchoredPosition + m_SizeDelta * (glm::vec2(1.0f) - m_Pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);

    // Axis 0 is x, 1 is y. Changes sizeDelta so that the rectangle gets this size along the axis.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Places the object along an axis as a layout does: anchored to the parent's top-left corner.
    void SetInsetAlongAxis(int axis, float inset, float size);

    // The rectangle in the object's own space (the pivot at the origin).
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }
    // The parent's rectangle in the parent's space (zero size without a RectTransform parent).
    UiRect ParentRect() const;
    RectTransform* ParentRectTransform() const;

    // Lower-left, upper-left, upper-right, lower-right, in world space (screen pixels on a canvas).
    std::array<glm::vec3, 4> WorldCorners() const;
    // The world-space box around the corners.
    UiRect WorldRect() const;
    glm::vec2 WorldCenter() const { return WorldRect().Center(); }
    // A world (screen) point in the rectangle's own space, on the rectangle's plane.
    glm::vec2 WorldToLocal(glm::vec2 worldPoint) const;
    bool ContainsWorldPoint(glm::vec2 worldPoint) const;

    // For walks that go down the tree and already know the parent's rectangle (raycasts): the own
    // rectangle from it, and the local position written from it, without looking upwards.
    UiRect RectIn(const UiRect& parentRect) const;
    void ApplyIn(const UiRect& parentRect);
    // WorldToLocal without bringing the ancestors up to date first.
    glm::vec2 WorldToLocalAsPlaced(glm::vec2 worldPoint) const;

    // Writes the local position from the parent's rectangle, here and in the subtree.
    void Apply();
    // Brings this object and its ancestors up to date (after a reparenting, say).
    void ApplyChain() const;
    // Canvases place their own root; a driven RectTransform leaves the Transform alone.
    void SetDriven(bool driven) { m_Driven = driven; }
    bool Driven() const { return m_Driven; }

    // Bumped whenever a placement value changes here; layout and lists compare it.
    unsigned Version() const { return m_Version; }

    void Awake() override;

private:
    void Changed();
    void ApplySelf() const;
    // Apply below a parent whose rectangle is already known: one rectangle per node, not a walk up
    // the chain for each.
    void ApplyBelow(const RectTransform* parent, const UiRect& parentRect);
    void PlaceIn(const UiRect& parentRect) const;

    glm::vec2 m_AnchorMin{0.5f};
    glm::vec2 m_AnchorMax{0.5f};
    glm::vec2 m_Pivot{0.5f};
    glm::vec2 m_AnchoredPosition{0.0f};
    glm::vec2 m_SizeDelta{100.0f};
    bool m_Driven = false;
    unsigned m_Version = 0;
};

}  // namespace engine
