#pragma once
// Delivers an event to the components of an object that implement its handler, or finds the nearest
// object up the hierarchy that has such a handler.
#include <typeinfo>

#include "engine/ui/ComponentCast.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A component that implements many handlers but takes only some events (a trigger without drag
// callbacks must leave drags to the scroll list behind it).
class IHandlerGate {
public:
    virtual ~IHandlerGate() = default;
    virtual bool Handles(const std::type_info& handler) const = 0;
};

class ExecuteEvents {
public:
    // Calls fn on every live handler on the object; true when there was one.
    template <typename Handler, typename F>
    static bool Execute(GameObject* obj, F&& fn) {
        if (!obj || obj->IsDestroyed()) return false;
        std::vector<Handler*> handlers;
        for (auto& c : obj->Components())
            if (auto* h = ComponentCast<Handler>(c.get()); h && Takes<Handler>(c.get())) handlers.push_back(h);
        for (Handler* h : handlers) fn(*h);
        return !handlers.empty();
    }
    template <typename Handler>
    static bool HasHandler(const GameObject* obj) {
        if (!obj || obj->IsDestroyed()) return false;
        for (auto& c : obj->Components())
            if (ComponentCast<Handler>(c.get()) && Takes<Handler>(c.get())) return true;
        return false;
    }
    // The object itself or its nearest ancestor with a handler.
    template <typename Handler>
    static GameObject* GetEventHandler(GameObject* obj) {
        for (Transform* t = obj ? &obj->GetTransform() : nullptr; t; t = t->GetParent())
            if (HasHandler<Handler>(t->GetGameObject())) return t->GetGameObject();
        return nullptr;
    }
    template <typename Handler>
    static bool Takes(const Component* c) {
        if (!c->IsActiveAndEnabled()) return false;
        auto* gate = ComponentCast<IHandlerGate>(c);
        return !gate || gate->Handles(typeid(Handler));
    }
    // Delivers to the nearest object up the hierarchy that handles it; returns that object.
    template <typename Handler, typename F>
    static GameObject* ExecuteHierarchy(GameObject* obj, F&& fn) {
        GameObject* target = GetEventHandler<Handler>(obj);
        if (target) Execute<Handler>(target, fn);
        return target;
    }
};

}  // namespace engine
