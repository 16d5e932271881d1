/*
 * Paints the sorted canvases with OpenGL, merging consecutive graphics that share a texture and
 * clip into one draw. DrawCanvases first lays out the visible texts so the glyph atlas is filled,
 * then walks each canvas and hands its graphics to DrawGraphic, which builds local triangles in
 * m_Scratch. Emit transforms them into m_Vertices and calls Flush when the texture or clip differs
 * from m_Batch. With no depth test, the order of the walk is the order of painting, so batches
 * must not be reordered. The GL context has to be current throughout.
 */
#include "engine/backend/sdl/GlUiRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/GlShaderCache.h"
#include "engine/backend/sdl/GlTextureCache.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/text/UiTextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentCast.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"

namespace engine {
namespace {

// One source serves both stages, split by VERTEX and FRAGMENT. The attribute locations 0 to 2 must
// match the pointers set in the constructor.
constexpr const char* kUiShader = R"(
uniform sampler2D uTexture;
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; }
#endif
)";

// Position 3, uv 2 and colour 4 floats: 36 bytes a vertex, with the uv at byte 12 and the colour
// at byte 20. Emit must append in this order.
constexpr int kFloatsPerVertex = 9;

// One huge side is enough to count as no clip; turning such a size into an int scissor would
// overflow.
bool Unbounded(const UiRect& r) { return r.width > 1e30f || r.height > 1e30f; }

}  // namespace

GlUiRenderer::GlUiRenderer(GlTextureCache& textures) : m_Textures(textures) {
    // If the build fails m_Program stays 0, and DrawCanvases then returns before drawing.
    if (auto p = GlShaderCache::Build("UI/Default", kUiShader)) {
        m_Program = p->id;
        m_ViewProjection = glGetUniformLocation(m_Program, "uViewProjection");
        glUseProgram(m_Program);
        // The sampler reads texture unit 0, the unit DrawCanvases activates. glUniform acts on the
        // program in use, hence the glUseProgram around it.
        glUniform1i(glGetUniformLocation(m_Program, "uTexture"), 0);
        glUseProgram(0);
    }
    glGenVertexArrays(1, &m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindVertexArray(m_Vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so m_Vbo must be bound before the
    // pointers are set.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
}

GlUiRenderer::~GlUiRenderer() {
    if (m_Program) glDeleteProgram(m_Program);
    if (m_Vbo) glDeleteBuffers(1, &m_Vbo);
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
}

void GlUiRenderer::DrawCanvases(int width, int height) {
    ++m_Frame;
    if (!m_Program) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target keeps its coverage: 0.5 over an opaque pixel gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_Vao);
    // The vertex array does not restore this binding, and Flush uploads through it.
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);

    // Screen canvases live in UI screen units; the drawable may have more pixels than that.
    glm::vec2 screen = glm::max(UiScreen::Size(), glm::vec2(1.0f));
    // A drawable 2160 pixels wide over 1080 units gives 2. Emit uses this to turn clip rectangles
    // into scissor pixels; the minimum of 1 above prevents a division by zero.
    m_PixelsPerUnit = glm::vec2(width, height) / screen;
    glm::mat4 overlay = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -100000.0f, 100000.0f);
    const std::vector<Canvas*> canvases = Canvas::SortedCanvases();
    for (Canvas* c : canvases) LayOutTexts(c->GetTransform(), true);
    m_AtlasTexture = m_Textures.Atlas(m_Atlas);
    m_AtlasLayout = m_Atlas.LayoutVersion();
    for (Canvas* c : canvases) {
        // A nested canvas takes its render mode from the root canvas above it.
        const Canvas* root = c;
        while (!root->IsRootCanvas()) root = Canvas::Find(root->GetTransform().GetParent()->GetGameObject());
        m_WorldSpace = root->Mode() == Canvas::RenderMode::WorldSpace;
        glm::mat4 vp = overlay;
        if (m_WorldSpace) {
            Camera* cam = Camera::Main();
            if (!cam) continue;  // nothing to see a world-space canvas through
            vp = cam->ViewProjectionMatrix();
        }
        glUniformMatrix4fv(m_ViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        Walk(c->GetTransform(), true);
    }
    // Emit draws only on a change of state, so the last batch is still waiting here and needs the
    // program and vertex array bound.
    Flush();
    // Clears obey the scissor and the depth mask, so both are reset for whatever renders next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Drops texts not asked for this frame, so hidden or destroyed ones do not pile up in the
    // cache.
    for (auto it = m_TextCache.begin(); it != m_TextCache.end();)
        it = it->second.seen != m_Frame ? m_TextCache.erase(it) : std::next(it);
}

