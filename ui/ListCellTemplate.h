#pragma once
// Cells of a recycling list made from templates: a parked cell of that template when the list has
// one, else a new copy under the list's content, named and marked with the template's name as its
// kind. The list keeps each template it has read, so a template is read once, not for every cell.
#include <string>

namespace engine {
class GameObject;
class RecyclingListView;
}  // namespace engine

namespace dravo {

// Null, with a red log line the first time for that list, when the template cannot be loaded.
engine::GameObject* DequeueOrMakeCell(engine::RecyclingListView& list, const std::string& templateName);

// The first component of the object that is a T.
template <typename T>
T* FindCellPart(engine::GameObject* obj);

}  // namespace dravo

#include "engine/scene/GameObject.h"

namespace dravo {

template <typename T>
T* FindCellPart(engine::GameObject* obj) {
    if (!obj) return nullptr;
    for (const auto& c : obj->Components())
        if (auto* part = dynamic_cast<T*>(c.get())) return part;
    return nullptr;
}

}  // namespace dravo
