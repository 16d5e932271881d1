#pragma once
// Procedural cover art for a demo song.
#include <cstdint>
#include <string>
#include <vector>

namespace dravo::democat {

constexpr int kCoverSize = 512;

// RGB pixels, kCoverSize x kCoverSize, drawn from the song's style and id.
std::vector<uint8_t> DrawCover(const std::string& style, int songId);

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);

}  // namespace dravo::democat
