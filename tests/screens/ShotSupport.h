#pragma once
// A picture the game saved (a script's shot), read back for checks of what it must show.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <string>

#include "ProcessSupport.h"
#include "engine/render/Texture.h"

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool Loaded() const { return width > 0; }
    // Pixel at fractions of the picture (0,0 top-left).
    const uint8_t* At(float fx, float fy) const {
        int x = std::clamp(static_cast<int>(fx * width), 0, width - 1);
        int y = std::clamp(static_cast<int>(fy * height), 0, height - 1);
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
    // Pixels of a box (fractions) brighter than a level: light text over the dark screen.
    int Bright(float x0, float y0, float x1, float y1, int level = 190) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1.0f / height)
            for (float x = x0; x < x1; x += 1.0f / width)
                if (const uint8_t* p = At(x, y); (p[0] + p[1] + p[2]) / 3 > level) ++n;
        return n;
    }
    // Lines of a box whose pixels take six or more colours: a cover picture, where a cell's
    // placeholder disc is one flat colour around its dark hole.
    int VariedLines(float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1.0f / height) {
            std::set<int> colours;
            for (float x = x0; x < x1; x += 1.0f / width) {
                const uint8_t* p = At(x, y);
                colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
            n += colours.size() >= 6;
        }
        return n;
    }
};

inline Shot LoadShot(const std::filesystem::path& file) {
    Shot s;
    auto tex = engine::DecodeImageFile(file.string(), "shot");
    if (!tex) return s;
    s.width = tex->Width();
    s.height = tex->Height();
    s.rgba = tex->Pixels();
    return s;
}

// Runs the game offscreen over the data folder in dir with the script's steps; with DRAVO_TEST_SHOTS
// set, the named pictures of dir are kept there to be looked at.
inline CommandResult RunOffscreenScript(const std::filesystem::path& dir, const std::string& steps,
                                        std::initializer_list<const char*> shots) {
    std::ofstream(dir / "steps.txt") << steps;
    CommandResult r = RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(DRAVO_BINARY) + " --script " +
                                 (dir / "steps.txt").string() + " --data-dir " + (dir / "data").string() + " 2>&1");
    if (const char* keep = std::getenv("DRAVO_TEST_SHOTS"); keep && *keep && r.code == 0)
        for (const char* name : shots)
            std::filesystem::copy_file(dir / name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    return r;
}
