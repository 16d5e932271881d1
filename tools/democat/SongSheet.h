#pragma once
// A demo song written as note data: patches, patterns, chord progressions, motifs and sections.
// The same data drives the audio and the score, so every platform sits on a note that sounds.
#include <string>
#include <utility>
#include <vector>

#include "democat/Dsp.h"

namespace dravo::democat {

// A subtractive (or two-operator FM) voice.
struct TonePatch {
    Wave wave = Wave::Saw;
    int unison = 1;
    float detuneCents = 0.f;     // spread of the unison voices
    float stereoSpread = 0.f;
    Adsr env{};
    float cutoff = 4000.f;       // Hz
    float filterEnv = 0.f;       // Hz added at the note start, decaying with filterDecay
    float filterDecay = 0.2f;
    float resonance = 0.1f;
    float keyTrack = 0.f;        // cutoff += keyTrack * note frequency
    float fmRatio = 0.f, fmIndex = 0.f, fmDecay = 0.3f;   // used with Wave::Sine
    float subOsc = 0.f;          // sine one octave down
    float vibratoDepth = 0.f;    // semitones
    float vibratoRate = 5.f;
    float gain = 0.3f;
    float pan = 0.f;
    float reverbSend = 0.15f;
    float delaySend = 0.f;
    float duck = 0.f;            // depth of the kick side-chain ducking, 0..1
};

enum class DrumVoice { Kick, Snare, Clap, HatClosed, HatOpen, Crash, Rim };
constexpr int kDrumVoiceCount = 7;

struct DrumPatch {
    float pitch = 50.f;          // Hz for tonal parts, a brightness scale for metal
    float decay = 0.3f;          // s
    float tone = 0.5f;           // tone/noise balance
    float gain = 0.5f;
    float pan = 0.f;
    float reverbSend = 0.05f;
    bool chip = false;           // 8-bit style noise and square tones
};

struct Kit {
    DrumPatch voices[kDrumVoiceCount];
    DrumPatch& operator[](DrumVoice v) { return voices[int(v)]; }
    const DrumPatch& operator[](DrumVoice v) const { return voices[int(v)]; }
};

// Step strings hold 16 steps per bar (one or more bars). Drums: 'X' accent, 'x' hit, 'o' ghost, '.' rest.
struct DrumPattern {
    std::string kick, snare, clap, hatClosed, hatOpen, rim;
};

enum class Scale { Major, Minor, Dorian, Mixolydian };

// Scale degrees (0 = tonic), one chord each `beatsPerChord` beats.
struct Progression {
    std::vector<int> degrees;
    int beatsPerChord = 4;
};

// What the score builder does with a section besides following the music.
enum class Feature { None, Spiral, Oblique, Sway, Barrier, Diamonds, Accents };

struct Section {
    std::string name;
    int bars = 8;
    int progression = 0;
    int drums = -1;              // indices into the song's pattern lists, -1: silent
    int bass = -1;
    int chords = -1;
    int arp = -1;
    std::string melody;          // motif letters, one per motif (a motif is one or two bars); '-' a silent bar
    Feature feature = Feature::None;
    bool crash = true;           // cymbal and accent on the first beat
    bool fill = false;           // snare fill in the last bar
};

struct SongSheet {
    int id = 0;
    int level = 0;
    std::string name, singer, style;
    float bpm = 120.f;
    float swing = 0.f;           // delay of the off-beat sixteenths, as a fraction of a sixteenth
    int tonic = 57;              // MIDI note of the key's tonic (A3)
    Scale scale = Scale::Minor;
    bool sevenths = false;
    int hard = 0, unlockType = 0, unlockNum = 0, tag = 0, hp = 3;
    float speed = 1.f;

    Kit kit;
    TonePatch bass, chords, arp, lead;
    int bassOctave = -2, chordOctave = 0, arpOctave = 1, leadOctave = 1;   // octaves from the tonic

    std::vector<Progression> progressions;
    std::vector<DrumPattern> drums;
    std::vector<std::string> bassPatterns;    // '1' root '3' third '5' fifth '7' seventh '8' octave '-' hold '.' rest
    std::vector<std::string> chordPatterns;   // 'x'/'X' hit '-' hold '.' rest
    std::vector<std::string> arpPatterns;     // '0'..'9' chord tone (counting up through octaves) '-' hold '.' rest
    // Motifs: "deg:len16 ..." with degrees in the scale counted from the chord root, '@deg' from the tonic,
    // 'r' a rest and a leading '!' an accent.
    std::vector<std::pair<char, std::string>> motifs;
    std::vector<Section> sections;

    float reverbWet = 1.f;
    float delayFeedback = 0.35f;
    float delayBeats = 0.75f;
    MasterSettings master;
    float crackle = 0.f;         // record-noise level
};

const std::vector<SongSheet>& DemoSongs();

}  // namespace dravo::democat
