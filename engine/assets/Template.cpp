/*
 * Turns JSON text into a tree of template nodes and that tree into scene objects, and can write
 * the tree back out as JSON. Reading goes from a nesting check to the JSON parser to a recursive
 * reader, whose helpers report bad input by throwing; Parse catches this and returns null with a
 * reason. Building walks the finished tree without changing it, so one template can be built many
 * times.
 */
#include "engine/assets/Template.h"

#include <cstdint>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using nlohmann::json;

// A missing key gives the fallback, but a key that is present must hold exactly three elements.
// Looking up a key in a value that is not an object finds nothing, so such a "transform" leaves
// the defaults.
glm::vec3 ReadVec3(const json& node, const char* key, glm::vec3 fallback) {
    auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_array() || it->size() != 3) throw std::runtime_error(std::string(key) + " must be [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

TemplateNode ReadNode(const json& j, int depth) {
    if (!j.is_object()) throw std::runtime_error("a node must be a JSON object");
    // The root is read at depth 1, so with a limit of 64 the 64th level is accepted and the 65th
    // throws.
    if (depth > kMaxTemplateDepth)
        throw std::runtime_error("nodes nest deeper than " + std::to_string(kMaxTemplateDepth));
    TemplateNode n;
    n.name = j.value("name", std::string());
    n.active = j.value("active", true);
    if (auto l = j.find("layer"); l != j.end()) {
        if (l->is_string())
            n.layer = World::NameToLayer(l->get<std::string>());
        else if (l->is_number_integer() && l->get<int64_t>() >= INT32_MIN && l->get<int64_t>() <= INT32_MAX)
            n.layer = l->get<int>();
        else
            throw std::runtime_error("\"layer\" must be a layer name or a whole number");
    }
    n.tag = j.value("tag", std::string());
    if (auto t = j.find("transform"); t != j.end()) {
        n.position = ReadVec3(*t, "position", n.position);
        n.rotation = ReadVec3(*t, "rotation", n.rotation);
        n.scale = ReadVec3(*t, "scale", n.scale);
    }
    // A "rect" that is not an object is ignored rather than refused.
    if (auto r = j.find("rect"); r != j.end() && r->is_object()) n.rect = *r;
    if (auto cs = j.find("components"); cs != j.end()) {
        for (const json& c : *cs) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw std::runtime_error("a component needs a \"type\" text");
            auto src = std::make_shared<ComponentSource>();
            src->type = c["type"].get<std::string>();
            src->fields = c;
            // The type is held apart from the fields; WriteNode puts it back under the same key.
            src->fields.erase("type");
            n.components.push_back(std::move(src));
        }
    }
    if (auto ch = j.find("children"); ch != j.end())
        for (const json& c : *ch) n.children.push_back(ReadNode(c, depth + 1));
    return n;
}

// Inverse of ReadNode. A layer read as a name comes out as its number, and an empty tag, component
// list or child list is left out.
json WriteNode(const TemplateNode& n) {
    json j;
    j["name"] = n.name;
    j["active"] = n.active;
    j["layer"] = n.layer;
    if (!n.tag.empty()) j["tag"] = n.tag;
    j["transform"] = {{"position", {n.position.x, n.position.y, n.position.z}},
                      {"rotation", {n.rotation.x, n.rotation.y, n.rotation.z}},
                      {"scale", {n.scale.x, n.scale.y, n.scale.z}}};
    if (n.rect) j["rect"] = *n.rect;
    json comps = json::array();
    for (const auto& c : n.components) {
        json cj = c->fields;
        cj["type"] = c->type;
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    if (!n.children.empty()) {
        json kids = json::array();
        for (const TemplateNode& c : n.children) kids.push_back(WriteNode(c));
        j["children"] = std::move(kids);
    }
    return j;
}

// Leaves the node's name and active flag to the caller, which must set them before or after this
// call.
void BuildInto(const TemplateNode& n, GameObject& obj) {
    obj.SetLayer(n.layer);
    if (!n.tag.empty()) obj.SetTag(n.tag);
    Transform& t = obj.GetTransform();
    t.SetLocalPosition(n.position);
    t.SetLocalEulerAngles(n.rotation);
    t.SetLocalScale(n.scale);
    // Added before the listed components, so it already exists when they are created.
    if (n.rect && ComponentRegistry::Contains("RectTransform"))
        ComponentRegistry::Create(obj, "RectTransform", *n.rect);
    for (const auto& c : n.components) ComponentRegistry::Create(obj, c);
    for (const TemplateNode& child : n.children) {
        GameObject* c = GameObject::Create(child.name, &t);
        c->SetActive(child.active);  // under the still inactive root: nothing wakes yet
        BuildInto(child, *c);
    }
}

}  // namespace

// Counts brackets in one pass: with maxDepth 2, "[[1]]" passes and "[[[" fails at the third.
// Matching of pairs is left to the parser.
bool JsonNestingWithin(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::shared_ptr<Template> Template::Parse(const std::string& text, const std::string& fallbackName, std::string* error) {
    // Must precede json::parse. Sixty-four node levels take 127 brackets (64 objects, 63
    // "children" arrays), leaving room for nested fields.
    if (!JsonNestingWithin(text, kMaxAssetJsonDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxAssetJsonDepth);
        return nullptr;
    }
    try {
        json doc = json::parse(text);
        TemplateNode root = ReadNode(doc, 1);
        // Applies to the root only; an unnamed child keeps its empty name.
        if (root.name.empty()) root.name = fallbackName;
        // Copied first because root is moved away in the call below.
        std::string name = root.name;
        return std::make_shared<Template>(std::move(name), std::move(root));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

json Template::ToJson() const { return WriteNode(m_Root); }

GameObject* Template::Build(Transform* parent, const std::string& rootName) const {
    // The root stays inactive while the tree is built, so components wake with their children in place.
    GameObject* root = GameObject::Create(rootName, parent);
    root->SetActive(false);
    BuildInto(m_Root, *root);
    // Comes last, once the whole tree exists; a template marked inactive stays inactive.
    root->SetActive(m_Root.active);
    return root;
}

GameObject* Template::Instantiate(Transform* parent) const { return Build(parent, m_Root.name + "(Clone)"); }

}  // namespace engine
