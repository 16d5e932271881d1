#pragma once
// A template: a tree of scene-object descriptions read from JSON, built into scene objects on demand.
//
//   {"name": "TestCube", "active": true, "layer": "Default", "tag": "Untagged",
//    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//             "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
//    "components": [{"type": "Spinner", "speed": 90}],
//    "children": [ ...nodes of the same form... ]}
//
// Every key may be left out. "rotation" is Euler degrees; "layer" a name or a number. "rect" is kept as
// data and becomes a "RectTransform" component when that type is registered. Components are built through
// ComponentRegistry; an unknown type is logged as a warning and skipped.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

struct TemplateNode {
    std::string name;
    bool active = true;
    int layer = 0;
    std::string tag;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    std::optional<nlohmann::json> rect;
    std::vector<std::shared_ptr<const ComponentSource>> components;
    std::vector<TemplateNode> children;
};

// Deepest node tree a template may have (the game's own are under ten deep); the reader recurses.
constexpr int kMaxTemplateDepth = 64;
// Deepest JSON nesting any asset reader takes: a node level is an object in a "children" array.
constexpr int kMaxAssetJsonDepth = 4 * kMaxTemplateDepth;

// True when no bracket of the JSON text nests deeper than maxDepth (strings skipped). Cheap and
// without recursion, so a hostile text is refused before a parser or reader walks it.
bool JsonNestingWithin(const std::string& text, int maxDepth);

class Template : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;
    Template() = default;
    Template(std::string name, TemplateNode root) : Asset(std::move(name)), m_Root(std::move(root)) {}

    // Parses the JSON form. A root without a name takes fallbackName. Nothing and a reason on failure.
    static std::shared_ptr<Template> Parse(const std::string& json, const std::string& fallbackName,
                                           std::string* error = nullptr);
    nlohmann::json ToJson() const;

    const TemplateNode& Root() const { return m_Root; }
    TemplateNode& Root() { return m_Root; }

    // Builds a new copy under parent (local pose as in the template), its root named name + "(Clone)".
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // Builds the tree with the root keeping the template's own name.
    GameObject* Build(Transform* parent, const std::string& rootName) const;

private:
    TemplateNode m_Root;
};

}  // namespace engine
