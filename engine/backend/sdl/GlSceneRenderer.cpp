/*
 * Turns the frame's cameras into GL calls, those with a target texture first and the screen's
 * after them. For each camera the render scene is collected into one shared member, and its items
 * then go one at a time through the shader, texture and mesh caches, which are held by reference
 * and must outlive the renderer. GL state is global and carries over from one step to the next, so
 * each pass sets the depth and blend state it relies on, and the order of the steps matters.
 */
#include "engine/backend/sdl/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include "engine/backend/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/GlMeshCache.h"
#include "engine/backend/sdl/GlShaderCache.h"
#include "engine/backend/sdl/GlTextureCache.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ComponentCast.h"

namespace engine {
namespace {

// The item's property block wins over the material. Null means that neither sets the property, and
// the caller then has to supply a default.
const MaterialProperty* Find(const Material& m, const PropertySheet* block, int id) {
    if (block)
        if (const MaterialProperty* p = block->Find(id)) return p;
    return m.Properties().Find(id);
}

struct Viewport {
    int x = 0, y = 0, w = 1, h = 1;
};

// Scales the camera's fractional rectangle to pixels: x 0.5 and width 0.5 of a 1280 wide target
// give x 640 and w 640. Width and height are kept at 1 or more, because the projection divides by
// the height.
Viewport ViewportOf(const Camera& c, int width, int height) {
    const ViewportRect& r = c.Rect();
    Viewport v;
    v.x = static_cast<int>(std::lround(r.x * width));
    v.y = static_cast<int>(std::lround(r.y * height));
    v.w = std::max(1, static_cast<int>(std::lround(r.width * width)));
    v.h = std::max(1, static_cast<int>(std::lround(r.height * height)));
    return v;
}

// The camera's projection for the drawable it is drawn into (its own figures ask the current platform).
glm::mat4 Projection(const Camera& c, const Viewport& v) {
    float aspect = static_cast<float>(v.w) / static_cast<float>(v.h);
    if (c.Orthographic()) {
        // The orthographic size is half the visible height, so size 5 at aspect 2 shows y from -5
        // to 5 and x from -10 to 10.
        float s = c.OrthographicSize();
        return glm::ortho(-s * aspect, s * aspect, -s, s, c.NearClipPlane(), c.FarClipPlane());
    }
    return glm::perspective(glm::radians(c.FieldOfView()), aspect, c.NearClipPlane(), c.FarClipPlane());
}

}  // namespace

GlSceneRenderer::GlSceneRenderer(GlShaderCache& shaders, GlMeshCache& meshes, GlTextureCache& textures)
    : m_Shaders(shaders), m_Meshes(meshes), m_Textures(textures) {}

GlSceneRenderer::~GlSceneRenderer() = default;

void GlSceneRenderer::DrawCameras(int width, int height) {
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Render textures first, so the screen's cameras and the UI show this frame's pictures in them.
    for (Camera* c : cameras) {
        const auto& target = c->TargetTexture();
        if (!target) continue;
        // Building a target leaves the screen's framebuffer bound, so this must come before the
        // bind below. A result of 0 means there is nothing to draw into, and the camera is
        // skipped.
        unsigned fb = m_Textures.Target(target);
        if (!fb) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        DrawCamera(*c, target->Width(), target->Height());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GlScreenFramebuffer());
    for (Camera* c : cameras)
        if (!c->TargetTexture()) DrawCamera(*c, width, height);
    // DrawCamera leaves the scissor test on with its own rectangle; left that way, it would clip
    // whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

void GlSceneRenderer::Clear(const Camera& camera) {
    GLbitfield bits = 0;
    switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: bits = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Depth: bits = GL_DEPTH_BUFFER_BIT; break;
        case CameraClearFlags::Nothing: break;
    }
    // A camera that clears nothing draws over what earlier cameras left in the same framebuffer.
    if (!bits) return;
    const Color& bg = camera.BackgroundColor();
    // A render texture keeps the background's alpha, so a picture drawn over a clear background lets
    // what is behind it show where it shows it; the screen is always opaque.
    glClearColor(bg.r, bg.g, bg.b, camera.TargetTexture() ? bg.a : 1.0f);
    // glClear obeys the depth mask, so with writes off the old depth values would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClear(bits);
}

// Draws into whichever framebuffer the caller has bound; width and height are the size of that
// whole framebuffer, from which the camera's own part is worked out.
void GlSceneRenderer::DrawCamera(const Camera& camera, int width, int height) {
    Viewport v = ViewportOf(camera, width, height);
    glViewport(v.x, v.y, v.w, v.h);
    // The viewport does not limit glClear, but the scissor does. Without it a camera covering half
    // the screen would wipe the other half too.
    glScissor(v.x, v.y, v.w, v.h);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    Clear(camera);
    glm::mat4 view = camera.WorldToCameraMatrix();
    glm::mat4 projection = Projection(camera, v);
    if (camera.ClearFlags() == CameraClearFlags::Skybox && RenderSettings::Skybox()) DrawSky(view, projection);

    m_Scene.Collect(camera);
    // DrawSky leaves the depth test off, so the state is set up again in full before the opaque
    // items.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    for (const engine::DrawItem& item : m_Scene.Opaque()) DrawItem(item, view, projection);
    glEnable(GL_BLEND);
    // Transparent items are still tested against the opaque depth but do not write their own, so
    // one of them cannot hide another drawn after it.
    glDepthMask(GL_FALSE);
    for (const engine::DrawItem& item : m_Scene.Transparent()) DrawItem(item, view, projection);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Dereferences the skybox without a check, so the caller tests that there is one first. The box is
// made at the first call and kept for later ones.
void GlSceneRenderer::DrawSky(const glm::mat4& view, const glm::mat4& projection) {
    const Material& sky = *RenderSettings::Skybox();
    if (!m_SkyMesh) m_SkyMesh = Primitives::Box(glm::vec3(2.0f));
    engine::DrawItem item;
    item.mesh = m_SkyMesh.get();
    item.material = &sky;
    // Behind everything, whatever depth its shader writes.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    DrawItem(item, view, projection);
    glDepthMask(GL_TRUE);
}

// Sets uniforms on the current program, so p must already be in use. A value comes from the block,
// then the material, then a default, and is written for each draw because the program keeps what
// the last item set.
void GlSceneRenderer::Bind(const GlProgram& p, const engine::DrawItem& item) {
    static const int kMainTex = ShaderProperty::ToID("_MainTex");
    const Material& m = *item.material;
    const auto* sprite = item.renderer ? ComponentCast<SpriteRenderer>(item.renderer) : nullptr;
    for (const GlUniform& u : p.material) {
        const MaterialProperty* prop = Find(m, item.block, u.property);
        if (u.scaleOffset) {
            // Scale 1 and offset 0 leave the texture coordinates unchanged when no texture
            // property is found.
            glm::vec4 st = prop && prop->type == PropertyType::Texture ? prop->scaleOffset : glm::vec4(1, 1, 0, 0);
            glUniform4fv(u.location, 1, glm::value_ptr(st));
            continue;
        }
        // A missing value reads as zero, except for a vec4 in the fallback program: there it is
        // white, so that multiplying by it keeps the picture visible.
        glm::vec4 value = prop ? prop->value : glm::vec4(p.fallback && u.type == GL_FLOAT_VEC4 ? 1.0f : 0.0f);
        switch (u.type) {
            case GL_SAMPLER_2D: {
                std::shared_ptr<const Texture> tex = prop ? prop->texture : nullptr;
                // A sprite renderer's picture is its sprite's, unless a block says otherwise.
                if (sprite && u.property == kMainTex && sprite->GetSprite() &&
                    !(item.block && item.block->Find(kMainTex)))
                    tex = sprite->GetSprite()->GetTexture();
                // The unit is selected before the lookup, because Get may create a texture and
                // bind it to the active unit. In the other order that would replace another
                // sampler's picture.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
                glBindTexture(GL_TEXTURE_2D, m_Textures.Get(tex));
                break;
            }
            case GL_FLOAT: glUniform1f(u.location, value.x); break;
            case GL_FLOAT_VEC2: glUniform2f(u.location, value.x, value.y); break;
            case GL_FLOAT_VEC3: glUniform3f(u.location, value.x, value.y, value.z); break;
            case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, glm::value_ptr(value)); break;
            case GL_INT: glUniform1i(u.location, static_cast<int>(value.x)); break;
            default: break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    if (p.fogColor >= 0) {
        glm::vec4 c = RenderSettings::FogColor().ToVec4();
        glUniform4fv(p.fogColor, 1, glm::value_ptr(c));
    }
    // The third component switches fog on with 1 and off with 0; the first two are the start and
    // end distances.
    if (p.fog >= 0)
        glUniform3f(p.fog, RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                    RenderSettings::Fog() ? 1.0f : 0.0f);
}

void GlSceneRenderer::DrawItem(const engine::DrawItem& item, const glm::mat4& view, const glm::mat4& projection) {
    if (!item.mesh || !item.material) return;
    const GlProgram& p = m_Shaders.Get(item.material->Shader());
    // An id of 0 means that not even the fallback could be built, so the item is left out.
    if (!p.id) return;
    glUseProgram(p.id);
    // The blend function only takes effect while GL_BLEND is on, so it does nothing in the opaque
    // and sky passes. In the alpha case the target's alpha builds up as coverage: 0.5 drawn over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (p.blend == GlBlend::Additive) glBlendFunc(GL_ONE, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A location stays at -1 when the linked shader has no such active uniform.
    if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
    if (p.view >= 0) glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
    if (p.projection >= 0) glUniformMatrix4fv(p.projection, 1, GL_FALSE, glm::value_ptr(projection));
    Bind(p, item);
    GlMeshCache::Draw(m_Meshes.Get(*item.mesh), item.subMesh);
}

}  // namespace engine
