#pragma once
// Answers --list-songs and --print-score: asks the music service through the game's own bridge,
// exactly as the game does, and prints the text it serves.
#include <optional>
#include <string>

namespace app {

// Prints the catalogue (songId empty) or a song's score; 0 when served, 1 on a failure answer.
int PrintServedText(std::optional<int> songId);

// Prints the score an audio file gets as a device song (loaded and scored as the game does, with
// the beat detector the settings choose), in the shape of a served score; 1 when the file cannot
// be loaded.
int PrintDeviceScore(const std::string& file);

}  // namespace app
