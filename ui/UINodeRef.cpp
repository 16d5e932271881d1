/*
 * Finds template nodes by trying the transform's own search first and then, for a bare name,
 * walking all descendants level by level.
 */
#include "ui/UINodeRef.h"

#include <deque>

namespace dravo {

engine::GameObject* UINodeRef::Find(engine::GameObject* root, std::string_view pathOrName) {
    if (!root || pathOrName.empty()) return nullptr;
    if (engine::Transform* t = root->GetTransform().Find(pathOrName)) return t->GetGameObject();
    // A path is not retried by name: only its exact place counts.
    if (pathOrName.find('/') != std::string_view::npos) return nullptr;
    // Breadth first, so a field finds the shallowest node of its name.
    std::deque<engine::Transform*> queue(root->GetTransform().Children().begin(), root->GetTransform().Children().end());
    while (!queue.empty()) {
        engine::Transform* t = queue.front();
        queue.pop_front();
        engine::GameObject* obj = t->GetGameObject();
        // Skipping a destroyed node skips its whole subtree, since its children are not queued.
        if (obj->IsDestroyed()) continue;
        if (obj->Name() == pathOrName) return obj;
        queue.insert(queue.end(), t->Children().begin(), t->Children().end());
    }
    return nullptr;
}

std::string UINodeRef::PathFor(const nlohmann::json& fields, const std::string& key) {
    auto it = fields.find(key);
    // A value that is not text, such as a number, falls back to the key just like an absent one.
    if (it != fields.end() && it->is_string()) return it->get<std::string>();
    return key;
}

}  // namespace dravo
