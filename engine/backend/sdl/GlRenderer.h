#pragma once
// OpenGL 3.3 core drawing. Only this backend folder includes GL headers.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GlMeshCache;
class GlSceneRenderer;
class GlShaderCache;
class GlTextureCache;
class GlUiRenderer;

// The framebuffer a frame is drawn into (the cameras without a target and the UI draw there).
unsigned GlScreenFramebuffer();

class GlRenderer : public IRenderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    bool Init();
    const char* Name() const override { return "opengl"; }
    // The frame is drawn into a framebuffer of the game's size; EndFrame leaves it there and
    // Blit puts it into the window at (x, y), with black around it.
    void BeginFrame(int width, int height, const Color& clear) override;
    void EndFrame() override;
    void Blit(int windowWidth, int windowHeight, int x, int y);
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool SavePng(const std::string& path);
    // The world through every camera, then the UI, into the frame begun last.
    void DrawWorld();
    std::string DeviceVendor() const override { return m_Vendor; }
    std::string DeviceRenderer() const override { return m_Renderer; }
    std::string DeviceVersion() const override { return m_Version; }

private:
    void EnsureFramebuffer(int width, int height);
    unsigned m_Framebuffer = 0, m_Colour = 0, m_Depth = 0;
    int m_FbWidth = 0, m_FbHeight = 0;
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Vendor, m_Renderer, m_Version;
    std::unique_ptr<GlShaderCache> m_Shaders;
    std::unique_ptr<GlMeshCache> m_Meshes;
    std::unique_ptr<GlTextureCache> m_Textures;
    std::unique_ptr<GlSceneRenderer> m_Scene;
    std::unique_ptr<GlUiRenderer> m_Ui;
    unsigned m_Vao = 0;  // core profiles draw nothing without one bound
    bool m_ErrorLogged = false;
};

}  // namespace engine
