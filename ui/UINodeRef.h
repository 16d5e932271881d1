#pragma once
// Finding a template's elements from code: by a "/" path under a root ("Frame/CloseBtn"), or by a
// bare name anywhere below it (nearest first, inactive nodes included).
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace dravo {

struct UINodeRef {
    static engine::GameObject* Find(engine::GameObject* root, std::string_view pathOrName);

    // The node itself for GameObject and Transform, otherwise the node's component of type T.
    template <typename T>
    static T* As(engine::GameObject* node) {
        if (!node) return nullptr;
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return node;
        else if constexpr (std::is_same_v<T, engine::Transform>)
            return &node->GetTransform();
        else
            return node->GetComponent<T>();
    }

    // The element a template field names: the text value of fields[key] as a path, or, when the key
    // is absent, a node named key. Nothing when there is no such node or it lacks a T.
    template <typename T>
    static T* Resolve(engine::GameObject* root, const nlohmann::json& fields, const std::string& key) {
        return As<T>(Find(root, PathFor(fields, key)));
    }
    static std::string PathFor(const nlohmann::json& fields, const std::string& key);

    // A plain value a template gives a component: out keeps its value when the key is absent or holds
    // another kind of value.
    template <typename T>
    static void ReadField(const nlohmann::json& fields, const char* key, T& out) {
        auto it = fields.find(key);
        if (it == fields.end()) return;
        if constexpr (std::is_same_v<T, std::string>) {
            if (it->is_string()) out = it->get<std::string>();
        } else if constexpr (std::is_same_v<T, bool>) {
            if (it->is_boolean()) out = it->get<bool>();
        } else {
            if (it->is_number()) out = it->get<T>();
        }
    }
};

}  // namespace dravo
