#pragma once
// Draws the UI over the world: every canvas that sorts itself, by sorting layer and order, and in each
// the graphics in hierarchy order (images, raw images, texts through the glyph atlas, meshes of mesh
// modifiers), tinted by their colour and the canvas groups above them, clipped by their rect masks.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/sdl/GlUiGeometry.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace engine {

class GlTextureCache;
class Graphic;
class Text;
class Transform;

class GlUiRenderer {
public:
    explicit GlUiRenderer(GlTextureCache& textures);
    ~GlUiRenderer();

    void DrawCanvases(int width, int height);

private:
    struct Batch {
        unsigned texture = 0;
        bool clipped = false;
        int scissor[4] = {0, 0, 0, 0};
    };
    struct TextEntry {
        unsigned dirty = 0;
        std::string text;
        glm::vec2 size{0.0f};
        uint64_t atlasVersion = ~0ull;
        uint64_t fonts = ~0ull;  // the interface language's generation the text was laid out in
        std::vector<GlyphQuad> quads;
        uint64_t seen = 0;
    };

    void Walk(const Transform& t, bool isRoot);
    // Lays out the texts Walk will draw, so their new glyphs are drawn into the atlas, and uploaded,
    // once before anything is drawn.
    void LayOutTexts(const Transform& t, bool isRoot);
    void DrawGraphic(Graphic& g);
    const std::vector<GlyphQuad>& TextQuads(const Text& text);
    void Emit(unsigned texture, const Graphic& g, const glm::mat4& model, const std::vector<UiVertex>& local, float alpha);
    void Flush();

    GlTextureCache& m_Textures;
    TextLayouter m_Layouter;
    GlyphAtlas m_Atlas{1024, 512, 4096};
    unsigned m_AtlasTexture = 0;
    uint64_t m_AtlasLayout = 0;  // the atlas's layout version the batched quads were made with
    std::unordered_map<const Text*, TextEntry> m_TextCache;
    uint64_t m_Frame = 0;

    unsigned m_Program = 0, m_Vao = 0, m_Vbo = 0;
    int m_ViewProjection = -1;
    std::vector<float> m_Vertices;
    std::vector<UiVertex> m_Scratch;
    Batch m_Batch;
    glm::vec2 m_PixelsPerUnit{1.0f};
    bool m_WorldSpace = false;
};

}  // namespace engine
