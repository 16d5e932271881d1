#pragma once
// The command line of the game.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool noSteer = false;
    std::optional<int> song;
    std::string deviceSong;
    std::string screenshot;
    int64_t frames = -1;
    bool listSongs = false;
    std::optional<int> printScore;
    std::string dataDir;
    std::string catalog;
    std::string musicDir;
    int fps = 60;
    std::optional<uint32_t> seed;
    std::string summary;
    bool simulateAds = false;
    std::string beatDetector;      // "classic" or "precise" for this start; empty: the settings file's
    std::string printDeviceScore;  // audio file whose device-song score to print
    std::string script;
    bool noAdsAvailable = false;
    std::string lang;  // one of the seventeen language names, as the save keeps it; empty: the save's
    bool verbose = false;                // every log line on the console, not only failures
    std::optional<int> audioOffsetMs;    // this start only; the settings file keeps its own
    bool calibrate = false;              // open the offset calibration at start
};

// Parses argv; returns an exit code to stop with (help printed, bad flag), or nothing to run.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace app
