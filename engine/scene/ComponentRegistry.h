#pragma once
// Components by type name, so templates (and copies of scene objects) can build them.
// Game code registers its component types at start-up:
//     engine::ComponentRegistry::Register<NoteEntity>("NoteEntity");
// A type T is built with T(const nlohmann::json& fields) when it has that constructor, else default-built
// and given the fields through T::Deserialize(const nlohmann::json&) when it has that, else just default-built.
// Templates build their objects inactive, so fields are in place before Awake runs.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

// The serialized form of one component: its type name and its fields (the template entry without "type").
struct ComponentSource {
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
};

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject& owner, const nlohmann::json& fields)>;

    static void Register(const std::string& type, Factory factory);
    template <typename T>
    static void Register(const std::string& type) {
        Register(type, [](GameObject& owner, const nlohmann::json& fields) -> Component* {
            if constexpr (std::is_constructible_v<T, const nlohmann::json&>) {
                return owner.AddComponent<T>(fields);
            } else {
                T* c = owner.AddComponent<T>();
                if constexpr (requires(T& t) { t.Deserialize(fields); }) c->Deserialize(fields);
                return c;
            }
        });
    }
    static void Unregister(const std::string& type);
    static bool Contains(const std::string& type);
    // Registers T under type unless something is registered there already (each screen registers
    // its own types before its template is read, and may be asked more than once).
    template <typename T>
    static void RegisterOnce(const std::string& type) {
        if (!Contains(type)) Register<T>(type);
    }

    // Builds the component on owner and remembers its source (so copies rebuild it).
    // An unknown type logs a warning and gives nothing.
    static Component* Create(GameObject& owner, std::shared_ptr<const ComponentSource> source);
    static Component* Create(GameObject& owner, const std::string& type,
                             const nlohmann::json& fields = nlohmann::json::object());
};

// A copy of original and its whole subtree: names, tags, layers, active flags, local poses and the
// components (see Component::CloneTo). The copy's root is named original's name + "(Clone)" and is put
// under parent keeping its local pose. Components wake once the copy is complete.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
