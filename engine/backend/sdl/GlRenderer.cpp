/*
 * Draws the game into an offscreen framebuffer of its own size and copies that to the window or to
 * a picture. Init must succeed before drawing; a frame then runs BeginFrame, DrawWorld, EndFrame
 * and Blit. The scene and UI renderers share the texture cache, and the framebuffer's id is
 * published through a global for drawing code that has to return to it. The size given to
 * BeginFrame decides whether the later steps do anything.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/backend/sdl/GlMeshCache.h"
#include "engine/backend/sdl/GlSceneRenderer.h"
#include "engine/backend/sdl/GlShaderCache.h"
#include "engine/backend/sdl/GlTextureCache.h"
#include "engine/backend/sdl/GlUiRenderer.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Set by BeginFrame and zeroed by the destructor; zero is GL's name for the window's own
// framebuffer.
unsigned g_ScreenFramebuffer = 0;

std::string GlString(GLenum name) {
    // glGetString returns null on an error, and a std::string can't be built from that.
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}
}  // namespace

unsigned GlScreenFramebuffer() { return g_ScreenFramebuffer; }

GlRenderer::GlRenderer() = default;

// The context is still current here: the platform lets its renderer go before the context.
GlRenderer::~GlRenderer() {
    // The UI and scene renderers were built on references to the caches, so they go first.
    m_Ui.reset();
    m_Scene.reset();
    m_Textures.reset();
    m_Meshes.reset();
    m_Shaders.reset();
    if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
    if (m_Framebuffer) glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_Colour) glDeleteRenderbuffers(1, &m_Colour);
    if (m_Depth) glDeleteRenderbuffers(1, &m_Depth);
    g_ScreenFramebuffer = 0;
}

void GlRenderer::EnsureFramebuffer(int width, int height) {
    // Storage is made again only when the size changes; the GL names are created once and reused,
    // so m_Framebuffer keeps its id across resizes.
    if (m_Framebuffer && width == m_FbWidth && height == m_FbHeight) return;
    if (!m_Framebuffer) {
        glGenFramebuffers(1, &m_Framebuffer);
        glGenRenderbuffers(1, &m_Colour);
        glGenRenderbuffers(1, &m_Depth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, m_Colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Colour);
    // One packed renderbuffer serves as both depth and stencil.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Warning("the game's framebuffer is incomplete at " + std::to_string(width) + "x" + std::to_string(height));
    m_FbWidth = width;
    m_FbHeight = height;
}

void GlRenderer::Blit(int windowWidth, int windowHeight, int x, int y) {
    if (!m_Framebuffer || m_Width <= 0 || m_Height <= 0) return;
    // Framebuffer 0 is the window. Its clear paints the black border around the picture.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box would clip both the clear and the copy, and UI drawing may have left it on.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    // Same size on both sides: a copy, pixel for pixel, so the picture stays sharp.
    glBlitFramebuffer(0, 0, m_Width, m_Height, x, y, x + m_Width, y + m_Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the game's framebuffer for drawing and reading again, so GL calls after the copy don't
    // land in the window.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

bool GlRenderer::Init() {
    // Read before the version check, because its error message quotes m_Version.
    m_Vendor = GlString(GL_VENDOR);
    m_Renderer = GlString(GL_RENDERER);
    m_Version = GlString(GL_VERSION);
    // epoxy gives the version as major * 10 + minor, so 33 is 3.3. On failure the caches and
    // renderers stay null.
    if (epoxy_gl_version() < 33) {
        Log::Error("OpenGL 3.3 core is needed, found " + m_Version);
        return false;
    }
    glEnable(GL_DEPTH_TEST);
    glGenVertexArrays(1, &m_Vao);
    m_Shaders = std::make_unique<GlShaderCache>();
    m_Meshes = std::make_unique<GlMeshCache>();
    m_Textures = std::make_unique<GlTextureCache>();
    m_Scene = std::make_unique<GlSceneRenderer>(*m_Shaders, *m_Meshes, *m_Textures);
    m_Ui = std::make_unique<GlUiRenderer>(*m_Textures);
    return true;
}

void GlRenderer::DrawWorld() {
    // m_Scene is null until Init succeeds. m_Ui is made right after it, so this one check covers
    // both.
    if (!m_Scene || m_Width <= 0 || m_Height <= 0) return;
    m_Scene->DrawCameras(m_Width, m_Height);
    m_Ui->DrawCanvases(m_Width, m_Height);
    // The caches age their entries once both passes have drawn, so whatever this frame used is
    // stamped as current.
    m_Meshes->EndFrame();
    m_Textures->EndFrame();
    // A driver error shows as a wrong picture, not a crash: say so once.
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !m_ErrorLogged) {
        // Stays set for the renderer's lifetime, so an error repeated every frame doesn't flood
        // the log.
        m_ErrorLogged = true;
        Log::Warning("OpenGL error " + std::to_string(e) + " while drawing a frame");
    }
}

void GlRenderer::BeginFrame(int width, int height, const Color& clear) {
    // Stored before the size check, so an empty size also turns DrawWorld, Blit and ReadPixels
    // into no-ops for this frame.
    m_Width = width;
    m_Height = height;
    if (width <= 0 || height <= 0) return;
    EnsureFramebuffer(width, height);
    g_ScreenFramebuffer = m_Framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the depth mask; either one left over from the last frame
    // would leave part of the picture or the old depth in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Submits the queued commands without waiting for them to finish.
void GlRenderer::EndFrame() { glFlush(); }

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    // The size is zero before the first BeginFrame, so this also covers a call made before any
    // frame.
    if (m_Width <= 0 || m_Height <= 0) return false;
    width = m_Width;
    height = m_Height;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> raw(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run bottom up; pictures top down.
    size_t row = static_cast<size_t>(width) * 4;
    // With a height of 3, picture rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + row * (height - 1 - y), row, rgba.data() + row * y);
    return true;
}

bool GlRenderer::SavePng(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!ReadPixels(w, h, px)) {
        Log::Warning("screenshot: nothing drawn yet");
        return false;
    }
    // The last argument is the row stride in bytes: four channels per pixel, no padding.
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("screenshot: cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
