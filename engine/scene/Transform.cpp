/*
 * Keeps a tree of poses, each stored relative to its parent, and works out world values on demand.
 * Setters change the local fields and call MarkDirty, which spreads a dirty flag down the tree;
 * the next LocalToWorldMatrix call rebuilds the cached matrix, ancestors first. World setters
 * convert their input into the parent's space, so the local pose is the only one set directly.
 * SetParent and DetachFromParent keep the parent pointer and the parent's child list in step.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

// Takes the first child with a matching name at each level and does not go back to try a namesake.
// "Road/Light_1" splits at index 4, steps into Road, drops five characters and looks for Light_1.
// An empty path gives null, and "Road/" gives Road itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_Children) {
            if (c->m_GameObject->Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!m_Parent) return 0;
    auto& s = m_Parent->m_Children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!m_Parent) return;
    auto& s = m_Parent->m_Children;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the top index is the number of other siblings. With three
    // children SetAsLastSibling passes 3, which becomes 2, the end of the shortened list.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (m_Parent) SetSiblingIndex(static_cast<int>(m_Parent->m_Children.size()));
}

void Transform::DetachFromParent() {
    if (!m_Parent) return;
    auto& s = m_Parent->m_Children;
    s.erase(std::find(s.begin(), s.end(), this));
    m_Parent = nullptr;
    m_GameObject->RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose is computed through the old parent, so it has to be read before the links
    // change.
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::vec3 scale = LossyScale();
    bool wasActive = m_GameObject->ActiveInHierarchy();
    DetachFromParent();
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);
    m_GameObject->RefreshActiveInHierarchy();
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        glm::vec3 ps = m_Parent ? m_Parent->LossyScale() : glm::vec3(1.0f);
        // A zero parent scale cannot be divided out, so the world value is kept as the local one.
        // Otherwise a world scale of 6 under a parent of 2 gives 3.
        auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_LocalScale = glm::vec3(safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z));
        MarkDirty();
    }
    m_GameObject->OnHierarchyChanged(wasActive);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_LocalPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    m_LocalRotation = q;
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    m_LocalScale = s;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(m_LocalRotation)); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    if (m_Parent)
        m_LocalPosition = glm::vec3(glm::inverse(m_Parent->LocalToWorldMatrix()) * glm::vec4(p, 1.0f));
    else
        m_LocalPosition = p;
    MarkDirty();
}

glm::quat Transform::Rotation() const { return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation; }

void Transform::SetRotation(const glm::quat& q) {
    m_LocalRotation = m_Parent ? glm::inverse(m_Parent->Rotation()) * q : q;
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

// Multiplies axis by axis and ignores rotation, so the skew of a rotated child under an unevenly
// scaled parent is not reflected.
glm::vec3 Transform::LossyScale() const { return m_Parent ? m_Parent->LossyScale() * m_LocalScale : m_LocalScale; }

// Returns a reference to the cache, so its contents change when a later call rebuilds the matrix.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (m_WorldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                          glm::scale(glm::mat4(1.0f), m_LocalScale);
        m_World = m_Parent ? m_Parent->LocalToWorldMatrix() * local : local;
        m_WorldDirty = false;
    }
    return m_World;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
    SetLocalRotation(m_LocalRotation * glm::quat(glm::radians(eulerDegrees)));
}

// The ancestors' counters are added because MarkDirty stops at a node that is already dirty. With
// a clean parent at 5 and child at 3, one parent move gives 6 + 4; a second move before any read
// gives 7 + 4, so the child's sum still changes.
unsigned Transform::Version() const {
    unsigned v = m_Version;
    for (const Transform* t = m_Parent; t; t = t->m_Parent) v += t->m_Version;
    return v;
}

void Transform::MarkDirty() {
    ++m_Version;
    // A dirty transform has dirty descendants already: reading a world matrix cleans its ancestors first.
    if (m_WorldDirty) return;
    m_WorldDirty = true;
    for (Transform* c : m_Children) c->MarkDirty();
}

}  // namespace engine
