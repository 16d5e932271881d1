/*
 * Turns argv into an Options value by binding each flag to a field, so a field whose flag is
 * absent keeps the default its member initialiser gave it. CLI11 does the parsing and most of the
 * checking; the interface language is checked by hand afterwards, because its valid names come
 * from the game's own tables. The result is either nothing, which means carry on, or an exit code
 * for the caller to stop with.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "core/GlobalEnum.h"
#include "data/PlayerDataMgr.h"

namespace app {

// When a code comes back, o may already be partly or wholly filled in (a wrong --lang is found
// after every other field is set), so look at the result before using it.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Dravo: hop the road of a song, on the beat.\n\n"
                 "  dravo                                   play in a window\n"
                 "  dravo --headless --autoplay --song ID   play a catalogue song without a window\n"
                 "  dravo --headless --autoplay --device-song FILE\n"
                 "  dravo --screenshot out.png --frames N   render N frames offscreen and save a picture\n"
                 "  dravo --list-songs | --print-score ID   the catalogue and a score as served\n"
                 "  dravo --script FILE [--headless]        play the UI steps of a script (see README)\n",
                 "dravo"};
    cli.add_flag("--headless", o.headless, "run without a window, at a fixed frame rate, as fast as possible");
    cli.add_flag("--autoplay", o.autoplay, "steer to each platform's centre by itself");
    cli.add_flag("--no-autoplay-steer", o.noSteer, "autoplay taps the buttons but never steers");
    // This option and the next two are kept as pointers so that --script can name them below as
    // options it cannot be combined with.
    auto* song = cli.add_option("--song", o.song, "catalogue song id to play");
    auto* deviceSong = cli.add_option("--device-song", o.deviceSong, "audio file to play as a device song");
    auto* screenshot = cli.add_option("--screenshot", o.screenshot, "render offscreen and save the last frame as PNG");
    // A script chooses songs and takes pictures itself; with it --autoplay only steers.
    cli.add_option("--script", o.script,
                   "run UI steps from FILE (tap, drag, scroll, type, key, wait, wait-for, shot, expect, quit)")
        ->excludes(song)
        ->excludes(deviceSong)
        ->excludes(screenshot);
    cli.add_option("--frames", o.frames, "stop after N frames");
    cli.add_flag("--list-songs", o.listSongs, "print the catalogue as the music service serves it");
    cli.add_option("--print-score", o.printScore, "print a song's score as the music service serves it");
    cli.add_option("--data-dir", o.dataDir, "persistent data folder (default $XDG_DATA_HOME/dravo)");
    cli.add_option("--catalog", o.catalog, "catalogue folder (default: the demo catalogue)");
    cli.add_option("--music-dir", o.musicDir, "music folder for device songs (default $XDG_MUSIC_DIR or ~/Music)");
    cli.add_option("--fps", o.fps, "headless frame rate")->check(CLI::IsMember({30, 60}));
    // The optional stays empty without the flag, which lets BootGame tell an explicit --seed 0
    // from no seed at all: in a window the first is repeatable, the second is not.
    cli.add_option("--seed", o.seed, "seed of the game's random generator (default: 0 headless, the clock in a window)");
    cli.add_option("--summary", o.summary, "also write the run's summary line to this file");
    cli.add_flag("--simulate-ads", o.simulateAds, "rewarded adverts complete after a short delay");
    cli.add_option("--beat-detector", o.beatDetector, "beat detector for device songs, this start only")
        ->check(CLI::IsMember({"classic", "precise"}));
    cli.add_option("--print-device-score", o.printDeviceScore, "print the score an audio file gets as a device song");
    cli.add_flag("--no-ads-available", o.noAdsAvailable, "no rewarded advert is ever ready");
    cli.add_option("--lang", o.lang, "interface language, stored in the save (AR DE EN SP FR IND IT JP KR PT RU TH VN CHS CHT TR HI)");
    cli.add_flag("--verbose", o.verbose, "print every log line, not only the start-up line and failures");
    // Both ends of the range are accepted, and an offset of 0 given here still differs from no
    // offset given.
    cli.add_option("--audio-offset", o.audioOffsetMs, "how late you hear the music, in ms, this start only")
        ->check(CLI::Range(-1000, 1000));
    cli.add_flag("--calibrate", o.calibrate, "open the audio offset calibration");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here too: exit prints the help and returns 0, while for a
        // real mistake it prints the message and returns a non-zero code.
        return cli.exit(e);
    }
    if (!o.lang.empty()) {
        std::optional<std::string> known = dravo::PlayerDataMgr::CanonicalLang(o.lang);
        if (!known) {
            std::string names;
            // The list runs from value 0 up to HI, so it is complete only while HI stays the last
            // enumerator.
            for (int i = 0; i <= static_cast<int>(dravo::GlobalEnum::LangType::HI); ++i)
                names += std::string(i ? " " : "") + dravo::ToString(static_cast<dravo::GlobalEnum::LangType>(i));
            std::cerr << "--lang: unknown language \"" << o.lang << "\"; use one of: " << names << "\n";
            return 2;
        }
        // From here on the field holds the canonical spelling, not what was typed.
        o.lang = *known;
    }
    return std::nullopt;
}

}  // namespace app
