/*
 * Turns anchors, pivot, offset and size difference into a rectangle and writes the resulting local
 * position to the Transform. Rectangles are not stored: they are worked out on demand from the
 * parent's rectangle, up the chain. Setters store their values and end in Changed, which raises
 * the version and pushes positions down the subtree through Apply. World-space reads go the other
 * way and bring the ancestors up to date with ApplyChain before they use the matrix.
 */
#include "engine/ui/ComponentCast.h"
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

RectTransform* RectTransform::Of(const GameObject* obj) {
    if (!obj) return nullptr;
    // Destroyed components are passed over, so Ensure adds a fresh one when only a destroyed one
    // is left.
    for (auto& c : obj->Components())
        if (auto* rt = ComponentCast<RectTransform>(c.get()); rt && !rt->IsDestroyed()) return rt;
    return nullptr;
}

RectTransform* RectTransform::Ensure(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* rt = Of(obj)) return rt;
    return obj->AddComponent<RectTransform>();
}

void RectTransform::Awake() { Apply(); }

void RectTransform::SetAnchorMin(glm::vec2 v) {
    // An equal value leaves the version alone and spares the walk through the subtree; the other
    // plain setters do the same.
    if (v == m_AnchorMin) return;
    m_AnchorMin = v;
    Changed();
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v == m_AnchorMax) return;
    m_AnchorMax = v;
    Changed();
}
// Both anchors change under one Changed, so the subtree is placed once and never from a
// half-updated pair.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min == m_AnchorMin && max == m_AnchorMax) return;
    m_AnchorMin = min;
    m_AnchorMax = max;
    Changed();
}
void RectTransform::SetPivot(glm::vec2 v) {
    if (v == m_Pivot) return;
    m_Pivot = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (v == m_AnchoredPosition) return;
    m_AnchoredPosition = v;
    Changed();
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == m_SizeDelta) return;
    m_SizeDelta = v;
    Changed();
}

