// The demo songs, written as note data. Every song is original: its own key, tempo, groove and tunes.
#include <algorithm>

#include "democat/SongSheet.h"

namespace dravo::democat {

namespace {

// Step strings are written in groups of four for reading; the spaces carry no meaning.
std::string P(std::string s) {
    // std::remove slides the kept characters to the front and returns their new end; erase then
    // cuts off the leftover tail, which would otherwise stay as extra steps. The 19 characters of
    // "X... .... X... ...." become 16, one bar. An empty string stays empty.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The six arguments are all plain strings, so the compiler can't catch two swapped drums. A rim
// part without open hats needs an explicit "" in the hatOpen place. There is no crash string,
// because the cymbal is switched per section by Section::crash.
DrumPattern Drums(const char* kick, const char* snare, const char* clap, const char* hatClosed,
                  const char* hatOpen = "", const char* rim = "") {
    // This fills DrumPattern by position, so reordering the fields of that struct would silently
    // move patterns to other drums.
    return {P(kick), P(snare), P(clap), P(hatClosed), P(hatOpen), P(rim)};
}

// The five numbers after the bar count are prog, drums, bass, chords and arp, in that order. They
// are all ints and nothing here checks them against the lists of the song, so a swapped or too
// large index still compiles. Of these, drums, bass, chords and arp accept -1 for a silent part.
// To set crash or fill, the feature must be spelled out first, even when it is Feature::None.
Section Sec(const char* name, int bars, int prog, int drums, int bass, int chords, int arp, const char* melody,
            Feature feature = Feature::None, bool crash = true, bool fill = false) {
    Section s;
    s.name = name; s.bars = bars; s.progression = prog; s.drums = drums; s.bass = bass; s.chords = chords;
    s.arp = arp; s.melody = melody; s.feature = feature; s.crash = crash; s.fill = fill;
    return s;
}

// Only these seven fields are set; the others keep the TonePatch defaults, such as a reverbSend of
// 0.15 and no ducking. Songs adjust those fields on the returned patch afterwards.
TonePatch Patch(Wave wave, float gain, Adsr env, float cutoff, float filterEnv = 0.f, float filterDecay = 0.2f,
                float resonance = 0.1f) {
    TonePatch p;
    p.wave = wave; p.gain = gain; p.env = env; p.cutoff = cutoff; p.filterEnv = filterEnv;
    p.filterDecay = filterDecay; p.resonance = resonance;
    return p;
}

// The patch comes in by value, so this returns a widened copy and leaves envelope, filter and gain
// as Patch set them. The detune is given in cents, hundredths of a semitone.
TonePatch Unison(TonePatch p, int voices, float cents, float spread) {
    p.unison = voices; p.detuneCents = cents; p.stereoSpread = spread;
    return p;
}

// Unlike Patch, the gain comes first and there is no wave argument: the FM fields are used with
// Wave::Sine, so the wave is fixed here.
TonePatch Fm(float gain, Adsr env, float ratio, float index, float decay) {
    TonePatch p;
    p.wave = Wave::Sine; p.gain = gain; p.env = env; p.fmRatio = ratio; p.fmIndex = index; p.fmDecay = decay;
    // The default cutoff of 4000 Hz would dull the overtones that the modulation creates, so the
    // filter is opened to 20 kHz.
    p.cutoff = 20000.f;
    return p;
}

// Leaving out pan, reverb and chip gives the same values as the DrumPatch defaults, so the two
// sets of defaults need to be kept alike.
DrumPatch Drum(float pitch, float decay, float tone, float gain, float pan = 0.f, float reverb = 0.05f,
               bool chip = false) {
    DrumPatch d;
    d.pitch = pitch; d.decay = decay; d.tone = tone; d.gain = gain; d.pan = pan; d.reverbSend = reverb; d.chip = chip;
    return d;
}

// All seven voices get a value here, and only the pitch and decay of the kick come from the
// caller. A song that wants another sound either assigns a new Drum, which also resets pan and
// reverb, or changes a single field such as the kick gain.
Kit ElectronicKit(float kickPitch, float kickDecay) {
    Kit k;
    k[DrumVoice::Kick] = Drum(kickPitch, kickDecay, 0.6f, 0.52f);
    k[DrumVoice::Snare] = Drum(185.f, 0.16f, 0.7f, 0.45f, 0.f, 0.18f);
    k[DrumVoice::Clap] = Drum(1.f, 0.12f, 1.f, 0.8f, 0.05f, 0.2f);
    k[DrumVoice::HatClosed] = Drum(1.f, 0.035f, 0.55f, 0.5f, 0.25f, 0.03f);
    k[DrumVoice::HatOpen] = Drum(1.f, 0.2f, 0.55f, 0.4f, -0.2f, 0.05f);
    k[DrumVoice::Crash] = Drum(1.f, 0.9f, 0.7f, 0.3f, -0.1f, 0.2f);
    k[DrumVoice::Rim] = Drum(1.f, 0.03f, 0.5f, 0.6f, 0.15f, 0.1f);
    return k;
}

// ---------------------------------------------------------------------------------------------
SongSheet NeonCauseway() {
    SongSheet s;
    // Across the nine songs, level equals id minus 1000 and hp equals 5 minus hard. Keep these
    // pairs in step when adding or regrading a song.
    s.id = 1001; s.level = 1; s.name = "Neon Causeway"; s.singer = "Velora Quinn"; s.style = "synthwave";
    s.bpm = 100.f; s.tonic = 57; s.scale = Scale::Minor;
    s.hard = 0; s.unlockType = 0; s.unlockNum = 0; s.tag = 1; s.hp = 5;
    // The base kit has to come before the single voices, because this assignment replaces the
    // whole kit and would wipe out an override placed above it.
    s.kit = ElectronicKit(52.f, 0.2f);
    s.kit[DrumVoice::Snare] = Drum(170.f, 0.28f, 0.75f, 0.55f, 0.f, 0.45f);   // big gated-room snare
    s.bass = Patch(Wave::Saw, 0.3f, {0.003f, 0.12f, 0.5f, 0.05f}, 500.f, 900.f, 0.08f, 0.2f);
    s.chords = Unison(Patch(Wave::Saw, 0.098f, {0.4f, 1.f, 0.85f, 0.8f}, 1600.f), 3, 14.f, 0.7f);
    s.chords.reverbSend = 0.4f;
    s.arp = Patch(Wave::Square, 0.096f, {0.002f, 0.12f, 0.2f, 0.08f}, 2200.f, 1500.f, 0.06f, 0.3f);
    s.arp.delaySend = 0.35f; s.arp.pan = 0.2f;
    s.lead = Unison(Patch(Wave::Saw, 0.29f, {0.01f, 0.3f, 0.75f, 0.25f}, 2800.f, 1200.f, 0.3f, 0.15f), 2, 8.f, 0.3f);
    s.lead.vibratoDepth = 0.15f; s.lead.delaySend = 0.3f; s.lead.reverbSend = 0.3f;
    s.bassOctave = -2; s.chordOctave = 0; s.arpOctave = 1; s.leadOctave = 1;
    // With tonic 57 (A) and the natural minor scale, degrees 0, 5, 2 and 6 give the roots A, F, C
    // and G. At four beats a chord, one pass lasts four bars.
    s.progressions = {{{0, 5, 2, 6}, 4}, {{5, 2, 6, 0}, 4}};
    s.drums = {
        Drums("X... .... X... ....", ".... X... .... X...", "", "x.x. x.x. x.x. x.x."),
        Drums("X... X... X... X...", ".... X... .... X...", "", "x.xx x.x. x.xx x.x.", ".... .... .... ..x."),
        Drums("X... .... X... ....", "", "", "..x. ..x. ..x. ..x."),
    };
    s.bassPatterns = {P("1-1- 1-1- 1-1- 8-1-")};
    s.chordPatterns = {P("x--- ---- ---- ----")};
    // A triad has three tones, so chord tone 3 is the root an octave up and 4 the third above
    // that. The figure therefore leaps from the fifth straight to the high third.
    s.arpPatterns = {P("0124 0124 0124 0124")};
    // The lengths of every motif in these songs add up to 16 sixteenths, one bar: 4+2+2+6+2 for A.
    // Degrees count from the chord root, so degree 4 over the chord on 5 is scale degree 9, which
    // is degree 2 an octave up: C over F.
    s.motifs = {{'A', "4:4 2:2 4:2 7:6 r:2"}, {'B', "4:2 5:2 4:2 2:2 0:6 r:2"},
                {'C', "!7:8 6:4 4:4"}, {'D', "4:6 5:2 4:8"}};
    // The six-bar break holds one and a half passes of the four-bar progression. The song has 46
    // bars, and at 100 bpm a bar lasts 2.4 s, so it runs for about 110 s.
    s.sections = {
        Sec("intro", 4, 0, 2, -1, 0, 0, ""),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAB", Feature::Sway),
        Sec("chorus", 8, 1, 1, 0, 0, 0, "CDCD", Feature::Diamonds, true, true),
        Sec("break", 6, 0, 0, 0, 0, 0, "", Feature::Spiral),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAB", Feature::Sway),
        Sec("chorus", 8, 1, 1, 0, 0, 0, "CDCD", Feature::Diamonds, true, true),
        Sec("outro", 4, 0, 2, -1, 0, 0, "-"),
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
SongSheet PaperLanterns() {
    SongSheet s;
    s.id = 1002; s.level = 2; s.name = "Paper Lanterns"; s.singer = "Tobin Marsh"; s.style = "lofi";
    // At 86 bpm a sixteenth lasts about 174 ms, so a swing of 0.28 delays the off-beat sixteenths
    // by about 49 ms.
    s.bpm = 86.f; s.swing = 0.28f; s.tonic = 50; s.scale = Scale::Dorian; s.sevenths = true;
    s.hard = 0; s.unlockType = 0; s.tag = 0; s.hp = 5;
    s.kit = ElectronicKit(55.f, 0.18f);
    s.kit[DrumVoice::Snare] = Drum(200.f, 0.12f, 0.55f, 0.4f, 0.f, 0.12f);
    s.kit[DrumVoice::HatClosed] = Drum(0.8f, 0.03f, 0.7f, 0.3f, 0.3f, 0.02f);
    // A plain sine has no overtones to filter, so the cutoff is simply left wide open.
    s.bass = Patch(Wave::Sine, 0.42f, {0.01f, 0.4f, 0.6f, 0.1f}, 20000.f);
    s.bass.subOsc = 0.f;
    s.chords = Fm(0.105f, {0.005f, 1.2f, 0.3f, 0.4f}, 1.f, 1.2f, 0.6f);   // soft electric piano
    s.chords.reverbSend = 0.3f;
    s.lead = Fm(0.23f, {0.004f, 0.6f, 0.35f, 0.3f}, 3.5f, 0.8f, 0.25f);   // mellow bell keys
    s.lead.reverbSend = 0.35f; s.lead.delaySend = 0.15f; s.lead.pan = -0.15f;
    // There is no arpOctave because no section here plays an arp. Giving one an arp index would
    // first need an entry in arpPatterns and a patch in s.arp.
    s.bassOctave = -1; s.chordOctave = 0; s.leadOctave = 1;
    // All chords of a progression share one length, so the tonic is held for two bars by listing
    // degree 0 twice. In Dorian the chord on degree 3 is major, which gives D minor to G its
    // colour.
    s.progressions = {{{0, 3, 4, 2}, 4}, {{2, 3, 0, 0}, 4}};
    s.drums = {
        Drums("X... ...x ..X. ....", ".... X... .... X...", "", "x.x. x.x. x.x. x.xo"),
        Drums("X... .... ..X. ....", "", "", "x.x. x.x. x.x. x.x.", "", ".... x... .... x..."),
    };
    s.bassPatterns = {P("1--- --.. 1-5- ....")};
    s.chordPatterns = {P("x--- ---- ..x- ----")};
    s.motifs = {{'A', "4:3 2:3 0:2 r:4 2:2 4:2"}, {'B', "6:4 4:2 2:2 4:8"},
                {'C', "2:2 4:2 7:4 6:2 4:6"}, {'D', "!7:12 r:4"}};
    s.sections = {
        Sec("intro", 4, 0, 1, -1, 0, -1, ""),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAC"),
        Sec("hook", 8, 1, 0, 0, 0, -1, "CDCB", Feature::Diamonds),
        Sec("bridge", 4, 0, 1, 0, 0, -1, "A-", Feature::Sway),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAC"),
        Sec("hook", 8, 1, 0, 0, 0, -1, "CDCB", Feature::Diamonds, true, true),
        Sec("outro", 2, 0, 1, -1, 0, -1, "-"),
    };
    s.crackle = 0.6f;
    s.master.lowpassHz = 8500.f;
    s.reverbWet = 0.8f;
    return s;
}

// ---------------------------------------------------------------------------------------------
SongSheet WarehouseSunrise() {
    SongSheet s;
    s.id = 1003; s.level = 3; s.name = "Warehouse Sunrise"; s.singer = "Aya Kessler"; s.style = "house";
    s.bpm = 124.f; s.swing = 0.12f; s.tonic = 53; s.scale = Scale::Minor; s.sevenths = true;
    s.hard = 1; s.unlockType = 2; s.unlockNum = 1; s.tag = 1; s.hp = 4;
    s.kit = ElectronicKit(50.f, 0.22f);
    // Only the gain changes here; the pitch and decay passed to ElectronicKit stay in force.
    s.kit[DrumVoice::Kick].gain = 0.4f;
    s.bass = Patch(Wave::Saw, 0.48f, {0.003f, 0.15f, 0.6f, 0.05f}, 380.f, 700.f, 0.1f, 0.3f);
    // The bass ducks by 0.6 and the chords by 0.7, but the lead only by 0.3, so the tune pumps
    // less under the kick than its backing.
    s.bass.subOsc = 0.5f; s.bass.duck = 0.6f;
    s.chords = Unison(Patch(Wave::Saw, 0.084f, {0.003f, 0.18f, 0.25f, 0.12f}, 1400.f, 2400.f, 0.09f, 0.3f), 2, 10.f, 0.5f);
    s.chords.duck = 0.7f; s.chords.reverbSend = 0.3f; s.chords.delaySend = 0.12f;
    s.lead = Patch(Wave::Pulse25, 0.22f, {0.003f, 0.25f, 0.4f, 0.2f}, 3000.f, 2000.f, 0.15f, 0.2f);
    s.lead.reverbSend = 0.3f; s.lead.delaySend = 0.25f; s.lead.duck = 0.3f;
    s.bassOctave = -2; s.chordOctave = 0; s.leadOctave = 1;
    // The second progression changes chord every 8 beats, so its two chords fill four bars, as
    // long as the four chords of the first.
    s.progressions = {{{0, 3, 5, 4}, 4}, {{5, 6}, 8}};
    s.drums = {
        Drums("X... X... X... X...", "", ".... X... .... X...", "oo.o oo.o oo.o oo.o", "..x. ..x. ..x. ..x."),
        Drums("X... X... X... X...", "", "", "..x. ..x. ..x. ..x."),
        Drums("X... .... X... ....", "", ".... x... .... x...", "x.x. x.x. x.x. x.x."),
    };
    // The notes start on steps 3, 7, 11 and 15, halfway between the four kicks, so bass and kick
    // do not start together.
    s.bassPatterns = {P("..1- ..1- ..1- ..5-")};
    // The stabs of the first pattern are 3, 3, 4, 3 and 3 steps apart, 16 in all. The second holds
    // one chord for the whole bar and is picked by the breakdown with index 1.
    s.chordPatterns = {P("x..x ..x. ..x. .x.."), P("x--- ---- ---- ----")};
    s.motifs = {{'A', "4:2 4:2 2:2 4:4 r:2 5:2 4:2"}, {'B', "2:2 0:2 2:4 r:4 !4:4"}, {'C', "7:6 6:2 4:8"}};
    // The intro turns crash off so that the song doesn't open on a cymbal; the other sections in
    // these songs keep it on.
    s.sections = {
        Sec("intro", 8, 0, 1, -1, -1, -1, "", Feature::None, false),
        Sec("groove", 8, 0, 0, 0, 0, -1, "AB"),
        Sec("drop", 8, 0, 0, 0, 0, -1, "ABAC", Feature::Accents, true, true),
        Sec("breakdown", 8, 1, 2, -1, 1, -1, "C-C-", Feature::Spiral),
        Sec("drop", 8, 0, 0, 0, 0, -1, "ABAC", Feature::Barrier, true, true),
        Sec("outro", 8, 0, 1, 0, -1, -1, ""),
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
SongSheet CircuitBreaker() {
    SongSheet s;
    s.id = 1004; s.level = 4; s.name = "Circuit Breaker"; s.singer = "Orrin Vale"; s.style = "dnb";
    s.bpm = 164.f; s.tonic = 52; s.scale = Scale::Minor;
    s.hard = 2; s.unlockType = 4; s.unlockNum = 3; s.tag = 0; s.hp = 3;
    s.kit = ElectronicKit(56.f, 0.18f);
    s.kit[DrumVoice::Snare] = Drum(210.f, 0.14f, 0.65f, 0.6f, 0.f, 0.15f);
    s.kit[DrumVoice::HatClosed] = Drum(1.2f, 0.025f, 0.6f, 0.4f, 0.3f, 0.02f);
    // The two voices are 18 cents apart for a beating sound, but a stereo spread of 0 keeps the
    // low end in the middle, while the chords below spread to 0.8.
    s.bass = Unison(Patch(Wave::Saw, 0.3f, {0.01f, 0.5f, 0.8f, 0.1f}, 420.f, 300.f, 0.4f, 0.25f), 2, 18.f, 0.f);
    s.bass.subOsc = 0.8f;
    s.chords = Unison(Patch(Wave::Triangle, 0.098f, {0.6f, 1.f, 0.8f, 1.f}, 3000.f), 2, 12.f, 0.8f);
    s.chords.reverbSend = 0.5f;
    s.arp = Fm(0.096f, {0.002f, 0.15f, 0.1f, 0.1f}, 2.f, 1.5f, 0.08f);
    s.arp.delaySend = 0.3f; s.arp.pan = -0.25f;
    s.lead = Fm(0.25f, {0.003f, 0.35f, 0.5f, 0.2f}, 1.f, 2.2f, 0.15f);
    s.lead.reverbSend = 0.3f; s.lead.delaySend = 0.2f;
    s.bassOctave = -2; s.chordOctave = 0; s.arpOctave = 1; s.leadOctave = 1;
    // Eight beats a chord makes one pass eight bars long: the 8-bar sections play it once and the
    // 16-bar drops twice.
    s.progressions = {{{0, 5, 3, 4}, 8}, {{0, 6, 5, 6}, 8}};
    // The patterns differ mostly in weight: the first has snares on beats two and four, the second
    // has no kick or snare, and the third has one snare on beat three, which feels half as fast at
    // the same tempo.
    s.drums = {
        Drums("X... .... ..X. ....", ".... X... .... X..o", "", "x.xx x.x. x.xx x.x."),
        Drums("", "", "", "x.x. x.x. x.x. x.x.", "", ".... x... .... x..."),
        Drums("X... .... X... ....", ".... .... X... ....", "", "x.x. x.x. x.x. x.x."),
    };
    s.bassPatterns = {P("1--- ---- ---- 5---")};
    s.chordPatterns = {P("x--- ---- ---- ----")};
    s.arpPatterns = {P("0.2. 4.2. 0.2. 4.2.")};
    s.motifs = {{'A', "0:2 2:2 4:4 7:4 4:4"}, {'B', "!7:8 6:4 4:4"}, {'C', "4:4 2:4 0:8"}};
    s.sections = {
        Sec("intro", 8, 0, 1, -1, 0, 0, ""),
        Sec("drop", 16, 0, 0, 0, 0, -1, "ABAC", Feature::Oblique),
        Sec("break", 8, 1, 2, -1, 0, 0, "-", Feature::Spiral),
        Sec("drop", 16, 0, 0, 0, 0, -1, "ABAC", Feature::Barrier, true, true),
        Sec("outro", 8, 0, 1, -1, 0, 0, ""),
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
SongSheet OpenRoadAnthem() {
    SongSheet s;
    s.id = 1005; s.level = 5; s.name = "Open Road Anthem"; s.singer = "Sunfield Crew"; s.style = "poprock";
    s.bpm = 132.f; s.swing = 0.04f; s.tonic = 55; s.scale = Scale::Major;
    s.hard = 1; s.unlockType = 2; s.unlockNum = 1; s.tag = 1; s.hp = 4;
    s.kit = ElectronicKit(58.f, 0.2f);
    s.kit[DrumVoice::Snare] = Drum(180.f, 0.2f, 0.6f, 0.6f, 0.f, 0.3f);
    s.kit[DrumVoice::HatOpen] = Drum(0.8f, 0.35f, 0.5f, 0.25f, -0.25f, 0.08f);   // ride-like wash
    s.bass = Patch(Wave::Square, 0.25f, {0.003f, 0.2f, 0.6f, 0.05f}, 700.f, 600.f, 0.08f, 0.1f);
    s.chords = Unison(Patch(Wave::Saw, 0.084f, {0.003f, 0.3f, 0.55f, 0.1f}, 1800.f, 1500.f, 0.05f, 0.2f), 2, 9.f, 0.8f);
    s.chords.reverbSend = 0.2f;
    s.lead = Patch(Wave::Saw, 0.27f, {0.01f, 0.4f, 0.7f, 0.2f}, 2400.f, 1000.f, 0.2f, 0.2f);
    s.lead.vibratoDepth = 0.2f; s.lead.vibratoRate = 5.5f; s.lead.reverbSend = 0.25f; s.lead.delaySend = 0.12f;
    s.bassOctave = -2; s.chordOctave = 0; s.leadOctave = 1;
    // In G major these are the roots G, D, E, C and then C, G, D, E. The chorus set starts away
    // from the tonic, which makes it sound like a new place after the verse.
    s.progressions = {{{0, 4, 5, 3}, 4}, {{3, 0, 4, 5}, 4}};
    // The second pattern leaves the closed hat empty and puts its steps on the open hat, so the
    // chorus gets the longer wash set above.
    s.drums = {
        Drums("X... ..x. X... ....", ".... X... .... X...", "", "x.x. x.x. x.x. x.x."),
        Drums("X... ..x. X.x. ....", ".... X... .... X...", "", "", "x.x. x.x. x.x. x.x."),
    };
    s.bassPatterns = {P("1.1. 1.1. 1.1. 1.5.")};
    // The hits are 3, 3 and 2 steps apart, twice a bar, and the dashes let each chord ring until
    // the next hit.
    s.chordPatterns = {P("x--x --x- x--x --x-")};
    s.motifs = {{'A', "4:2 4:2 4:2 5:2 4:4 2:4"}, {'B', "2:2 2:2 4:2 2:2 0:8"},
                {'C', "!4:4 5:4 7:8"}, {'D', "7:4 5:2 4:2 2:4 4:4"}};
    s.sections = {
        Sec("intro", 4, 0, 0, 0, 0, -1, ""),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAB", Feature::Barrier),
        Sec("chorus", 8, 1, 1, 0, 0, -1, "CDCD", Feature::Accents, true, true),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAB", Feature::Barrier),
        Sec("chorus", 8, 1, 1, 0, 0, -1, "CDCD", Feature::Accents),
        Sec("bridge", 8, 0, 0, 0, 0, -1, "D-D-", Feature::Oblique, true, true),
        Sec("chorus", 8, 1, 1, 0, 0, -1, "CDCD", Feature::Accents, true, true),
        Sec("outro", 4, 0, 0, 0, 0, -1, "-"),
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
SongSheet IslandTime() {
    SongSheet s;
    s.id = 1006; s.level = 6; s.name = "Island Time"; s.singer = "Tobin Marsh"; s.style = "reggae";
    s.bpm = 92.f; s.swing = 0.18f; s.tonic = 58; s.scale = Scale::Major;
    s.hard = 0; s.unlockType = 4; s.unlockNum = 2; s.tag = 0; s.hp = 5;
    s.kit = ElectronicKit(60.f, 0.2f);
    s.kit[DrumVoice::Rim] = Drum(1.f, 0.05f, 0.5f, 0.45f, 0.1f, 0.25f);
    s.bass = Patch(Wave::Sine, 0.5f, {0.01f, 0.3f, 0.7f, 0.08f}, 20000.f);
    s.bass.subOsc = 0.2f;
    s.chords = Patch(Wave::Square, 0.12f, {0.002f, 0.06f, 0.3f, 0.03f}, 2400.f, 1500.f, 0.03f, 0.1f);   // skank
    s.chords.reverbSend = 0.35f; s.chords.pan = 0.2f; s.chords.delaySend = 0.1f;
    s.lead = Patch(Wave::Triangle, 0.4f, {0.02f, 0.4f, 0.7f, 0.15f}, 3000.f);   // melodica
    s.lead.vibratoDepth = 0.12f; s.lead.reverbSend = 0.25f; s.lead.pan = -0.15f;
    s.bassOctave = -2; s.chordOctave = 0; s.leadOctave = 1;
    s.progressions = {{{0, 3, 4, 3}, 4}, {{5, 3, 0, 4}, 4}};
    // Kick and rim meet on the third beat only, so the first beat has no kick. As this is the only
    // pattern, every section uses drum index 0.
    s.drums = {Drums(".... .... X... ....", "", "", "x.x. x.x. x.x. x.x.", "", ".... .... x... ....")};
    s.bassPatterns = {P("1--. .... 5-3- 1-..")};
    s.chordPatterns = {P("..x. ..x. ..x. ..x.")};
    s.motifs = {{'A', "4:4 5:2 4:2 2:8"}, {'B', "0:2 2:2 4:4 2:2 0:6"}, {'C', "!7:6 6:2 4:4 2:4"}};
    // Half a beat is two steps, so the echo of a chord on step 3 lands on step 5, the next beat,
    // swing aside. At 92 bpm that is about 326 ms.
    s.delayBeats = 0.5f; s.delayFeedback = 0.45f;
    s.sections = {
        Sec("intro", 4, 0, 0, -1, 0, -1, ""),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAB", Feature::Sway),
        Sec("chorus", 8, 1, 0, 0, 0, -1, "CACB", Feature::Diamonds),
        Sec("verse", 8, 0, 0, 0, 0, -1, "ABAB", Feature::Sway),
        Sec("chorus", 8, 1, 0, 0, 0, -1, "CACB", Feature::Diamonds, true, true),
        Sec("outro", 4, 0, 0, 0, 0, -1, "-"),
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
SongSheet PixelQuest() {
    SongSheet s;
    s.id = 1007; s.level = 7; s.name = "Pixel Quest"; s.singer = "Pixel Moth"; s.style = "chiptune";
    s.bpm = 150.f; s.tonic = 60; s.scale = Scale::Major;
    s.hard = 1; s.unlockType = 2; s.unlockNum = 2; s.tag = 1; s.hp = 4;
    // This song fills all seven voices by hand instead of starting from ElectronicKit. A voice
    // left out would keep the plain DrumPatch defaults, with chip off, and would stand out from
    // the rest.
    s.kit[DrumVoice::Kick] = Drum(55.f, 0.08f, 0.3f, 0.4f, 0.f, 0.f, true);
    s.kit[DrumVoice::Snare] = Drum(220.f, 0.1f, 0.8f, 0.4f, 0.f, 0.02f, true);
    s.kit[DrumVoice::HatClosed] = Drum(1.f, 0.02f, 1.f, 0.3f, 0.f, 0.f, true);
    s.kit[DrumVoice::HatOpen] = Drum(1.f, 0.1f, 1.f, 0.25f, 0.f, 0.f, true);
    s.kit[DrumVoice::Crash] = Drum(1.f, 0.5f, 1.f, 0.12f, 0.f, 0.02f, true);
    s.kit[DrumVoice::Clap] = Drum(1.f, 0.08f, 1.f, 0.3f, 0.f, 0.02f, true);
    s.kit[DrumVoice::Rim] = Drum(1.f, 0.03f, 1.f, 0.2f, 0.f, 0.f, true);
    s.bass = Patch(Wave::Triangle, 0.4f, {0.001f, 0.1f, 0.9f, 0.02f}, 20000.f);
    s.arp = Patch(Wave::Square, 0.08f, {0.001f, 0.05f, 0.7f, 0.01f}, 20000.f);
    s.arp.pan = 0.25f; s.arp.reverbSend = 0.05f;
    s.lead = Patch(Wave::Pulse25, 0.23f, {0.001f, 0.2f, 0.8f, 0.05f}, 20000.f);
    s.lead.vibratoDepth = 0.25f; s.lead.vibratoRate = 6.f; s.lead.reverbSend = 0.08f; s.lead.delaySend = 0.15f;
    s.bassOctave = -2; s.arpOctave = 1; s.leadOctave = 1;
    s.progressions = {{{0, 5, 3, 4}, 4}, {{3, 4, 2, 5}, 4}};
    s.drums = {
        Drums("X... .... X... ....", ".... X... .... X...", "", "x.x. x.x. x.x. x.x."),
        Drums("X... X... X... X...", ".... X... .... X.x.", "", "x.x. x.x. x.x. x.x."),
    };
    s.bassPatterns = {P("1.8. 1.8. 5.8. 5.8.")};
    // No section has a chord part, so the harmony is carried by this arp and the bass. Using a
    // chord index would need chordPatterns and s.chords to be filled first.
    s.arpPatterns = {P("0124 0124 0124 0124")};
    // Seven scale steps make an octave, so degree 7 is the chord root an octave up and 9 the third
    // above it.
    s.motifs = {{'A', "0:2 2:2 4:2 7:2 4:2 2:2 4:4"}, {'B', "5:2 4:2 2:2 0:2 2:8"},
                {'C', "!7:4 9:4 7:4 4:4"}, {'D', "4:2 4:2 5:2 7:2 !9:8"}};
    s.reverbWet = 0.4f; s.delayBeats = 0.5f;
    s.sections = {
        Sec("intro", 4, 0, 0, 0, -1, 0, ""),
        Sec("theme", 16, 0, 0, 0, -1, 0, "ABAB", Feature::Oblique),
        Sec("climb", 8, 1, 1, 0, -1, 0, "CDCD", Feature::Barrier, true, true),
        Sec("bonus", 8, 0, 0, 0, -1, 0, "-", Feature::Spiral),
        Sec("theme", 16, 0, 0, 0, -1, 0, "ABAB", Feature::Oblique),
        Sec("climb", 8, 1, 1, 0, -1, 0, "CDCD", Feature::Accents, true, true),
        Sec("outro", 4, 0, 0, 0, -1, 0, "-"),
    };
    return s;
}

// ---------------------------------------------------------------------------------------------
SongSheet Skyward() {
    SongSheet s;
    s.id = 1008; s.level = 8; s.name = "Skyward"; s.singer = "Velora Quinn"; s.style = "trance";
    s.bpm = 138.f; s.tonic = 50; s.scale = Scale::Minor;
    s.hard = 2; s.unlockType = 4; s.unlockNum = 5; s.tag = 0; s.hp = 3;
    s.kit = ElectronicKit(48.f, 0.22f);
    s.kit[DrumVoice::Kick].gain = 0.4f;
    s.bass = Patch(Wave::Saw, 0.45f, {0.002f, 0.12f, 0.5f, 0.05f}, 450.f, 900.f, 0.07f, 0.25f);
    s.bass.duck = 0.7f;
    // Five detuned voices make the pad wide, and the low gain leaves room for their sum. The deep
    // ducking opens a gap for the kick on each beat of the drop.
    s.chords = Unison(Patch(Wave::Saw, 0.07f, {0.5f, 1.f, 0.9f, 0.8f}, 2500.f), 5, 22.f, 0.9f);
    s.chords.duck = 0.75f; s.chords.reverbSend = 0.4f;
    s.arp = Patch(Wave::Saw, 0.08f, {0.002f, 0.1f, 0.1f, 0.06f}, 1500.f, 3000.f, 0.05f, 0.35f);
    s.arp.duck = 0.5f; s.arp.delaySend = 0.3f; s.arp.pan = 0.2f;
    s.lead = Unison(Patch(Wave::Saw, 0.22f, {0.01f, 0.4f, 0.8f, 0.3f}, 4000.f, 1500.f, 0.3f, 0.1f), 5, 20.f, 0.7f);
    s.lead.reverbSend = 0.4f; s.lead.delaySend = 0.25f; s.lead.duck = 0.3f;
    s.bassOctave = -2; s.chordOctave = 0; s.arpOctave = 1; s.leadOctave = 1;
    s.progressions = {{{0, 5, 2, 6}, 4}, {{3, 5, 6, 0}, 4}};
    s.drums = {
        Drums("X... X... X... X...", "", ".... X... .... X...", "o.o. o.o. o.o. o.o.", "..x. ..x. ..x. ..x."),
        Drums("X... X... X... X...", "", "", "..x. ..x. ..x. ..x."),
        Drums("X... .... .... ....", "", ".... x... .... x...", "x... x... x... x..."),
    };
    s.bassPatterns = {P("..1- ..1- ..1- ..1-")};
    s.chordPatterns = {P("x--- ---- ---- ----")};
    s.arpPatterns = {P("0123 0123 0123 0123")};
    // Degree 11 is 7+4, the fifth above the octave. Over the tonic chord the lead reaches MIDI
    // 50+12+19 = 81 there, the highest point of the tune.
    s.motifs = {{'A', "4:4 2:2 4:2 5:4 4:4"}, {'B', "7:6 6:2 4:8"},
                {'C', "!7:4 9:4 11:4 9:4"}, {'D', "7:8 4:8"}};
    // Layers come in step by step: drums and arp, then bass and lead, then a breakdown with chords
    // but no bass, and all parts together in the drop.
    s.sections = {
        Sec("intro", 8, 0, 1, -1, -1, 0, ""),
        Sec("build", 8, 0, 0, 0, -1, 0, "AB", Feature::Oblique),
        Sec("breakdown", 8, 1, 2, -1, 0, 0, "-D", Feature::Spiral),
        Sec("drop", 16, 0, 0, 0, 0, 0, "CBCD", Feature::Accents, true, true),
        Sec("lift", 8, 0, 0, 0, 0, 0, "ABAB", Feature::Barrier),
        Sec("outro", 8, 0, 1, -1, -1, 0, ""),
    };
    return s;
}


// ---------------------------------------------------------------------------------------------
SongSheet VelvetHour() {
    SongSheet s;
    s.id = 1009; s.level = 9; s.name = "Velvet Hour"; s.singer = "Aya Kessler"; s.style = "disco";
    s.bpm = 112.f; s.swing = 0.1f; s.tonic = 52; s.scale = Scale::Dorian; s.sevenths = true;
    s.hard = 1; s.unlockType = 2; s.unlockNum = 2; s.tag = 1; s.hp = 4;
    s.kit = ElectronicKit(54.f, 0.18f);
    s.kit[DrumVoice::Kick].gain = 0.45f;
    s.kit[DrumVoice::HatOpen] = Drum(1.1f, 0.16f, 0.6f, 0.4f, 0.2f, 0.05f);
    s.bass = Patch(Wave::Saw, 0.34f, {0.002f, 0.12f, 0.45f, 0.04f}, 600.f, 1400.f, 0.06f, 0.3f);   // octave bounce
    s.bass.duck = 0.3f;
    s.chords = Patch(Wave::Pulse25, 0.08f, {0.001f, 0.09f, 0.2f, 0.04f}, 2600.f, 2500.f, 0.04f, 0.4f);   // clavinet-like
    s.chords.pan = -0.3f; s.chords.reverbSend = 0.15f;
    s.arp = Unison(Patch(Wave::Saw, 0.05f, {0.3f, 1.f, 0.85f, 0.5f}, 3500.f), 3, 12.f, 0.9f);   // string section
    s.arp.reverbSend = 0.45f;
    s.lead = Unison(Patch(Wave::Saw, 0.26f, {0.02f, 0.25f, 0.6f, 0.15f}, 1800.f, 2600.f, 0.12f, 0.15f), 2, 6.f, 0.4f);   // brass
    s.lead.vibratoDepth = 0.1f; s.lead.reverbSend = 0.25f; s.lead.delaySend = 0.1f;
    s.bassOctave = -2; s.chordOctave = 0; s.arpOctave = 1; s.leadOctave = 1;
    // The first set stays two bars on each chord for the groove; the chorus set moves every bar,
    // so the harmony speeds up at the same tempo.
    s.progressions = {{{0, 3}, 8}, {{2, 3, 4, 0}, 4}};
    s.drums = {
        Drums("X... X... X... X...", ".... X... .... X...", "", "x.x. x.x. x.x. x.x.", "..x. ..x. ..x. ..x."),
        Drums("X... X... X... X...", "", "", "xxxx xxxx xxxx xxxx"),
    };
    // The first line bounces root and octave in even eighths; the second is syncopated and serves
    // the groove and break sections, which pick it with bass index 1.
    s.bassPatterns = {P("1.8. 1.8. 1.8. 1.8."), P("1-.8 ..1. 5-.8 ..1.")};
    s.chordPatterns = {P("..x. .x.. x..x ..x.")};
    // The strings play two held notes a bar, root and fifth. With sevenths on, chord tone 2 is
    // still the fifth, but 3 would be the seventh and not the octave.
    s.arpPatterns = {P("0--- ---- 2--- ----")};
    s.motifs = {{'A', "!7:2 r:2 7:2 6:2 4:4 r:4"}, {'B', "4:2 6:2 7:2 9:2 7:8"},
                {'C', "2:4 4:4 !7:8"}, {'D', "9:2 7:2 6:2 4:2 2:8"}};
    s.sections = {
        Sec("intro", 4, 0, 1, 0, -1, -1, ""),
        Sec("groove", 8, 0, 0, 1, 0, -1, "ABAB", Feature::Sway),
        Sec("chorus", 8, 1, 0, 0, 0, 0, "CDCD", Feature::Accents, true, true),
        Sec("break", 8, 0, 1, 1, 0, -1, "A-A-", Feature::Oblique),
        Sec("groove", 8, 0, 0, 1, 0, -1, "ABAB", Feature::Diamonds),
        Sec("chorus", 8, 1, 0, 0, 0, 0, "CDCD", Feature::Accents, true, true),
        Sec("outro", 4, 0, 1, 0, -1, -1, "-"),
    };
    return s;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference. Initialization of a local static is thread-safe in C++.
const std::vector<SongSheet>& DemoSongs() {
    // The builders are listed by level, so the song of level n sits at index n - 1.
    static const std::vector<SongSheet> songs = {NeonCauseway(), PaperLanterns(), WarehouseSunrise(), CircuitBreaker(),
                                                OpenRoadAnthem(), IslandTime(), PixelQuest(), Skyward(),
                                                VelvetHour()};
    return songs;
}

}  // namespace dravo::democat
