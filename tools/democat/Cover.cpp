/*
 * Paints a square cover pixel by pixel and saves RGB buffers as PNG through stb. Each pixel starts
 * as a vertical palette gradient bent by noise, then goes through the branch for its style, the
 * scattered lights and a vignette, with later layers mixed over earlier ones. Shapes are computed
 * from normalised coordinates and blended with soft-edged masks. The song id seeds the background
 * noise, the lights and a phase that shifts many of the patterns, so covers of one style differ
 * from song to song.
 */
#include "democat/Cover.h"

#include <algorithm>
#include <cmath>

#include "democat/Dsp.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC   // the renderer links its own copy
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace dravo::democat {

namespace {

// Channels are nominally 0 to 1 but may stray outside while layers add up; they are clamped when
// stored as bytes.
struct Rgb { float r, g, b; };

// Clamping t means callers can pass raw ramps such as (y - 0.25) * 2.5 without overshooting either
// colour.
Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Hex(uint32_t v) { return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f}; }

// Smoothstep: 0 up to e0, 1 from e1, and 0.5 halfway with a flat slope at both ends. Equal edges
// would divide by zero. Callers use 1 - Smooth(r, r + small, distance) for a filled disc with a
// soft edge.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Value noise for soft textures.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so negative coordinates are fine and the same
    // inputs give the same value. The low 24 bits are scaled to 0 to 1.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}
// Blends the hashes of the four surrounding grid points. Floor, unlike a plain cast, keeps cells
// continuous below zero, and easing fx and fy hides the creases at cell borders.
float Noise(float x, float y, int seed) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx); fy = fy * fy * (3 - 2 * fy);
    float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed), c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
    // Bilinear blend in expanded form: with fx = fy = 1 the terms cancel down to d.
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}
// Sums four octaves, each half as strong and about twice as fine, so the result lies between 0 and
// 0.9375. The factor 2.03 keeps the grids from lining up, and each octave has its own seed.
float Fbm(float x, float y, int seed) {
    float v = 0.f, amp = 0.5f;
    for (int o = 0; o < 4; ++o) { v += amp * Noise(x, y, seed + o); x *= 2.03f; y *= 2.03f; amp *= 0.5f; }
    return v;
}

// Top and bottom make the background gradient; accent and light colour the details drawn over it.
struct Palette { Rgb top, bottom, accent, light; };

// An unknown style gets greys and matches no branch in DrawCover, which leaves the gradient,
// lights and vignette.
Palette PaletteFor(const std::string& style) {
    if (style == "synthwave") return {Hex(0x1a0b3d), Hex(0xd6336c), Hex(0xffb547), Hex(0x3df2ff)};
    if (style == "lofi") return {Hex(0x2d3a4a), Hex(0xc98d6b), Hex(0xf2d0a4), Hex(0x8fb8a8)};
    if (style == "house") return {Hex(0x04152b), Hex(0x0a6e8a), Hex(0xf7d44c), Hex(0xff6f91)};
    if (style == "dnb") return {Hex(0x050505), Hex(0x123c2a), Hex(0x39ff88), Hex(0xe0ffe8)};
    if (style == "poprock") return {Hex(0x5b1a0e), Hex(0xf0772c), Hex(0xffd27a), Hex(0xfff1c2)};
    if (style == "reggae") return {Hex(0x0f5132), Hex(0xf6c431), Hex(0xd7263d), Hex(0xfff4d6)};
    if (style == "chiptune") return {Hex(0x1b1f4b), Hex(0x4b5bd6), Hex(0x7cff6b), Hex(0xffe66b)};
    if (style == "trance") return {Hex(0x0b0c2a), Hex(0x4b2ca8), Hex(0x8fd3ff), Hex(0xffffff)};
    if (style == "disco") return {Hex(0x2a0a2e), Hex(0x8a2b6d), Hex(0xffcf5c), Hex(0xfff6e0)};
    return {Hex(0x202020), Hex(0x606060), Hex(0xffffff), Hex(0xa0a0a0)};
}

}  // namespace

