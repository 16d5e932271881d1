#pragma once
// Packs textures into one atlas texture, with a gap between them, and gives each its rectangle in
// texture coordinates (0..1 of the atlas, origin bottom-left like sprite rectangles).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct UvRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct PackedAtlas {
    std::shared_ptr<Texture> texture;
    std::vector<UvRect> rects;  // one per source, in source order
    float scale = 1.0f;         // below 1 when the sources had to be shrunk to fit
};

// Shelf packing, tallest first. The atlas is atlasSize square at most; when the sources do not fit at
// their size they are all shrunk by halves until they do. Missing or empty sources get an empty rect.
PackedAtlas PackTextures(const std::vector<std::shared_ptr<const Texture>>& sources, int padding = 10,
                         int atlasSize = 1024, std::string name = "Atlas");

}  // namespace engine