// Parents are drawn before their children and later siblings on top. isRoot exempts the starting
// canvas from the test that skips self-sorting ones, or it would skip itself.
void GlUiRenderer::Walk(const Transform& t, bool isRoot) {
    GameObject* obj = t.GetGameObject();
    if (!obj->ActiveInHierarchy()) return;
    if (!isRoot) {
        // A nested canvas that sorts itself is drawn in its own place in the canvas order.
        if (Canvas* c = Canvas::On(obj); c && c->IsActiveAndEnabled() && c->SortsItself()) return;
    }
    for (auto& comp : obj->Components())
        if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->IsActiveAndEnabled()) DrawGraphic(*g);
    for (const Transform* child : t.Children()) Walk(*child, false);
}

// Skips the same branches as Walk; keep the two alike, or texts get laid out in the middle of
// drawing.
void GlUiRenderer::LayOutTexts(const Transform& t, bool isRoot) {
    GameObject* obj = t.GetGameObject();
    if (!obj->ActiveInHierarchy()) return;
    if (!isRoot)
        if (Canvas* c = Canvas::On(obj); c && c->IsActiveAndEnabled() && c->SortsItself()) return;
    for (auto& comp : obj->Components())
        if (auto* text = ComponentCast<Text>(comp.get());
            text && text->IsActiveAndEnabled() && text->DrawsGeometry() && !text->IsCulled() && text->Rect() &&
            CanvasGroup::EffectiveAlpha(obj) > 0)
            TextQuads(*text);
    for (const Transform* child : t.Children()) LayOutTexts(*child, false);
}

// Lays the text out again only when one of its cached inputs changed. The reference survives later
// insertions into the map and ends with the entry.
const std::vector<GlyphQuad>& GlUiRenderer::TextQuads(const Text& text) {
    TextEntry& e = m_TextCache[&text];
    e.seen = m_Frame;
    glm::vec2 size = text.Rect() ? text.Rect()->Size() : glm::vec2(0.0f);
    const uint64_t fonts = FontLibrary::InterfaceGeneration();
    if (e.dirty != text.DirtyVersion() || e.text != text.GetText() || e.size != size || e.atlasVersion != m_Atlas.LayoutVersion() ||
        e.fonts != fonts) {
        e.quads = UiTextQuads(text, m_Layouter, m_Atlas);
        e.dirty = text.DirtyVersion();
        e.text = text.GetText();
        e.size = size;
        e.fonts = fonts;
        // Glyphs drawn later leave these quads as they are, unless the atlas grows under their uvs.
        e.atlasVersion = m_Atlas.LayoutVersion();
    }
    return e.quads;
}