// Returns rows from top to bottom, three bytes per pixel with no padding, the layout WritePng
// expects.
std::vector<uint8_t> DrawCover(const std::string& style, int songId) {
    const int n = kCoverSize;
    const Palette pal = PaletteFor(style);
    Rng rng(uint64_t(songId) * 131ull + 7ull);
    // A few scattered lights, placed from the song's seed.
    struct Dot { float x, y, r; };
    std::vector<Dot> dots;
    // Braced initialisers run left to right, so each light draws x, y and then radius. The phase
    // below is draw 85; changing the number of lights would shift it and alter the patterns built
    // on it.
    for (int k = 0; k < 28; ++k) dots.push_back({rng.Uniform(), rng.Uniform() * 0.55f, 0.004f + 0.02f * rng.Uniform()});
    const float phase = rng.Uniform() * 6.28f;

    std::vector<uint8_t> rgb(size_t(n) * n * 3);
    for (int py = 0; py < n; ++py) {
        for (int px = 0; px < n; ++px) {
            // Samples pixel centres, with y growing downwards. As the size is even, dx and dy are
            // never zero and the angle below is always defined.
            const float x = (px + 0.5f) / n, y = (py + 0.5f) / n;
            const float tex = Fbm(x * 6.f, y * 6.f, songId);
            // Noise moves the gradient position by -0.075 to about +0.066, enough to break up
            // banding.
            Rgb c = Mix(pal.top, pal.bottom, y + (tex - 0.5f) * 0.15f);
            const float dx = x - 0.5f, dy = y - 0.5f;
            const float rad = std::sqrt(dx * dx + dy * dy);
            const float ang = std::atan2(dy, dx);

            if (style == "synthwave") {
                // Striped sun over a perspective grid.
                float sun = 1.f - Smooth(0.215f, 0.225f, std::sqrt(dx * dx + (y - 0.45f) * (y - 0.45f)));
                // Gaps repeat every 0.05 in y and widen downwards: at y = 0.46 a gap takes 0.4 of
                // 3 units, and from 0.5125 it stays at 2.5.
                float stripes = (y > 0.45f && std::fmod(y * 60.f, 3.f) < std::min(2.5f, (y - 0.45f) * 40.f)) ? 0.f : 1.f;
                // The sun's disc reaches below y = 0.62, so it is cut off there, where the grid
                // starts.
                c = Mix(c, Mix(pal.accent, pal.bottom, (y - 0.25f) * 2.5f), sun * stripes * (y < 0.62f ? 1.f : 0.f));
                if (y > 0.62f) {
                    // Measured from 0.6 although the grid starts at 0.62, which keeps depth above
                    // 0.02 and the divisions below bounded.
                    float depth = (y - 0.6f);
                    // Adding 100 keeps the fmod argument positive left of centre, where a negative
                    // remainder would break the spacing.
                    float gx = std::fabs(std::fmod((dx / depth) * 0.35f + 100.f, 0.1f) - 0.05f);
                    float gy = std::fabs(std::fmod(1.f / depth * 0.05f + phase, 0.1f) - 0.05f);
                    // Multiplying gx by depth cancels the perspective stretch, so the lines
                    // running to the horizon keep one width on screen.
                    float line = std::max(1.f - Smooth(0.f, 0.006f, gx * depth * 6.f), 1.f - Smooth(0.f, 0.01f, gy));
                    c = Mix(Mix(pal.top, Hex(0x000000), 0.3f), pal.light, line * 0.9f);
                }
            } else if (style == "lofi") {
                // A window at dusk with soft grain and a moon.
                float moon = 1.f - Smooth(0.07f, 0.075f, std::sqrt((x - 0.68f) * (x - 0.68f) + (y - 0.3f) * (y - 0.3f)));
                c = Mix(c, pal.accent, moon);
                // Covers everything outside the window rectangle plus a thin centre bar. It is
                // mixed in after the moon, so the bar and frame stay in front.
                float frame = (std::fabs(x - 0.5f) > 0.4f || std::fabs(y - 0.45f) > 0.38f || std::fabs(x - 0.5f) < 0.008f) ? 1.f : 0.f;
                c = Mix(c, Mix(pal.top, Hex(0x000000), 0.45f), frame);
                // The sill starts at 0.45 + 0.38 = 0.83, the lower edge of the window, and
                // replaces the frame colour there.
                if (y > 0.83f) c = Mix(Hex(0x3b2a22), pal.light, tex * 0.25f);
                // One hash per pixel with a fixed seed, so the grain of up to 0.04 either way is
                // the same on every lofi cover.
                float grain = (Hash(px, py, 3) - 0.5f) * 0.08f;
                c = {c.r + grain, c.g + grain, c.b + grain};
            } else if (style == "house") {
                // Concentric rings pulsing out from the centre.
                float ring = 0.5f + 0.5f * std::sin(rad * 70.f - phase);
                // Rings lie about 0.09 apart (2 pi / 70) and fade out by radius 0.48.
                c = Mix(c, pal.accent, Smooth(0.6f, 0.95f, ring) * (1.f - Smooth(0.2f, 0.48f, rad)));
                c = Mix(c, pal.light, (1.f - Smooth(0.0f, 0.06f, rad)));
                // Saw-tooth warehouse roofs against the first light.
                float roof = 0.8f - 0.06f * std::fmod(x * 7.f, 1.f);
                // Must come before the roof fill, which paints over the part of this glow below
                // the roof line.
                if (y > 0.72f && y < roof + 0.03f) c = Mix(c, pal.light, Smooth(0.72f, roof, y) * 0.35f);
                if (y > roof) c = Mix(Hex(0x020a14), Hex(0x0b1f33), (y - roof) * 2.f);
            } else if (style == "dnb") {
                // Fractured diagonal shards.
                float band = std::fmod((x * 1.3f + y) * 9.f + tex * 2.f, 1.f);
                // The integer part of the band expression numbers the shard and the hash keeps
                // roughly 60% of them. Both lines need the same expression, or shards would be cut
                // partway across.
                float shard = Smooth(0.92f, 0.97f, band) * (Hash(int((x * 1.3f + y) * 9.f + tex * 2.f), 1, songId) > 0.4f ? 1.f : 0.f);
                c = Mix(c, pal.accent, shard);
                // The swing is 0.12 at the centre and shrinks to about 0.027 at the sides.
                float wave = std::fabs(y - 0.5f - 0.12f * std::sin(x * 18.f + phase) * std::exp(-std::fabs(x - 0.5f) * 3.f));
                c = Mix(c, pal.light, 1.f - Smooth(0.002f, 0.01f, wave));
            } else if (style == "poprock") {
                // Sunburst rays behind a round badge.
                float rays = 0.5f + 0.5f * std::sin(ang * 14.f + phase);
                c = Mix(c, pal.light, Smooth(0.5f, 0.55f, rays) * 0.35f);
                float badge = 1.f - Smooth(0.2f, 0.205f, rad);
                float rim = (1.f - Smooth(0.23f, 0.235f, rad)) * Smooth(0.215f, 0.22f, rad);
                // Inside the badge: an open road running to the horizon between hills.
                Rgb inner = Mix(pal.accent, pal.bottom, (y - 0.3f) * 2.5f);
                const float horizon = 0.52f;
                // The subtracted term is never negative, so hills rise at most 0.08 above the
                // horizon and never dip below it.
                float hill = horizon - 0.04f * (1.f + std::sin(x * 19.f + phase)) * std::fabs(std::sin(x * 7.f));
                if (y > hill) inner = Mix(Hex(0x6b3a1e), Hex(0x3b200f), (y - horizon) * 4.f);
                if (y > horizon) {
                    float depth = (y - horizon) / 0.25f;
                    // The road widens with depth: 0.01 either side at the horizon, 0.07 at depth
                    // 0.5.
                    float halfWidth = 0.01f + 0.12f * depth;
                    if (std::fabs(dx) < halfWidth) {
                        inner = Hex(0x2e2e33);
                        // Using 1 / depth packs the dashes closer towards the horizon; the floor
                        // of 0.05 caps it at 20.
                        float dash = std::fmod(1.f / std::max(depth, 0.05f) * 0.8f + phase, 1.f);
                        if (std::fabs(dx) < 0.004f + 0.01f * depth && dash < 0.5f) inner = pal.light;
                    }
                }
                c = Mix(c, inner, badge);
                c = Mix(c, pal.light, rim);
            } else if (style == "reggae") {
                // Sunset over the sea, palm fronds leaning in from the corners.
                const float horizon = 0.62f;
                if (y < horizon) {
                    c = Mix(pal.accent, pal.bottom, y / horizon);
                    // The sun is centred on the horizon, so the sea branch leaves its upper half
                    // showing.
                    float sun = 1.f - Smooth(0.17f, 0.175f, std::sqrt(dx * dx + (y - horizon) * (y - horizon)));
                    c = Mix(c, pal.light, sun * 0.9f);
                } else {
                    float depth = (y - horizon) / (1.f - horizon);
                    c = Mix(Hex(0x1b6f6a), pal.top, depth);
                    float wave = std::sin(x * 50.f * (1.f + depth) + std::sin(y * 90.f) * 2.f + phase);
                    float glitter = Smooth(0.85f, 0.98f, wave) * std::exp(-dx * dx * 30.f) * (1.f - depth * 0.6f);
                    c = Mix(c, pal.light, glitter * 0.8f);
                }
                // Both fans start just outside the top corners. The sixth power thins the cosine
                // lobes into fronds, which fade out between 0.3 and 0.45 from the start point.
                for (float cx : {-0.05f, 1.05f}) {
                    float fx = x - cx, fy = y + 0.05f;
                    float r = std::sqrt(fx * fx + fy * fy);
                    float a = std::atan2(fy, fx);
                    float frond = std::pow(std::fabs(std::cos(a * 7.f + phase)), 6.f) * (1.f - Smooth(0.3f, 0.45f, r));
                    c = Mix(c, Hex(0x0a2f1c), Smooth(0.35f, 0.5f, frond));
                }
            } else if (style == "chiptune") {
                // Big pixels: a blocky landscape with stars.
                int bx = px / 32, by = py / 32;
                // Noise depends on the column alone, so each column has one ground height, between
                // 0.55 and 0.8.
                float h = 0.55f + 0.25f * Noise(bx * 0.35f, 0.f, songId);
                float cell = float(by) / 16.f;
                if (cell > h) c = Mix(pal.accent, Hex(0x1f7a3a), (cell - h) * 3.f);
                else if (Hash(bx, by, songId) > 0.93f && cell < h - 0.15f && (px % 32) >= 8 && (px % 32) < 24 &&
                         (py % 32) >= 8 && (py % 32) < 24)
                    c = pal.light;
                else c = Mix(pal.top, pal.bottom, cell);
                if ((px % 32) == 0 || (py % 32) == 0) c = Mix(c, Hex(0x000000), 0.25f);
            } else if (style == "trance") {
                // Light beams and a glowing halo.
                float beams = std::pow(0.5f + 0.5f * std::cos(ang * 9.f + phase), 24.f) * (1.f - Smooth(0.f, 0.7f, rad));
                c = Mix(c, pal.accent, beams);
                c = Mix(c, pal.light, std::exp(-rad * rad * 60.f));
                float halo = 1.f - Smooth(0.f, 0.008f, std::fabs(rad - 0.28f));
                c = Mix(c, pal.light, halo * 0.8f);
            } else if (style == "disco") {
                // A mirror ball: a tiled sphere with a bright rim, throwing light flecks.
                const float ballR = 0.26f, bx = dx, by = y - 0.42f;
                const float br = std::sqrt(bx * bx + by * by);
                if (br < ballR) {
                    // Depth part of the unit sphere's normal: 1 at the centre of the ball, 0 at
                    // its edge. It bends the tile grid and also serves as shading.
                    float nz = std::sqrt(std::max(0.f, 1.f - (br / ballR) * (br / ballR)));
                    float lat = std::asin(std::clamp(by / ballR, -1.f, 1.f)), lon = std::atan2(bx / ballR, nz);
                    int tu = int(std::floor(lon * 9.f)), tv = int(std::floor(lat * 9.f));
                    float tile = 0.35f + 0.65f * Hash(tu, tv, songId);
                    // Seams take the outer 6% on each side of a tile and meet where floor changes
                    // the tile number. The offset of 100 keeps fmod positive.
                    float seam = (std::fabs(std::fmod(lon * 9.f + 100.f, 1.f) - 0.5f) > 0.44f ||
                                  std::fabs(std::fmod(lat * 9.f + 100.f, 1.f) - 0.5f) > 0.44f) ? 0.4f : 1.f;
                    c = Mix(Hex(0x3a3a48), pal.light, tile * nz * seam);
                    c = Mix(c, pal.accent, (1.f - nz) * 0.5f);
                } else {
                    float ray = std::pow(0.5f + 0.5f * std::cos(ang * 11.f + phase), 30.f) * (1.f - Smooth(0.2f, 0.75f, rad));
                    c = Mix(c, pal.accent, ray * 0.6f);
                }
            }
            // These two styles keep their flat window and pixel look without the scattered lights.
            if (style != "lofi" && style != "chiptune") {
                for (const Dot& d : dots) {
                    float ddx = x - d.x, ddy = y - d.y;
                    float v = 1.f - Smooth(0.f, d.r, std::sqrt(ddx * ddx + ddy * ddy));
                    if (v > 0.f) c = Mix(c, pal.light, v * 0.7f);
                }
            }
            // A soft vignette frames every cover.
            c = Mix(c, Hex(0x000000), Smooth(0.45f, 0.75f, rad) * 0.55f);
            uint8_t* o = &rgb[(size_t(py) * n + px) * 3];
            // Adding 0.5 rounds to the nearest byte; after the clamp the largest value is 255.5,
            // which truncates to 255.
            o[0] = uint8_t(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
            o[1] = uint8_t(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
            o[2] = uint8_t(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
        }
    }
    return rgb;
}

// The row stride of width * 3 assumes packed rows, so the buffer must hold width * height * 3
// bytes.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace dravo::democat
