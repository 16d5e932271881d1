/*
 * Manages a renderer's material slots, its property overrides and its place in the process-wide
 * list of enabled renderers. Template data enters through ReadRendererFields, which has
 * MaterialFromField turn each entry into a material for a slot. Values to draw with are looked up
 * in the property block first and then in the slot's material. The flags in m_Instanced run
 * parallel to m_Materials, so code that resizes one must resize the other.
 */
#include "engine/render/RendererComponent.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}
uint64_t NextSerial() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Renderer::Renderer() : m_Serial(NextSerial()) {}

// The list holds raw pointers, so a renderer must leave it before its memory goes. If it was
// already disabled, the call returns at once.
Renderer::~Renderer() { OnDisable(); }

// This is the live list, not a copy: enabling or disabling a renderer while walking it changes
// what is being walked.
const std::vector<Renderer*>& Renderer::ActiveRenderers() { return List(); }

void Renderer::OnEnable() {
    if (m_ListIndex >= 0) return;
    m_ListIndex = static_cast<int>(List().size());
    List().push_back(this);
}

// Removes in constant time by moving the last entry into the gap, which is why the list has no
// lasting order. With A, B, C listed, disabling A leaves C, B, and C's index becomes 0.
void Renderer::OnDisable() {
    if (m_ListIndex < 0) return;
    auto& list = List();
    Renderer* last = list.back();
    list[static_cast<size_t>(m_ListIndex)] = last;
    last->m_ListIndex = m_ListIndex;
    list.pop_back();
    // This must come after the index written through last, because last is this renderer itself
    // when it stands at the end.
    m_ListIndex = -1;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (m_Materials.empty()) m_Materials.resize(1);
    m_Materials[0] = std::move(m);
    m_Instanced.resize(m_Materials.size(), false);
    // The new material counts as shared even if the slot held an instance before, so the next
    // GetMaterial copies it. Other slots keep their materials and flags.
    m_Instanced[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_Materials = std::move(materials);
    m_Instanced.assign(m_Materials.size(), false);
}

Material* Renderer::GetMaterial(int slot) {
    if (slot < 0 || slot >= MaterialCount() || !m_Materials[static_cast<size_t>(slot)]) return nullptr;
    auto i = static_cast<size_t>(slot);
    if (!m_Instanced[i]) {
        // Only this slot is redirected to the copy; other renderers go on using the shared
        // material. The slot owns the instance, so the raw pointer returned below may dangle once
        // the slot is given another material.
        m_Materials[i] = m_Materials[i]->Instantiate();
        m_Instanced[i] = true;
    }
    return m_Materials[i].get();
}

// Asking for the whole set turns every filled slot into an instance. Empty slots give null
// entries, so positions still match slot numbers.
std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (int i = 0; i < MaterialCount(); ++i) out.push_back(GetMaterial(i));
    return out;
}

bool Renderer::IsInstance(int slot) const {
    return slot >= 0 && slot < MaterialCount() && m_Instanced[static_cast<size_t>(slot)];
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    m_Block = block;
    m_HasBlock = !block.IsEmpty();
}

// Keeps at most one entry per slot. An empty block removes the entry, after which the slot falls
// back to the renderer-wide block.
void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    for (auto it = m_SlotBlocks.begin(); it != m_SlotBlocks.end(); ++it)
        if (it->first == slot) {
            if (block.IsEmpty()) m_SlotBlocks.erase(it);
            else it->second = block;
            // Leaving here also matters for the erase above, which invalidates the iterator.
            return;
        }
    if (!block.IsEmpty()) m_SlotBlocks.emplace_back(slot, block);
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    // Assigned into the caller's block (no temporary copy), so a block kept by the caller is refilled
    // in its own memory.
    if (m_HasBlock)
        out = m_Block;
    else
        out.Clear();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    for (auto& [s, b] : m_SlotBlocks)
        if (s == slot) {
            out = b;
            return;
        }
    out.Clear();
}

bool Renderer::HasPropertyBlock() const { return m_HasBlock || !m_SlotBlocks.empty(); }

// The result points into this renderer's own storage, so it should not be kept across a later
// SetPropertyBlock call.
const PropertySheet* Renderer::BlockFor(int slot) const {
    for (auto& [s, b] : m_SlotBlocks)
        if (s == slot) return &b.Properties();
    return m_HasBlock ? &m_Block.Properties() : nullptr;
}

