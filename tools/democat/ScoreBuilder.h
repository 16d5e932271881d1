#pragma once
// Derives a song's score (the platforms of its road) from the same note data that plays.
#include <vector>

#include "democat/Arrangement.h"

namespace dravo::democat {

enum class PlatformKind {
    Normal = 0, NeedDiamonds = 1, ScrewPlatform = 2, LengthPlatform = 3, Sway = 4,
    Oblique = 5, LengthPlatformAndDiamonds = 6, Obstructed = 7, AccentNote = 8
};

struct ScoreRecord {
    int id = 0;
    int t = 0;
    int st = 0, et = 0;      // ms
    int e = 0, b = 0, i = 0;
    float p = 256.f;
    std::vector<int> d{0, 0};
};

// Shortest time between two landings the builder allows.
constexpr double kMinJumpSec = 0.3;
// A spiral holds nine steps between st and et: step k lands at st + (k + 1) / 10 * (et - st).
constexpr int kSpiralSteps = 9;

std::vector<ScoreRecord> BuildScore(const SongSheet& song, const Arrangement& arrangement);

// The landing times of a spiral's steps, as the track computes them.
std::vector<int> SpiralStepTimes(const ScoreRecord& record);

}  // namespace dravo::democat
