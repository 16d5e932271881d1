// The one translation unit that compiles stb_image.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> DecodeImageFile(const std::string& path, const std::string& name, std::string* error) {
    int w = 0, h = 0, comp = 0;
    // The last argument asks for four channels, so the pixels are RGBA whatever comp reports.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &comp, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image";
        return nullptr;
    }
    // Widening to size_t before multiplying avoids int overflow on large images; the copy must
    // precede the free.
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

}  // namespace engine
