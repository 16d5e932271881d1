#pragma once
// A node of the scene: a name, a layer, an active flag, a transform and components.
// Objects belong to the world; destruction is deferred to the end of the frame.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object owned by the world, at the root or under a parent.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Active objects only, as a host lookup by name expects.
    static GameObject* Find(const std::string& name);
    static void Destroy(GameObject* obj);           // end of frame
    static void DestroyImmediate(GameObject* obj);  // now
    static void Destroy(Component* component);
    static void DestroyImmediate(Component* component);

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }

    bool ActiveSelf() const { return m_ActiveSelf; }
    // Kept up to date by SetActive and reparenting: every walk of the frame asks it many times.
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return m_Destroyed || m_DestroyPending; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroyed) return t;
        return nullptr;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.Children())
            if (auto* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_Destroyed) out.push_back(t);
        for (Transform* child : m_Transform.Children())
            child->GetGameObject()->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // Calls the named handler on every component of this object now; false when none handles it.
    bool SendMessage(const std::string& method, const Component::MessageArg& text = std::string());

private:
    friend class Transform;
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void OnHierarchyChanged(bool wasActiveInHierarchy);
    void CollectPreOrder(std::vector<GameObject*>& out);
    // Recomputes the cached hierarchy flag from the parent's, down the subtree where it changed.
    void RefreshActiveInHierarchy();

    std::string m_Name;
    std::string m_Tag;
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroyed = false;
    bool m_DestroyPending = false;
    bool m_DontDestroyOnLoad = false;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace engine