namespace {
// Blocks are not merged: a value missing from a slot's block comes from the material, even if the
// renderer-wide block has it. The block is asked before the slot is checked, so an override is
// found even where the slot has no material.
const MaterialProperty* Resolve(const Renderer& r, int slot, int id) {
    if (const PropertySheet* b = r.BlockFor(slot))
        if (const MaterialProperty* p = b->Find(id)) return p;
    if (slot < 0 || slot >= r.MaterialCount() || !r.SharedMaterials()[static_cast<size_t>(slot)]) return nullptr;
    return r.SharedMaterials()[static_cast<size_t>(slot)]->Properties().Find(id);
}
}  // namespace

float Renderer::EffectiveFloat(int slot, int id) const {
    auto* p = Resolve(*this, slot, id);
    // Floats are stored in the x component of the property's vector. An unset property reads as 0,
    // the same as one set to 0.
    return p ? p->value.x : 0.0f;
}
Color Renderer::EffectiveColor(int slot, int id) const {
    auto* p = Resolve(*this, slot, id);
    return p ? Color::FromVec4(p->value) : Color{0, 0, 0, 0};
}
glm::vec4 Renderer::EffectiveVector(int slot, int id) const {
    auto* p = Resolve(*this, slot, id);
    return p ? p->value : glm::vec4(0.0f);
}

glm::mat4 Renderer::RenderMatrix() const { return GetTransform().LocalToWorldMatrix(); }

// The target keeps its own serial and list index, which identify one renderer and must not be
// duplicated.
void Renderer::CopyRendererTo(Renderer& t) const {
    t.m_Materials = m_Materials;
    t.m_Instanced.assign(m_Materials.size(), false);  // the copy shares until it asks for its own
    t.m_Block = m_Block;
    t.m_HasBlock = m_HasBlock;
    t.m_SlotBlocks = m_SlotBlocks;
    t.m_SortingLayer = m_SortingLayer;
    t.m_SortingOrder = m_SortingOrder;
    t.SetEnabled(Enabled());
}

std::shared_ptr<Material> MaterialFromField(const nlohmann::json& field, const std::string& owner) {
    if (field.is_string()) {
        // Renderers that name the same material share it, as long as any of them holds it.
        static std::map<std::string, std::weak_ptr<Material>> byName;
        const std::string name = field.get<std::string>();
        // A name not seen before, or one whose material has been freed, gives null here and leads
        // to a load. Failed loads are not remembered, so the next request tries again.
        if (auto live = byName[name].lock()) return live;
        auto m = AssetLoader::Instance().LoadSync<Material>(name);
        if (!m) Log::Warning("Renderer " + owner + ": material " + name + " not found");
        else byName[name] = m;
        return m;
    }
    if (field.is_object()) {
        std::string error;
        auto textures = [](const std::string& name) -> std::shared_ptr<const Texture> {
            return AssetLoader::Instance().LoadSync<Texture>(name);
        };
        // An inline object without a name takes the owner's. It builds a new material on each call
        // and is not shared by name.
        std::string name = field.value("name", owner);
        auto m = Material::FromJson(field, name, textures, &error);
        if (!m) Log::Warning("Renderer " + owner + ": " + error);
        return m;
    }
    return nullptr;
}

// Absent keys and values of the wrong type leave the current setting alone. An array in
// "materials" wins over "material".
void Renderer::ReadRendererFields(const nlohmann::json& f) {
    if (!f.is_object()) return;
    std::string owner = GetGameObject() ? GetGameObject()->Name() : std::string();
    if (auto it = f.find("materials"); it != f.end() && it->is_array()) {
        std::vector<std::shared_ptr<Material>> mats;
        // A material that fails to load still takes its place as an empty slot, so later ones stay
        // lined up with their sub-meshes.
        for (auto& m : *it) mats.push_back(MaterialFromField(m, owner));
        SetSharedMaterials(std::move(mats));
    } else if (auto m = f.find("material"); m != f.end()) {
        SetSharedMaterial(MaterialFromField(*m, owner));
    }
    if (auto it = f.find("sortingLayer"); it != f.end() && it->is_string()) m_SortingLayer = it->get<std::string>();
    if (auto it = f.find("sortingOrder"); it != f.end() && it->is_number_integer()) m_SortingOrder = it->get<int>();
    if (auto it = f.find("enabled"); it != f.end() && it->is_boolean()) SetEnabled(it->get<bool>());
}

}  // namespace engine
