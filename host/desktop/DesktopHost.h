#pragma once
// What a phone's host application provides to the game, done for a desktop: the music
// service over a catalogue folder, adverts without a network, analytics to a file, device
// services, and the user's music folder. Registered into engine::Host by the app.
#include <string>

namespace host {

struct DesktopHostConfig {
    std::string catalogDir;  // catalog.json, scores/<id>.json, audio/<id>.ogg, covers/<id>.png
    std::string dataDir;     // analytics.jsonl goes here
    std::string musicDir;    // the user's music, for device songs
    std::string version = "1.0.0";
    // The game's store page, opened by the rating panel's top star; empty: only logged.
    std::string storePageUrl;
    // A desktop has no advert to watch: a rewarded placement completes at once, unless simulated
    // (it plays for rewardDelaySeconds first) or made unavailable (never ready: the no-advert paths).
    bool simulateAds = false;
    bool noAdsAvailable = false;
    double rewardDelaySeconds = 1.0;
    // Scene objects the host addresses its answers to.
    std::string musicManagerObject = "BrovikMusicManager";
    std::string adManagerObject = "BrovikADManager";
    std::string gameRootObject = "GameRoot";
};

void RegisterDesktopHost(const DesktopHostConfig& config);
void UnregisterDesktopHost();

// The folders used when none is given on the command line.
std::string DefaultMusicDir();

}  // namespace host
