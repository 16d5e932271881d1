#pragma once
// Draws the world for every camera by depth: the camera's clear, the sky, the opaque items of the
// render scene and then the transparent ones, each with its material's values, property block, fog
// and the camera's matrices.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/RenderScene.h"

namespace engine {

class Camera;
class GlMeshCache;
class GlShaderCache;
class GlTextureCache;
class Mesh;
struct GlProgram;

class GlSceneRenderer {
public:
    GlSceneRenderer(GlShaderCache& shaders, GlMeshCache& meshes, GlTextureCache& textures);
    ~GlSceneRenderer();

    // Every enabled camera that draws to the screen, into a drawable of that size.
    void DrawCameras(int width, int height);
    void DrawCamera(const Camera& camera, int width, int height);

private:
    void Clear(const Camera& camera);
    void DrawSky(const glm::mat4& view, const glm::mat4& projection);
    void DrawItem(const engine::DrawItem& item, const glm::mat4& view, const glm::mat4& projection);
    void Bind(const GlProgram& p, const engine::DrawItem& item);

    GlShaderCache& m_Shaders;
    GlMeshCache& m_Meshes;
    GlTextureCache& m_Textures;
    RenderScene m_Scene;
    std::shared_ptr<Mesh> m_SkyMesh;
};

}  // namespace engine
