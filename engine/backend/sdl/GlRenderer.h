#pragma once
// OpenGL 3.3 core drawing. Only this backend folder includes GL headers.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer : public IRenderer {
public:
    bool Init();
    const char* Name() const override { return "opengl"; }
    void BeginFrame(int width, int height, const Color& clear) override;
    void EndFrame() override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool SavePng(const std::string& path);
    std::string DeviceVendor() const override { return m_Vendor; }
    std::string DeviceRenderer() const override { return m_Renderer; }
    std::string DeviceVersion() const override { return m_Version; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::string m_Vendor, m_Renderer, m_Version;
};

}  // namespace engine
