#pragma once
// Answers --list-songs and --print-score: asks the music service through the game's own bridge,
// exactly as the game does, and prints the text it serves.
#include <optional>

namespace app {

// Prints the catalogue (songId empty) or a song's score; 0 when served, 1 on a failure answer.
int PrintServedText(std::optional<int> songId);

}  // namespace app
