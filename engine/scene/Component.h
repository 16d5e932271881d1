#pragma once
// Behaviour attached to a scene object. The world calls the lifecycle hooks:
// Awake once (when first active), OnEnable/OnDisable as the component becomes live or not,
// Start before its first frame, Update and LateUpdate every frame, FixedUpdate every fixed step,
// OnDestroy once (only if Awake ran), and the application hooks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

class GameObject;
class Transform;
struct ComponentSource;  // engine/scene/ComponentRegistry.h

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* GetGameObject() const { return m_GameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_Destroyed; }

    // Message handlers by name, for SendMessage (host messages and the like). A host may send
    // no text at all, which is not the same as an empty one.
    using MessageArg = std::optional<std::string>;
    using MessageHandler = Action<const MessageArg&>;
    void RegisterMessage(std::string method, MessageHandler handler);
    bool HandleMessage(const std::string& method, const MessageArg& text);

    // Copying a scene object (Instantiate) rebuilds each component on the copy. By default a component
    // built from template data is rebuilt from that data through its registered factory; a component
    // made in code may override this to copy itself. Nothing means it is left off the copy.
    virtual Component* CloneTo(GameObject& target) const;
    const std::shared_ptr<const ComponentSource>& Source() const { return m_Source; }
    void SetSource(std::shared_ptr<const ComponentSource> source) { m_Source = std::move(source); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;
    void SyncEnabledState();

    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_Live = false;  // OnEnable ran and OnDisable has not
    bool m_Destroyed = false;
    bool m_DestroyPending = false;
    bool m_Walkable = false;  // in the world's walk list: enabled, not destroyed, object active
    uint64_t m_Seq = 0;       // registration order, the order of every walk
    std::vector<std::pair<std::string, MessageHandler>> m_Messages;
    std::shared_ptr<const ComponentSource> m_Source;
};

}  // namespace engine
