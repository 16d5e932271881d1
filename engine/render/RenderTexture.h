#pragma once
// A texture that a camera draws into (shown by raw images). Headless it only has a size; the GL
// renderer gives it a framebuffer when it first draws into it.
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(std::string name, int width, int height, int depthBits = 24)
        : Texture(std::move(name), width, height, {}), m_DepthBits(depthBits) {}
    int DepthBits() const { return m_DepthBits; }
    bool IsCreated() const { return m_Created; }
    void Create() { m_Created = true; }
    void Release() { m_Created = false; }

private:
    int m_DepthBits;
    bool m_Created = false;
};

}  // namespace engine
