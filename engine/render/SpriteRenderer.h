#pragma once
// Draws a sprite on a quad in the object's xy plane, tinted by a colour, sorted by sorting layer and
// order among the transparent things.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    static constexpr float kPixelsPerUnit = 100.0f;
    static constexpr const char* kDefaultShader = "Sprites/Default";

    SpriteRenderer();

    const std::shared_ptr<const Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c);
    bool FlipX() const { return m_FlipX; }
    bool FlipY() const { return m_FlipY; }
    void SetFlipX(bool f);
    void SetFlipY(bool f);

    // Size in world units of the sprite at scale 1.
    glm::vec2 Size() const;
    Bounds GetBounds() const override;
    const Mesh* RenderMesh() const override;
    bool AlwaysTransparent() const override { return true; }

    // "sprite": a sprite asset name, or "atlas" + "spriteName"; "color": [r, g, b, a] or an HTML colour text;
    // "flipX", "flipY"; and the renderer fields (the default material draws with "Sprites/Default").
    void Deserialize(const nlohmann::json& fields);
    Component* CloneTo(GameObject& target) const override;

    // The material every sprite renderer starts with.
    static std::shared_ptr<Material> DefaultMaterial();

private:
    void Rebuild() const;
    std::shared_ptr<const Sprite> m_Sprite;
    Color m_Color = Color::White();
    bool m_FlipX = false, m_FlipY = false;
    mutable std::shared_ptr<Mesh> m_Quad;
    mutable bool m_Dirty = true;
};

}  // namespace engine
