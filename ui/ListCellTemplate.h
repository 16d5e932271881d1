#pragma once
// Cells of a recycling list made from templates: a parked cell of that template when the list has
// one, else a new copy under the list's content, named and marked with the template's name as its
// kind. Each list's owner keeps one CellTemplates, so a template is read once, not for every cell.
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {
class GameObject;
class RecyclingListView;
class Template;
}  // namespace engine

namespace dravo {

class CellTemplates {
public:
    // Null, with a red log line the first time, when the template cannot be loaded.
    engine::GameObject* Make(engine::RecyclingListView& list, const std::string& templateName);

private:
    std::map<std::string, std::shared_ptr<const engine::Template>> m_Sources;
    std::set<std::string> m_Reported;
};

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
