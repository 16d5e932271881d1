/*
 * Builds components from a type name and JSON fields, and copies whole object trees with the same
 * means. A copy starts as an inactive object; the recursive walk fills in each node and asks each
 * component to clone itself, which by default leads back to the registry with the remembered
 * source. Activating the finished copy is the last step, since adding a component to an active
 * object would wake it at once.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>
#include <typeinfo>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

std::map<std::string, ComponentRegistry::Factory>& Factories() {
    // Built on first use, so types may be registered from static initialisers in whatever order
    // they run.
    static std::map<std::string, ComponentRegistry::Factory> factories;
    return factories;
}

// Leaves the name and active flag to the caller, which creates dst; dst must be inactive in the
// hierarchy.
void CopyNode(const GameObject& src, GameObject& dst) {
    dst.SetTag(src.Tag());
    dst.SetLayer(src.Layer());
    Transform& t = dst.GetTransform();
    t.SetLocalPosition(src.GetTransform().LocalPosition());
    t.SetLocalRotation(src.GetTransform().LocalRotation());
    t.SetLocalScale(src.GetTransform().LocalScale());
    for (const auto& c : src.Components()) {
        if (c->IsDestroyed()) continue;
        if (!c->CloneTo(dst))
            Log::Warning("Instantiate: a component of " + src.Name() + " (" + typeid(*c).name() +
                         ") cannot be copied and is left off " + dst.Name());
    }
    // Walks its own list, since component code run during the recursion could change the source's
    // children.
    std::vector<Transform*> children = src.GetTransform().Children();
    for (Transform* child : children) {
        const GameObject& csrc = *child->GetGameObject();
        if (csrc.IsDestroyed()) continue;
        GameObject* cdst = GameObject::Create(csrc.Name(), &t);
        cdst->SetActive(csrc.ActiveSelf());  // the root is still inactive: nothing wakes yet
        CopyNode(csrc, *cdst);
    }
}

}  // namespace

// Registering a name again replaces its factory; components already built are not affected.
void ComponentRegistry::Register(const std::string& type, Factory factory) { Factories()[type] = std::move(factory); }

void ComponentRegistry::Unregister(const std::string& type) { Factories().erase(type); }

bool ComponentRegistry::Contains(const std::string& type) { return Factories().count(type) != 0; }

Component* ComponentRegistry::Create(GameObject& owner, std::shared_ptr<const ComponentSource> source) {
    if (!source) return nullptr;
    auto it = Factories().find(source->type);
    if (it == Factories().end()) {
        Log::Warning("Unknown component type " + source->type + " on " + owner.Name() + ", skipped");
        return nullptr;
    }
    Component* c = it->second(owner, source->fields);
    // Set only after the factory returns, so the component's constructor and Deserialize cannot
    // see Source() yet.
    if (c) c->SetSource(std::move(source));
    return c;
}

Component* ComponentRegistry::Create(GameObject& owner, const std::string& type, const nlohmann::json& fields) {
    auto src = std::make_shared<ComponentSource>();
    src->type = type;
    src->fields = fields;
    return Create(owner, std::move(src));
}

Component* Component::CloneTo(GameObject& target) const {
    // Rebuilds from the original fields, so values changed at run time are lost unless a type
    // overrides this. Original and copy share one constant source object.
    return m_Source ? ComponentRegistry::Create(target, m_Source) : nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    // Built inactive and apart from the scene (so a copy placed under the original is not copied
    // into itself); no component wakes before the whole copy exists.
    GameObject* copy = GameObject::Create(original.Name() + "(Clone)");
    copy->SetActive(false);
    CopyNode(original, *copy);
    // Parented while still inactive, so Awake and OnEnable already see the final parent.
    if (parent) copy->GetTransform().SetParent(parent, false);
    copy->SetActive(original.ActiveSelf());
    return copy;
}

}  // namespace engine
