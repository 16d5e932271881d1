#pragma once
// A shader by name and the values of its properties. Renderers share materials; a renderer asked for
// its own material gets a copy (an instance), leaving the shared one as it was. Per-renderer changes
// that should not copy the material go through a MaterialPropertyBlock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/render/MaterialProperties.h"
#include "engine/render/Shader.h"

namespace engine {

class Texture;

// Getters and setters by name or by id (ShaderProperty::ToID). A missing property reads as 0, (0,0,0,0),
// no texture, scale (1,1) and offset (0,0).
template <typename Derived>
class PropertyAccess {
public:
    void SetFloat(int id, float v) { Edit().SetFloat(id, v); }
    void SetColor(int id, const Color& c) { Edit().SetColor(id, c); }
    void SetVector(int id, const glm::vec4& v) { Edit().SetVector(id, v); }
    void SetTexture(int id, std::shared_ptr<const Texture> t) { Edit().SetTexture(id, std::move(t)); }
    void SetTextureOffset(int id, const glm::vec2& o) { Edit().SetTextureOffset(id, o); }
    void SetTextureScale(int id, const glm::vec2& s) { Edit().SetTextureScale(id, s); }
    void SetFloat(std::string_view n, float v) { SetFloat(ShaderProperty::ToID(n), v); }
    void SetColor(std::string_view n, const Color& c) { SetColor(ShaderProperty::ToID(n), c); }
    void SetVector(std::string_view n, const glm::vec4& v) { SetVector(ShaderProperty::ToID(n), v); }
    void SetTexture(std::string_view n, std::shared_ptr<const Texture> t) { SetTexture(ShaderProperty::ToID(n), std::move(t)); }
    void SetTextureOffset(std::string_view n, const glm::vec2& o) { SetTextureOffset(ShaderProperty::ToID(n), o); }
    void SetTextureScale(std::string_view n, const glm::vec2& s) { SetTextureScale(ShaderProperty::ToID(n), s); }

    bool HasProperty(int id) const { return Sheet().Has(id); }
    bool HasProperty(std::string_view n) const { return HasProperty(ShaderProperty::ToID(n)); }
    float GetFloat(int id) const { auto* p = Sheet().Find(id); return p ? p->value.x : 0.0f; }
    Color GetColor(int id) const { auto* p = Sheet().Find(id); return p ? Color::FromVec4(p->value) : Color{0, 0, 0, 0}; }
    glm::vec4 GetVector(int id) const { auto* p = Sheet().Find(id); return p ? p->value : glm::vec4(0.0f); }
    std::shared_ptr<const Texture> GetTexture(int id) const { auto* p = Sheet().Find(id); return p ? p->texture : nullptr; }
    glm::vec2 GetTextureOffset(int id) const { auto* p = Sheet().Find(id); return p ? glm::vec2(p->scaleOffset.z, p->scaleOffset.w) : glm::vec2(0.0f); }
    glm::vec2 GetTextureScale(int id) const { auto* p = Sheet().Find(id); return p ? glm::vec2(p->scaleOffset.x, p->scaleOffset.y) : glm::vec2(1.0f); }
    float GetFloat(std::string_view n) const { return GetFloat(ShaderProperty::ToID(n)); }
    Color GetColor(std::string_view n) const { return GetColor(ShaderProperty::ToID(n)); }
    glm::vec4 GetVector(std::string_view n) const { return GetVector(ShaderProperty::ToID(n)); }
    std::shared_ptr<const Texture> GetTexture(std::string_view n) const { return GetTexture(ShaderProperty::ToID(n)); }
    glm::vec2 GetTextureOffset(std::string_view n) const { return GetTextureOffset(ShaderProperty::ToID(n)); }
    glm::vec2 GetTextureScale(std::string_view n) const { return GetTextureScale(ShaderProperty::ToID(n)); }

private:
    PropertySheet& Edit() { return static_cast<Derived*>(this)->EditSheet(); }
    const PropertySheet& Sheet() const { return static_cast<const Derived*>(this)->Properties(); }
};

class Material : public Asset, public PropertyAccess<Material> {
public:
    static constexpr AssetKind kKind = AssetKind::Material;
    // Starts with the shader's declared defaults.
    explicit Material(const std::string& shaderName, std::string name = {});
    Material(const Material& source);  // same shader and values, new identity
    Material& operator=(const Material&) = delete;

    // A copy named name + " (Instance)".
    std::shared_ptr<Material> Instantiate() const;

    const std::string& ShaderName() const { return m_Shader->name; }
    const ShaderInfo& Shader() const { return *m_Shader; }
    // Keeps the values already set; properties new to the shader take its defaults.
    void SetShader(const std::string& shaderName);

    int RenderQueue() const { return m_RenderQueue >= 0 ? m_RenderQueue : m_Shader->renderQueue; }
    void SetRenderQueue(int queue) { m_RenderQueue = queue; ++m_Version; }  // -1: the shader's
    bool IsTransparent() const { return RenderQueue() >= kRenderQueueFirstTransparent; }

    std::shared_ptr<const Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void CopyPropertiesFromMaterial(const Material& other);

    const PropertySheet& Properties() const { return m_Props; }
    PropertySheet& EditSheet() { ++m_Version; return m_Props; }
    unsigned Version() const { return m_Version; }
    uint32_t InstanceId() const { return m_Id; }  // distinct per material object, for batching keys

    // {"shader": "Custom/Unlit/Color", "renderQueue": 3000,
    //  "floats": {"_AlphaScale": 1}, "colors": {"_Color": [1, 0.5, 0, 1] or "#FF8000"},
    //  "vectors": {"_Dir": [0, 1, 0, 0]},
    //  "textures": {"_MainTex": "Grid" or {"texture": "Grid", "offset": [0, 0], "scale": [1, 1]}}}
    // Textures are found through textureByName (nothing leaves the slot empty). Nothing and a reason when
    // the object is malformed.
    using TextureResolver = std::function<std::shared_ptr<const Texture>(const std::string&)>;
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string name,
                                              const TextureResolver& textureByName, std::string* error = nullptr);

private:
    std::shared_ptr<const ShaderInfo> m_Shader;
    PropertySheet m_Props;
    int m_RenderQueue = -1;
    unsigned m_Version = 0;
    uint32_t m_Id;
};

// Values that override a renderer's materials for that renderer alone, without copying them.
class MaterialPropertyBlock : public PropertyAccess<MaterialPropertyBlock> {
public:
    bool IsEmpty() const { return m_Props.Empty(); }
    void Clear() { m_Props.Clear(); }
    const PropertySheet& Properties() const { return m_Props; }
    PropertySheet& EditSheet() { return m_Props; }

private:
    PropertySheet m_Props;
};

}  // namespace engine