void GlUiRenderer::DrawGraphic(Graphic& g) {
    if (!g.DrawsGeometry() || g.IsCulled()) return;
    RectTransform* rt = g.Rect();
    if (!rt) return;
    float alpha = CanvasGroup::EffectiveAlpha(g.GetGameObject());
    if (alpha <= 0) return;
    const glm::mat4& model = g.GetTransform().LocalToWorldMatrix();
    UiRect rect = rt->Rect();
    m_Scratch.clear();
    // White times the vertex colour is the plain colour, which is what an image without a sprite
    // shows.
    unsigned texture = m_Textures.White();

    IMeshModifier* modifier = nullptr;
    // With several enabled modifiers the last one wins.
    for (auto& comp : g.GetGameObject()->Components())
        if (auto* m = ComponentCast<IMeshModifier>(comp.get()); m && comp->IsActiveAndEnabled()) modifier = m;

    if (auto* image = ComponentCast<Image>(&g)) {
        if (image->GetSprite()) texture = m_Textures.Get(image->GetSprite()->GetTexture());
        if (modifier) {
            UiMeshData mesh;
            modifier->ModifiedMesh(mesh);
            // Indices are expanded into plain triangles because Flush draws without an index
            // buffer.
            for (uint32_t i : mesh.indices)
                if (i < mesh.vertices.size())
                    m_Scratch.push_back({mesh.vertices[i].position, mesh.vertices[i].uv, mesh.vertices[i].color});
        } else {
            UiGeometry::ImageTriangles(m_Scratch, *image, rect, image->GetColor());
        }
    } else if (auto* raw = ComponentCast<RawImage>(&g)) {
        texture = m_Textures.Get(raw->Texture());
        const UiRect& uv = raw->UvRect();
        // Origin and size become corners: x 0.25 with width 0.5 spans 0.25 to 0.75.
        UiGeometry::Quad(m_Scratch, rect, {uv.x, uv.y, uv.x + uv.width, uv.y + uv.height}, raw->GetColor());
    } else if (auto* text = ComponentCast<Text>(&g)) {
        const std::vector<GlyphQuad>& quads = TextQuads(*text);
        if (quads.empty()) return;
        // Texts waiting in the batch were placed on the atlas as it was; draw them before it grows.
        if (m_Batch.texture && m_Batch.texture == m_AtlasTexture && m_AtlasLayout != m_Atlas.LayoutVersion()) Flush();
        texture = m_AtlasTexture = m_Textures.Atlas(m_Atlas);  // rows still new, if any
        m_AtlasLayout = m_Atlas.LayoutVersion();
        for (const GlyphQuad& q : quads) {
            // y0 is the top edge with v0, y1 the bottom with v1.
            UiVertex a{{q.x0, q.y1, 0}, {q.u0, q.v1}, q.color}, b{{q.x1, q.y1, 0}, {q.u1, q.v1}, q.color};
            UiVertex c{{q.x1, q.y0, 0}, {q.u1, q.v0}, q.color}, d{{q.x0, q.y0, 0}, {q.u0, q.v0}, q.color};
            m_Scratch.insert(m_Scratch.end(), {a, b, c, a, c, d});
        }
    } else {
        return;  // a graphic kind drawn by nothing yet
    }
    if (m_Scratch.empty()) return;
    Emit(texture, g, model, m_Scratch, alpha);
}

void GlUiRenderer::Emit(unsigned texture, const Graphic& g, const glm::mat4& model, const std::vector<UiVertex>& local,
                        float alpha) {
    Batch want;
    want.texture = texture;
    // Scissors are screen rectangles, so world-space graphics go unclipped.
    if (!m_WorldSpace) {
        UiRect clip = g.ClipRect();
        if (!Unbounded(clip)) {
            want.clipped = true;
            // Rounds outwards so no partly covered pixel is lost: x 10.3 and width 5.5 at 2 pixels
            // a unit run from 20.6 to 31.6, giving start 20 and width 12.
            want.scissor[0] = static_cast<int>(std::floor(clip.x * m_PixelsPerUnit.x));
            want.scissor[1] = static_cast<int>(std::floor(clip.y * m_PixelsPerUnit.y));
            want.scissor[2] = std::max(0, static_cast<int>(std::ceil((clip.x + clip.width) * m_PixelsPerUnit.x)) - want.scissor[0]);
            want.scissor[3] = std::max(0, static_cast<int>(std::ceil((clip.y + clip.height) * m_PixelsPerUnit.y)) - want.scissor[1]);
        }
    }
    bool same = want.texture == m_Batch.texture && want.clipped == m_Batch.clipped &&
                (!want.clipped || std::equal(want.scissor, want.scissor + 4, m_Batch.scissor));
    if (!same) {
        // Flush reads m_Batch, so the waiting vertices must go out before it is replaced.
        Flush();
        m_Batch = want;
    }
    for (const UiVertex& v : local) {
        // Transforming here rather than in the shader lets graphics with different matrices share
        // a draw.
        glm::vec4 p = model * glm::vec4(v.position, 1.0f);
        m_Vertices.insert(m_Vertices.end(), {p.x, p.y, p.z, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a * alpha});
    }
}

// Draws what is waiting with the state in m_Batch, which stays set so that later graphics can
// still match it.
void GlUiRenderer::Flush() {
    if (m_Vertices.empty()) return;
    if (m_Batch.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_Batch.scissor[0], m_Batch.scissor[1], m_Batch.scissor[2], m_Batch.scissor[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, m_Batch.texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(float)), m_Vertices.data(), GL_STREAM_DRAW);
    // 54 floats are 6 vertices, or two triangles.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Vertices.size() / kFloatsPerVertex));
    m_Vertices.clear();
}

}  // namespace engine
