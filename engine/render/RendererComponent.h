#pragma once
// What draws a scene object: material slots (shared, or copied into instances on request), property
// blocks for values of this renderer alone, a sorting layer and order, and world bounds. Enabled
// renderers of active objects are listed for the render scene to collect.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;
class Mesh;

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // Shared materials: what the slots hold, possibly used by many renderers.
    int MaterialCount() const { return static_cast<int>(m_Materials.size()); }
    std::shared_ptr<Material> SharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0]; }
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_Materials; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own material of a slot: the first call copies the shared one into an instance that
    // replaces it in the slot; later calls give the same instance. Nothing for an empty or missing slot.
    Material* GetMaterial(int slot = 0);
    std::vector<Material*> GetMaterials();
    bool IsInstance(int slot) const;

    // Property blocks (copied in). A block for a slot replaces the renderer-wide block for that slot.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void GetPropertyBlock(MaterialPropertyBlock& out, int slot) const;
    bool HasPropertyBlock() const;
    // The block that applies when drawing a slot, or nothing.
    const PropertySheet* BlockFor(int slot) const;
    // What a slot draws with: the block's value over the material's.
    float EffectiveFloat(int slot, int id) const;
    Color EffectiveColor(int slot, int id) const;
    glm::vec4 EffectiveVector(int slot, int id) const;

    const std::string& SortingLayerName() const { return m_SortingLayer; }
    void SetSortingLayerName(std::string name) { m_SortingLayer = std::move(name); }
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }

    // World-space box of what is drawn.
    virtual Bounds GetBounds() const = 0;
    // The mesh and matrix drawn this frame (sub-mesh i with material slot i); nothing draws nothing.
    virtual const Mesh* RenderMesh() const = 0;
    virtual glm::mat4 RenderMatrix() const;
    // Called by the collector before it reads the mesh, for renderers whose geometry faces the camera.
    virtual void PrepareForCamera(const Camera&) {}
    // Sprites and particles sort with the transparent queue whatever their material says.
    virtual bool AlwaysTransparent() const { return false; }

    uint64_t Serial() const { return m_Serial; }  // creation order, the last tie-break of sorting

    // Enabled renderers of active objects, in no particular order.
    static const std::vector<Renderer*>& ActiveRenderers();

    // Reads "material" (one) or "materials" (slots), "sortingLayer", "sortingOrder". A material is the name
    // of a material asset or an inline material object (see Material::FromJson).
    void ReadRendererFields(const nlohmann::json& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void CopyRendererTo(Renderer& target) const;

private:
    std::vector<std::shared_ptr<Material>> m_Materials;
    std::vector<bool> m_Instanced;
    MaterialPropertyBlock m_Block;
    bool m_HasBlock = false;
    std::vector<std::pair<int, MaterialPropertyBlock>> m_SlotBlocks;
    std::string m_SortingLayer = "Default";
    int m_SortingOrder = 0;
    uint64_t m_Serial;
    int m_ListIndex = -1;
};

// A material from template data: a name (loaded at once through the asset loader) or an inline object.
std::shared_ptr<Material> MaterialFromField(const nlohmann::json& field, const std::string& owner);

}  // namespace engine
