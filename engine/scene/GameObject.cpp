/*
 * Keeps each component's callbacks in step with the active state of the object tree. A change of
 * active flag runs in two passes: the first updates the cached flags and the world's walk list
 * over the subtree, the second visits the components and runs their callbacks. Callbacks thus see
 * a tree whose flags already agree. They may in turn switch, add or destroy things, so the walks
 * reread state at every step and hold off the world's compaction. Ownership and destruction of
 * objects go through the world.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <deque>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

// ---- Component ----

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }
const std::string& Component::Name() const { return m_GameObject->Name(); }

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && !m_Destroyed && m_GameObject && m_GameObject->m_ActiveInHierarchy;
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // The walk list is updated first, so it is already right when OnEnable or OnDisable runs.
    World::Instance().UpdateWalkable(this);
    SyncEnabledState();
}

// Compares the wanted state with what has already run, so calling it again without a change does
// nothing. Awake needs only an active object: a disabled component still gets Awake, but no
// OnEnable.
void Component::SyncEnabledState() {
    if (m_Destroyed) return;
    bool active = m_GameObject && m_GameObject->ActiveInHierarchy();
    if (active && !m_Awoken) {
        m_Awoken = true;
        Awake();
        // Awake may have hidden its own object or destroyed itself.
        if (m_Destroyed) return;
        active = m_GameObject->ActiveInHierarchy();
    }
    bool want = active && m_Enabled && !m_Destroyed;
    if (want && !m_Live) {
        // Set before the callback: if OnEnable disables its own component, the nested call sees it
        // as live and runs OnDisable.
        m_Live = true;
        OnEnable();
    } else if (!want && m_Live) {
        m_Live = false;
        OnDisable();
    }
}

void Component::RegisterMessage(std::string method, MessageHandler handler) {
    m_Messages.emplace_back(std::move(method), std::move(handler));
}

bool Component::HandleMessage(const std::string& method, const MessageArg& text) {
    bool handled = false;
    // Indexed with the size reread, because a handler that registers another may reallocate the
    // list. Handlers of the same name run in registration order, including one added during the
    // loop.
    for (size_t i = 0; i < m_Messages.size(); ++i) {
        if (m_Messages[i].first != method) continue;
        MessageHandler h = m_Messages[i].second;  // the handler may register more
        h(text);
        handled = true;
        if (m_Destroyed) break;
    }
    return handled;
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : m_Name(std::move(name)), m_Transform(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* obj = World::Instance().Adopt(std::make_unique<GameObject>(std::move(name)));
    if (parent) obj->m_Transform.SetParent(parent, false);
    return obj;
}

GameObject* GameObject::Find(const std::string& name) { return World::Instance().Find(name); }

void GameObject::Destroy(GameObject* obj) {
    if (obj) World::Instance().QueueDestroy(obj);
}

void GameObject::DestroyImmediate(GameObject* obj) {
    if (obj) World::Instance().DestroyNow(obj);
}

void GameObject::Destroy(Component* component) {
    if (component) World::Instance().QueueDestroy(component);
}

void GameObject::DestroyImmediate(Component* component) {
    if (component) World::Instance().DestroyComponentNow(component);
}

// Changes flags and the walk list only; callbacks wait for OnHierarchyChanged. When a parent is
// switched on, a child whose own flag is off stays inactive, and the walk stops there.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_Transform.GetParent();
    bool now = m_ActiveSelf && (!parent || parent->GetGameObject()->m_ActiveInHierarchy);
    if (now == m_ActiveInHierarchy) return;  // the subtree below already agrees
    m_ActiveInHierarchy = now;
    for (auto& c : m_Components) World::Instance().UpdateWalkable(c.get());
    for (Transform* c : m_Transform.Children()) c->GetGameObject()->RefreshActiveInHierarchy();
}

void GameObject::CollectPreOrder(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* c : m_Transform.Children()) c->GetGameObject()->CollectPreOrder(out);
}

// Call after RefreshActiveInHierarchy, with the flag as it was before the change.
void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    bool now = ActiveInHierarchy();
    if (now == wasActiveInHierarchy || m_Destroyed) return;
    World::CompactHold hold(World::Instance());  // a callback may destroy nodes of this walk
    // Pools switch objects on and off all the time: the node list is a buffer kept per nesting depth
    // (a callback may switch other objects), so this allocates nothing once grown.
    static std::deque<std::vector<GameObject*>> s_Nodes;
    static size_t s_Depth = 0;
    // A deque, because growing it at the end in a nested call leaves the outer call's reference to
    // its own buffer valid; a vector would move the buffers.
    if (s_Nodes.size() <= s_Depth) s_Nodes.emplace_back();
    std::vector<GameObject*>& nodes = s_Nodes[s_Depth];
    // Gives the buffer back however the function is left. Clearing a vector keeps its capacity for
    // the next use.
    struct DepthGuard {
        std::vector<GameObject*>& nodes;
        size_t& depth;
        ~DepthGuard() {
            nodes.clear();
            --depth;
        }
    } guard{nodes, ++s_Depth};
    nodes.clear();
    CollectPreOrder(nodes);
    // Enabling goes parent first, disabling child first. Each component is brought in line with
    // the state at the moment it is visited, so a callback that changes the tree is respected.
    if (now) {
        // The component count is reread each step, since Awake or OnEnable may add components to
        // the node; a destroyed node is left at once.
        for (GameObject* n : nodes)
            for (size_t i = 0; i < n->m_Components.size() && !n->m_Destroyed; ++i) n->m_Components[i]->SyncEnabledState();
    } else {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            for (size_t i = 0; i < (*it)->m_Components.size() && !(*it)->m_Destroyed; ++i)
                (*it)->m_Components[i]->SyncEnabledState();
    }
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active || m_Destroyed) return;
    // Read before the flag changes, to tell a real change from a hidden one: under an inactive
    // parent, both states are false and no callback runs.
    bool was = ActiveInHierarchy();
    m_ActiveSelf = active;
    RefreshActiveInHierarchy();
    OnHierarchyChanged(was);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The owner is set only here, after construction, so a component's constructor cannot use
    // GetGameObject. The sync comes last because it may run Awake and OnEnable, which need the
    // component owned and registered; on an active object both run before AddComponent returns.
    Component* raw = c.get();
    raw->m_GameObject = this;
    m_Components.push_back(std::move(c));
    World::Instance().Register(raw);
    World::Instance().UpdateWalkable(raw);
    raw->SyncEnabledState();
}

bool GameObject::SendMessage(const std::string& method, const Component::MessageArg& text) {
    World::CompactHold hold(World::Instance());  // a handler may destroy this object
    bool handled = false;
    std::vector<Component*> comps;
    // Works on a list of its own, since a handler may add components and reallocate m_Components;
    // those added during the call do not get this message.
    for (auto& c : m_Components) comps.push_back(c.get());
    for (Component* c : comps)
        if (!c->m_Destroyed && c->HandleMessage(method, text)) handled = true;
    return handled;
}

}  // namespace engine
