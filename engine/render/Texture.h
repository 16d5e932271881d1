#pragma once
// Pixels in memory (RGBA8, top row first). The renderer uploads them when it first draws one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Texture : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;
    Texture() = default;
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
        : Asset(std::move(name)), m_Width(width), m_Height(height), m_Pixels(std::move(rgba)) {}

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }

private:
    int m_Width = 0;
    int m_Height = 0;
    std::vector<uint8_t> m_Pixels;
};

// Decodes a PNG or JPEG file (stb_image). Nothing and a reason on failure.
std::shared_ptr<Texture> DecodeImageFile(const std::string& path, const std::string& name, std::string* error = nullptr);

}  // namespace engine
