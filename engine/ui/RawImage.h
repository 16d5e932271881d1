#pragma once
// A whole texture (a render target, a downloaded picture) drawn through a uv rectangle.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    const std::shared_ptr<const engine::Texture>& Texture() const { return m_Texture; }
    const std::string& TextureName() const { return m_TextureName; }
    void SetTexture(std::shared_ptr<const engine::Texture> texture, std::string name = {}) {
        m_Texture = std::move(texture);
        m_TextureName = std::move(name);
        SetVerticesDirty();
    }
    // x, y, width, height in texture coordinates.
    const UiRect& UvRect() const { return m_Uv; }
    void SetUvRect(const UiRect& uv) {
        m_Uv = uv;
        SetVerticesDirty();
    }

private:
    std::shared_ptr<const engine::Texture> m_Texture;
    std::string m_TextureName;
    UiRect m_Uv{0, 0, 1, 1};
};

}  // namespace engine
