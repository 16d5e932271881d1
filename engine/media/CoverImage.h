#pragma once
// Song covers come from outside the game: a picture is checked before it is decoded (its size read
// from the header, a PNG's chunks walked) and kept no larger than the screens show a cover.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// A side longer than this is refused before any pixel is decoded.
constexpr int kMaxCoverSourceSide = 4096;
// Decoded covers are scaled down to at most this side (the largest cover on screen is 400 of the
// canvas' 2048 units).
constexpr int kMaxCoverSide = 512;
// Largest picture file read at all.
constexpr int64_t kMaxCoverBytes = 64ll * 1024 * 1024;

// Decodes a PNG or JPEG cover held in memory. Nothing and a reason on failure.
std::shared_ptr<Texture> DecodeCover(const std::string& bytes, const std::string& name, std::string* error = nullptr);
// Reads and decodes a cover file (a regular file only).
std::shared_ptr<Texture> DecodeCoverFile(const std::string& path, const std::string& name, std::string* error = nullptr);

// RGBA pixels scaled down by area averaging so that neither side exceeds maxSide (aspect kept).
std::shared_ptr<Texture> ScaleDownTexture(const Texture& source, int maxSide);

}  // namespace engine
