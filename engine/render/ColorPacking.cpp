#include "engine/render/ColorPacking.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kInv65535 = 1.0f / 65535.0f;

// The integer part of v * 255 + 0.5, kept to a byte.
int Quantise(float v) { return std::clamp(static_cast<int>(v * 255.0f + 0.5f), 0, 255); }

float Pack(float a, float b) { return static_cast<float>(Quantise(a) * 256 + Quantise(b)) * kInv65535; }

void Unpack(float v, float& a, float& b) {
    // What the shader does: floor(v * 65535 + 0.5), then the high and low bytes.
    int packed = static_cast<int>(std::floor(v * 65535.0f + 0.5f));
    a = static_cast<float>(packed / 256) / 255.0f;
    b = static_cast<float>(packed % 256) / 255.0f;
}
}  // namespace

Color PackTwoColors(const Color& p, const Color& s, float alpha) {
    return {Pack(p.r, s.r), Pack(p.g, s.g), Pack(p.b, s.b), alpha};
}

void UnpackTwoColors(const Color& packed, Color& primary, Color& secondary) {
    primary.a = secondary.a = 1.0f;
    Unpack(packed.r, primary.r, secondary.r);
    Unpack(packed.g, primary.g, secondary.g);
    Unpack(packed.b, primary.b, secondary.b);
}

}  // namespace engine
