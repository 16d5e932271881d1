#pragma once
// Textures on the GPU: uploaded when first drawn, let go once the texture itself is gone; a white
// texture for empty slots; the glyph atlas's newly drawn rows uploaded as they come, all of it when it grew.
#include <cstdint>
#include <cstddef>
#include <map>
#include <memory>

namespace engine {

class Texture;
class RenderTexture;
class GlyphAtlas;

class GlTextureCache {
public:
    ~GlTextureCache();
    // The GL name of a texture; the white texture for none or for one without pixels.
    unsigned Get(const std::shared_ptr<const Texture>& texture);
    unsigned White();
    // The atlas's coverage as a texture that reads white with the coverage as alpha, with the rows
    // drawn since the last call uploaded.
    unsigned Atlas(GlyphAtlas& atlas);
    // The framebuffer of a render texture (made, or remade at a new size, here); drawing it as a texture
    // shows what was last drawn into it. 0 when the driver refuses the framebuffer.
    unsigned Target(const std::shared_ptr<RenderTexture>& texture);
    // Drops the GL textures of textures that no longer exist.
    void EndFrame();
    size_t Size() const { return m_Textures.size(); }
    void Clear();

private:
    struct Entry {
        std::weak_ptr<const Texture> texture;
        unsigned id = 0;
    };
    struct TargetEntry {
        std::weak_ptr<const Texture> texture;
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    static void Free(TargetEntry& t);
    std::map<const Texture*, Entry> m_Textures;
    std::map<const Texture*, TargetEntry> m_Targets;
    unsigned m_White = 0;
    unsigned m_Atlas = 0;
    const GlyphAtlas* m_AtlasOf = nullptr;
    int m_AtlasW = 0, m_AtlasH = 0;
};

}  // namespace engine
