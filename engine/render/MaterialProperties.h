#pragma once
// Named shader values: floats, colours, vectors and textures (with scale and offset), stored in a
// small flat list keyed by property id. Materials and property blocks both hold one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

class Texture;

// Property names to small integers, the same id for the same name for the whole process.
namespace ShaderProperty {
int ToID(std::string_view name);
const std::string& Name(int id);
}  // namespace ShaderProperty

enum class PropertyType { Float, Color, Vector, Texture };

struct MaterialProperty {
    int id = -1;
    PropertyType type = PropertyType::Float;
    glm::vec4 value{0.0f};                    // Float: x; Color: rgba; Vector: xyzw
    std::shared_ptr<const Texture> texture;   // Texture
    glm::vec4 scaleOffset{1, 1, 0, 0};        // Texture: scale x, y, offset x, y
};

class PropertySheet {
public:
    void SetFloat(int id, float v) { Put(id, PropertyType::Float).value = {v, 0, 0, 0}; }
    void SetColor(int id, const Color& c) { Put(id, PropertyType::Color).value = c.ToVec4(); }
    void SetVector(int id, const glm::vec4& v) { Put(id, PropertyType::Vector).value = v; }
    void SetTexture(int id, std::shared_ptr<const Texture> t) { Put(id, PropertyType::Texture).texture = std::move(t); }
    void SetTextureOffset(int id, const glm::vec2& o);
    void SetTextureScale(int id, const glm::vec2& s);

    const MaterialProperty* Find(int id) const;
    bool Has(int id) const { return Find(id) != nullptr; }
    bool Empty() const { return m_Props.empty(); }
    void Clear() { m_Props.clear(); }
    void Remove(int id);
    const std::vector<MaterialProperty>& All() const { return m_Props; }
    // Values of other are written over this sheet's.
    void Overlay(const PropertySheet& other);

    friend bool operator==(const PropertySheet&, const PropertySheet&);

private:
    MaterialProperty& Put(int id, PropertyType type);
    std::vector<MaterialProperty> m_Props;
};

}  // namespace engine
