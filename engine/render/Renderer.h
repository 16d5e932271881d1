#pragma once
// What the world is drawn through. The null renderer (headless) keeps the calls' effects
// as data; the OpenGL renderer draws them.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual const char* Name() const = 0;
    virtual void BeginFrame(int width, int height, const Color& clear) = 0;
    virtual void EndFrame() = 0;
    // RGBA8 pixels of the last frame, top row first; false where nothing is drawn.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    virtual std::string DeviceVendor() const { return {}; }
    virtual std::string DeviceRenderer() const { return {}; }
    virtual std::string DeviceVersion() const { return {}; }
};

class NullRenderer : public IRenderer {
public:
    const char* Name() const override { return "null"; }
    void BeginFrame(int, int, const Color& clear) override { m_LastClear = clear; }
    void EndFrame() override { ++m_Frames; }
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
    const Color& LastClear() const { return m_LastClear; }
    int64_t Frames() const { return m_Frames; }

private:
    Color m_LastClear;
    int64_t m_Frames = 0;
};

}  // namespace engine
