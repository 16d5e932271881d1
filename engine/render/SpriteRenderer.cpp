/*
 * Turns a sprite, a tint and two flip flags into a four-vertex mesh for the renderer. Setters only
 * store the value and mark the quad dirty; the mesh is rebuilt when the mesh or the bounds are
 * next asked for, so several changes in a row cost one rebuild. Loading from JSON goes through the
 * same setters, while cloning copies the fields directly and lets the new component build its own
 * quad.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

SpriteRenderer::SpriteRenderer() { SetSharedMaterial(DefaultMaterial()); }

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() {
    // One material is shared by every renderer that keeps the default, so a change made to it
    // shows on all of them.
    static std::shared_ptr<Material> m = [] {
        auto mat = std::make_shared<Material>(kDefaultShader, "Sprites-Default");
        mat->SetRenderQueue(kRenderQueueTransparent);
        return mat;
    }();
    // Made before the shaders folder was known: take the shader's declarations once it is.
    if (m->Shader().file.empty() && ShaderLibrary::Exists(kDefaultShader)) m->SetShader(kDefaultShader);
    return m;
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    m_Sprite = std::move(sprite);
    m_Dirty = true;
}

void SpriteRenderer::SetColor(const Color& c) {
    // An unchanged colour, set every frame for example, must not force a rebuild.
    if (c == m_Color) return;
    m_Color = c;
    m_Dirty = true;
}

void SpriteRenderer::SetFlipX(bool f) {
    m_FlipX = f;
    m_Dirty = true;
}

void SpriteRenderer::SetFlipY(bool f) {
    m_FlipY = f;
    m_Dirty = true;
}

glm::vec2 SpriteRenderer::Size() const {
    if (!m_Sprite) return glm::vec2(0.0f);
    return {m_Sprite->Rect().width / kPixelsPerUnit, m_Sprite->Rect().height / kPixelsPerUnit};
}

void SpriteRenderer::Rebuild() const {
    // Const because the getters call it: the quad and the dirty flag are mutable caches. The mesh
    // object is created once and refilled, so the pointer RenderMesh returns stays the same across
    // rebuilds.
    if (!m_Dirty && m_Quad) return;
    m_Dirty = false;
    if (!m_Quad) m_Quad = std::make_shared<Mesh>("Sprite");
    if (!m_Sprite) {
        m_Quad->Clear();
        return;
    }
    glm::vec2 size = Size();
    // Puts the pivot at the local origin. A 200 x 100 pixel sprite is 2 x 1 units; with pivot
    // (0.5, 0) it spans (-1, 0) to (1, 1).
    glm::vec2 lo = -m_Sprite->Pivot() * size, hi = lo + size;
    // Swapping and negating keeps lo below hi. Width 2 with pivot 0.25 spans -0.5 to 1.5 and,
    // flipped, -1.5 to 0.5. The triangle winding therefore stays the same, and the mirroring
    // itself comes from the swapped texture coordinates.
    if (m_FlipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
    if (m_FlipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
    glm::vec4 outer = m_Sprite->OuterUv();
    glm::vec2 uv0(outer.x, outer.y), uv1(outer.z, outer.w);
    // A flip mirrors the picture about the pivot: the quad moves to the other side, the texture runs backwards.
    if (m_FlipX) std::swap(uv0.x, uv1.x);
    if (m_FlipY) std::swap(uv0.y, uv1.y);
    // Corners run bottom left, bottom right, top right, top left; the texture coordinates and
    // triangle indices below rely on this order.
    m_Quad->SetVertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
    m_Quad->SetNormals(std::vector<glm::vec3>(4, glm::vec3(0, 0, -1)));
    m_Quad->SetUV({{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}});
    m_Quad->FillColors(m_Color);
    m_Quad->SetTriangles({0, 2, 1, 0, 3, 2});  // facing -z, towards a camera looking along +z
}

const Mesh* SpriteRenderer::RenderMesh() const {
    Rebuild();
    return m_Quad && m_Quad->VertexCount() ? m_Quad.get() : nullptr;
}

Bounds SpriteRenderer::GetBounds() const {
    Rebuild();
    const Transform& t = GetTransform();
    // With nothing to draw the bounds shrink to a point at the object's position.
    if (!m_Quad || m_Quad->VertexCount() == 0) return {t.Position(), glm::vec3(0.0f)};
    return m_Quad->GetBounds().Transformed(t.LocalToWorldMatrix());
}

void SpriteRenderer::Deserialize(const nlohmann::json& f) {
    if (!f.is_object()) return;
    ReadRendererFields(f);
    if (auto it = f.find("sprite"); it != f.end() && it->is_string()) {
        auto s = AssetLoader::Instance().LoadSync<Sprite>(it->get<std::string>());
        if (!s) Log::Warning("SpriteRenderer on " + GetGameObject()->Name() + ": sprite " + it->get<std::string>() + " not found");
        // A sprite that fails to load still replaces the current one, with null; an atlas that
        // fails to load leaves the current sprite in place.
        SetSprite(s);
    } else if (auto a = f.find("atlas"); a != f.end() && a->is_string() && f.contains("spriteName")) {
        auto atlas = AssetLoader::Instance().LoadSync<SpriteAtlas>(a->get<std::string>());
        if (atlas) SetSprite(atlas->GetSprite(f["spriteName"].get<std::string>()));
    }
    if (auto it = f.find("color"); it != f.end()) {
        Color c = m_Color;
        if (it->is_string()) {
            Color::TryParseHtmlString(it->get<std::string>(), c);
        } else if (it->is_array() && it->size() >= 3) {
            // Three numbers give an opaque colour; a fourth is the alpha.
            c = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
        }
        SetColor(c);
    }
    if (f.contains("flipX") && f["flipX"].is_boolean()) SetFlipX(f["flipX"].get<bool>());
    if (f.contains("flipY") && f["flipY"].is_boolean()) SetFlipY(f["flipY"].get<bool>());
}

Component* SpriteRenderer::CloneTo(GameObject& target) const {
    // Copies the live state instead of rebuilding from the template fields, so changes made since
    // loading carry over. The new component starts dirty and without a quad, so it never shares a
    // mesh with this one.
    auto* c = target.AddComponent<SpriteRenderer>();
    CopyRendererTo(*c);
    c->m_Sprite = m_Sprite;
    c->m_Color = m_Color;
    c->m_FlipX = m_FlipX;
    c->m_FlipY = m_FlipY;
    return c;
}

}  // namespace engine
