/*
 * Gives property names process-wide integer ids and stores values under those ids in a flat list.
 * The name table is shared by all threads behind a mutex, while a sheet has no lock of its own.
 * Each setter goes through Put, which keeps at most one entry per id; lookup, overlay and
 * comparison rely on that.
 */
#include "engine/render/MaterialProperties.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace ShaderProperty {
namespace {
struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
Table& Get() {
    static Table t;
    return t;
}
}  // namespace

int ToID(std::string_view name) {
    Table& t = Get();
    std::lock_guard<std::mutex> lock(t.mutex);
    // The id offered is the current number of names, so it equals the index where the name is
    // appended next. A known name keeps its old id.
    auto [it, added] = t.ids.try_emplace(std::string(name), static_cast<int>(t.names.size()));
    if (added) t.names.emplace_back(name);
    return it->second;
}

const std::string& Name(int id) {
    static const std::string kNone;
    Table& t = Get();
    std::lock_guard<std::mutex> lock(t.mutex);
    return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[static_cast<size_t>(id)] : kNone;
}
}  // namespace ShaderProperty

// An existing entry changes only its type here, so setting a texture keeps an offset set earlier.
// The returned reference lasts only until the list grows or shrinks.
MaterialProperty& PropertySheet::Put(int id, PropertyType type) {
    for (auto& p : m_Props)
        if (p.id == id) {
            p.type = type;
            return p;
        }
    MaterialProperty& p = m_Props.emplace_back();
    p.id = id;
    p.type = type;
    return p;
}

void PropertySheet::SetTextureOffset(int id, const glm::vec2& o) {
    MaterialProperty& p = Put(id, PropertyType::Texture);
    p.scaleOffset.z = o.x;
    p.scaleOffset.w = o.y;
}

void PropertySheet::SetTextureScale(int id, const glm::vec2& s) {
    MaterialProperty& p = Put(id, PropertyType::Texture);
    p.scaleOffset.x = s.x;
    p.scaleOffset.y = s.y;
}

const MaterialProperty* PropertySheet::Find(int id) const {
    for (auto& p : m_Props)
        if (p.id == id) return &p;
    return nullptr;
}

void PropertySheet::Remove(int id) {
    m_Props.erase(std::remove_if(m_Props.begin(), m_Props.end(), [id](auto& p) { return p.id == id; }), m_Props.end());
}

void PropertySheet::Overlay(const PropertySheet& other) {
    for (auto& p : other.m_Props) Put(p.id, p.type) = p;
}

// Order does not matter: with unique ids and equal sizes, finding each entry of a in b is enough.
// Textures compare by pointer, not by pixels.
bool operator==(const PropertySheet& a, const PropertySheet& b) {
    if (a.m_Props.size() != b.m_Props.size()) return false;
    for (auto& p : a.m_Props) {
        const MaterialProperty* q = b.Find(p.id);
        if (!q || q->type != p.type || q->value != p.value || q->texture != p.texture || q->scaleOffset != p.scaleOffset)
            return false;
    }
    return true;
}

}  // namespace engine