// The pivot is left as it is, and the version rises even if the object was already stretched.
void RectTransform::StretchToParent() {
    m_AnchorMin = glm::vec2(0.0f);
    m_AnchorMax = glm::vec2(1.0f);
    m_AnchoredPosition = glm::vec2(0.0f);
    m_SizeDelta = glm::vec2(0.0f);
    Changed();
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
    // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, size 100 and
    // position 0, going from -50 to -30 gives offset 20, size 80 and position 10, so OffsetMax is
    // still 10 + 40 = 50.
    glm::vec2 offset = v - OffsetMin();
    m_SizeDelta -= offset;
    m_AnchoredPosition += offset * (glm::vec2(1.0f) - m_Pivot);
    Changed();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 offset = v - OffsetMax();
    m_SizeDelta += offset;
    // Weighted by the pivot itself, so here it is OffsetMin that stays put.
    m_AnchoredPosition += offset * m_Pivot;
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    glm::vec2 parent = ParentRect().Size();
    glm::vec2 delta = m_SizeDelta;
    // The anchors already contribute their share of the parent. In a parent 400 wide, anchors 0 to
    // 0.5 give 200, so a size of 250 needs a delta of 50.
    delta[axis] = size - parent[axis] * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAlongAxis(int axis, float inset, float size) {
    // Anchored at the parent's left edge (x) or top edge (y); y insets go downwards. Layout runs every
    // frame, so an unchanged placement must cost nothing.
    glm::vec2 amin = m_AnchorMin, amax = m_AnchorMax, delta = m_SizeDelta, pos = m_AnchoredPosition;
    amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
    delta[axis] = size;
    // The position is that of the pivot, not of the edge. For y with inset 10, size 40 and pivot
    // 0.5 it is -10 - 20 = -30, which puts the top edge at -10.
    pos[axis] = axis == 0 ? inset + size * m_Pivot.x : -inset - size * (1.0f - m_Pivot.y);
    if (amin == m_AnchorMin && amax == m_AnchorMax && delta == m_SizeDelta && pos == m_AnchoredPosition) return;
    m_AnchorMin = amin;
    m_AnchorMax = amax;
    m_SizeDelta = delta;
    m_AnchoredPosition = pos;
    Changed();
}

// Looks at the direct parent only; a parent object without a RectTransform ends the chain.
RectTransform* RectTransform::ParentRectTransform() const {
    Transform* parent = GetGameObject() ? GetTransform().GetParent() : nullptr;
    return parent ? Of(parent->GetGameObject()) : nullptr;
}

UiRect RectTransform::ParentRect() const {
    RectTransform* p = ParentRectTransform();
    // With an empty parent rectangle the anchors add nothing, and the size is the size delta
    // alone.
    return p ? p->Rect() : UiRect{};
}

UiRect RectTransform::Rect() const { return RectIn(ParentRect()); }

UiRect RectTransform::RectIn(const UiRect& parentRect) const {
    // A parent 400 wide with anchors 0.25 to 0.75 and delta -20 gives 200 - 20 = 180; pivot 0.5
    // then puts the left edge at -90.
    glm::vec2 size = parentRect.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

void RectTransform::ApplySelf() const {
    if (m_Driven || !GetGameObject()) return;
    RectTransform* parent = ParentRectTransform();
    if (!parent) return;  // a free root keeps the position it was given
    PlaceIn(parent->Rect());
}

void RectTransform::ApplyIn(const UiRect& parentRect) {
    // The parent is only checked for existence; its rectangle is the caller's and must be current.
    if (m_Driven || !GetGameObject() || !ParentRectTransform()) return;
    PlaceIn(parentRect);
}

void RectTransform::PlaceIn(const UiRect& pr) const {
    // The reference point lies between the anchors at the pivot's fraction. For a parent from -200
    // to 200, anchors 0 to 1 and pivot 0.5 it is -200 + 400 * 0.5 = 0.
    glm::vec2 anchorRef = pr.Min() + pr.Size() * (m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot);
    glm::vec2 xy = anchorRef + m_AnchoredPosition;
    Transform& t = GetTransform();
    glm::vec3 cur = t.LocalPosition();
    // Writes only on a difference, and keeps z because the placement rules x and y alone.
    if (cur.x != xy.x || cur.y != xy.y) t.SetLocalPosition(glm::vec3(xy, cur.z));
}

void RectTransform::Apply() {
    ApplySelf();
    if (!GetGameObject()) return;
    // Placing changes positions only, never a rectangle, so this one holds for every child.
    UiRect mine = Rect();
    // Children without a RectTransform are skipped with all below them: nothing there takes its
    // rectangle from this one.
    for (Transform* child : GetTransform().Children())
        if (auto* rt = Of(child->GetGameObject())) rt->ApplyBelow(this, mine);
}

void RectTransform::ApplyBelow(const RectTransform* parent, const UiRect& parentRect) {
    if (!GetGameObject()) return;
    if (ParentRectTransform() != parent) {  // another rect transform rules the parent object
        Apply();
        return;
    }
    // A driven node keeps its position, but its children are still placed from its rectangle.
    if (!m_Driven) PlaceIn(parentRect);
    UiRect mine = RectIn(parentRect);
    for (Transform* child : GetTransform().Children())
        if (auto* rt = Of(child->GetGameObject())) rt->ApplyBelow(this, mine);
}

void RectTransform::ApplyChain() const {
    // Collected from this object upwards, then applied from the topmost down. Siblings and
    // children are not touched.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->ParentRectTransform()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplySelf();
}

void RectTransform::Changed() {
    // Counts changes to the own values only; a parent that resizes alters this rectangle without
    // raising it.
    ++m_Version;
    Apply();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    ApplyChain();
    UiRect r = Rect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

UiRect RectTransform::WorldRect() const {
    auto c = WorldCorners();
    glm::vec2 lo(c[0]), hi(c[0]);
    // Rotation or a negative scale can make any corner the outermost, so all four are compared.
    for (auto& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return UiRect::FromMinMax(lo, hi);
}

glm::vec2 RectTransform::WorldToLocal(glm::vec2 worldPoint) const {
    ApplyChain();
    return WorldToLocalAsPlaced(worldPoint);
}

glm::vec2 RectTransform::WorldToLocalAsPlaced(glm::vec2 worldPoint) const {
    // Cast along the view axis onto the rectangle's plane: take the point on the plane whose world
    // x, y match the screen point.
    const glm::mat4& m = GetTransform().LocalToWorldMatrix();
    // Local z is 0 on the plane, so world x, y depend only on these two columns and the origin.
    // With scale 2 and origin (100, 50), the world point (120, 70) becomes (10, 10).
    glm::mat2 xy{glm::vec2(m[0]), glm::vec2(m[1])};
    glm::vec2 origin(m[3]);
    // A plane seen edge-on or scaled to nothing has no inverse; the far-off point falls outside
    // any ordinary rectangle.
    if (glm::determinant(xy) == 0.0f) return glm::vec2(1e30f);
    return glm::inverse(xy) * (worldPoint - origin);
}

bool RectTransform::ContainsWorldPoint(glm::vec2 worldPoint) const { return Rect().Contains(WorldToLocal(worldPoint)); }

}  // namespace engine
