#pragma once
// A rectangle of a texture with a pivot, as images draw it.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the texture's bottom-left
};

class Sprite : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;
    Sprite() = default;
    Sprite(std::string name, std::shared_ptr<const Texture> texture, SpriteRect rect, glm::vec2 pivot = {0.5f, 0.5f})
        : Asset(std::move(name)), m_Texture(std::move(texture)), m_Rect(rect), m_Pivot(pivot) {}

    const std::shared_ptr<const Texture>& GetTexture() const { return m_Texture; }
    const SpriteRect& Rect() const { return m_Rect; }
    const glm::vec2& Pivot() const { return m_Pivot; }  // 0..1 within the rectangle
    // Native size in UI units (one pixel each), as images size themselves to it.
    glm::vec2 NativeSize() const { return {m_Rect.width, m_Rect.height}; }
    // The rectangle in texture coordinates: uMin, vMin, uMax, vMax (the whole of [0,1] without a texture).
    glm::vec4 OuterUv() const {
        if (!m_Texture || m_Texture->Width() <= 0 || m_Texture->Height() <= 0) return {0, 0, 1, 1};
        float w = static_cast<float>(m_Texture->Width()), h = static_cast<float>(m_Texture->Height());
        return {m_Rect.x / w, m_Rect.y / h, (m_Rect.x + m_Rect.width) / w, (m_Rect.y + m_Rect.height) / h};
    }
    // Left, bottom, right, top, in pixels, for sliced drawing.
    const glm::vec4& Border() const { return m_Border; }
    void SetBorder(const glm::vec4& border) { m_Border = border; }

private:
    std::shared_ptr<const Texture> m_Texture;
    SpriteRect m_Rect;
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec4 m_Border{0.0f};
};

// Named sprites cut from one texture. File form (atlases/<name>.json):
//   {"texture": "ActorSpriteAtlas.png",
//    "sprites": [{"name": "1001", "x": 0, "y": 0, "width": 64, "height": 64, "pivot": [0.5, 0.5]}, ...]}
// "texture" is relative to the JSON file; rectangles are in pixels from the bottom-left corner.
class SpriteAtlas : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::SpriteAtlas;
    SpriteAtlas() = default;
    // Sprites without a texture of their own are given the atlas texture.
    SpriteAtlas(std::string name, std::shared_ptr<const Texture> texture, std::vector<Sprite> sprites);

    int SpriteCount() const { return static_cast<int>(m_Sprites.size()); }
    const std::shared_ptr<const Texture>& GetTexture() const { return m_Texture; }
    // A new copy of the named sprite, named name + "(Clone)"; nothing when the atlas has none.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    // How many sprites GetSprite has cut so far (callers that cache sprites can check they reuse them).
    int CutCount() const { return m_CutCount; }

    // Parses the file form; texturePathOut receives the "texture" entry. Nothing and a reason on failure.
    static bool ParseLayout(const std::string& json, std::string& texturePathOut, std::vector<Sprite>& spritesOut,
                            std::string* error);

private:
    std::shared_ptr<const Texture> m_Texture;
    std::vector<Sprite> m_Sprites;
    mutable int m_CutCount = 0;
};

}  // namespace engine
