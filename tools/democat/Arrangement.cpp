/*
 * Turns a song sheet of step patterns, chord progressions and motifs into a flat, time-sorted list
 * of note events. Arrange walks the sections in order and lays down drums, bass, chords, arpeggio
 * and lead for each, all counted in sixteenth steps from the start of the song, then adds a
 * closing chord. Pitches stay scale degrees until DegreeToMidi turns them into note numbers, and
 * steps become seconds only when an event is added. A malformed sheet ends the program with exit
 * code 2.
 */
#include "democat/Arrangement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace dravo::democat {

namespace {

// Semitones above the tonic for the seven degrees. The rows are indexed by the song's scale value,
// so their order must match that enum.
const int kScaleSteps[4][7] = {
    {0, 2, 4, 5, 7, 9, 11},   // major
    {0, 2, 3, 5, 7, 8, 10},   // natural minor
    {0, 2, 3, 5, 7, 9, 10},   // dorian
    {0, 2, 4, 5, 7, 9, 10},   // mixolydian
};

// Rounds towards minus infinity, where plain division rounds towards zero: -1 / 7 gives -1 and -8
// / 7 gives -2. The divisor must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Being noreturn lets callers such as the motif lookup end on it without returning a value.
[[noreturn]] void Fail(const SongSheet& song, const std::string& what) {
    std::fprintf(stderr, "democat: song %d: %s\n", song.id, what.c_str());
    std::exit(2);
}

// Steps are sixteenths. The degree counts from the chord, or from the tonic when fromTonic is set.
struct MotifNote { int degree; bool fromTonic; int steps; bool rest; bool accent; };

// Tokens are separated by spaces and read as degree:steps, with 'r' for a rest. An accent mark '!'
// comes before the tonic mark '@': "!@2:4" is an accented third above the tonic lasting one beat.
std::vector<MotifNote> ParseMotif(const SongSheet& song, const std::string& text) {
    std::vector<MotifNote> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        MotifNote n{0, false, 0, false, false};
        size_t colon = tok.find(':');
        if (colon == std::string::npos) Fail(song, "motif token without length: " + tok);
        std::string head = tok.substr(0, colon);
        n.steps = std::atoi(tok.c_str() + colon + 1);
        if (!head.empty() && head[0] == '!') { n.accent = true; head.erase(0, 1); }
        if (!head.empty() && head[0] == '@') { n.fromTonic = true; head.erase(0, 1); }
        if (head == "r") n.rest = true; else n.degree = std::atoi(head.c_str());
        // atoi yields 0 for text that is not a number, so a missing or garbled length also ends up
        // here.
        if (n.steps <= 0) Fail(song, "motif token with no length: " + tok);
        out.push_back(n);
    }
    int total = 0;
    for (const MotifNote& n : out) total += n.steps;
    // Motifs are strung together bar by bar, so a part bar would push the next one off the grid.
    // An empty text passes with a total of 0.
    if (total % 16 != 0) Fail(song, "motif is not whole bars: " + text);
    return out;
}

// Length of a run that starts at `i` in a step string: the step itself plus the '-' that follow.
int HoldSteps(const std::string& pattern, size_t i) {
    // "x--." at index 0 gives 3. The count stops at the end of the string and does not wrap round
    // to its start.
    int len = 1;
    for (size_t j = i + 1; j < pattern.size() && pattern[j] == '-'; ++j) ++len;
    return len;
}

float DrumVelocity(char c) {
    switch (c) { case 'X': return 1.f; case 'x': return 0.78f; case 'o': return 0.42f; default: return 0.f; }
}

}  // namespace

int DegreeToMidi(const SongSheet& song, int degree) {
    // Flooring keeps idx between 0 and 6 for negative degrees too. Degree -1 in major gives octave
    // -1 and idx 6, so tonic - 12 + 11, one semitone below the tonic.
    int oct = FloorDiv(degree, 7);
    int idx = degree - oct * 7;
    return song.tonic + 12 * oct + kScaleSteps[int(song.scale)][idx];
}

Arrangement Arrange(const SongSheet& song) {
    Arrangement arr;
    const double beat = 60.0 / song.bpm;
    // A quarter of a beat: at 120 bpm a beat is 0.5 s and a step 0.125 s.
    const double step = beat / 4.0;
    arr.beatSec = beat;

    auto stepTime = [&](int absStep) {
        double t = absStep * step;
        // Swing delays odd steps only. At 120 bpm with swing 0.2, step 1 moves from 0.125 s to
        // 0.15 s. Bars start on even steps, so section borders are not moved.
        if (absStep % 2 == 1) t += song.swing * step;
        return t;
    };
    auto add = [&](Part part, int absStep, int steps, int midi, float vel, int section, bool accent = false) {
        NoteEvent e;
        e.time = stepTime(absStep);
        // Taken between two swung times, so a note ends just where the following step starts, even
        // when one of the two is delayed.
        e.length = stepTime(absStep + steps) - e.time;
        e.midi = midi; e.velocity = vel; e.part = part; e.section = section; e.accent = accent;
        arr.events.push_back(e);
    };

    std::vector<std::pair<char, std::vector<MotifNote>>> motifs;
    // All motifs are parsed up front, so a bad one stops the run even if no section uses it. The
    // vector must not change afterwards, since findMotif hands out references into it.
    for (const auto& [key, text] : song.motifs) motifs.emplace_back(key, ParseMotif(song, text));
    auto findMotif = [&](char key) -> const std::vector<MotifNote>& {
        for (const auto& m : motifs) if (m.first == key) return m.second;
        Fail(song, std::string("unknown motif ") + key);
    };

    // Seeded with the song id, so the same sheet gives the same small variations each time.
    Rng touch(uint64_t(song.id));
    int barStart = 0;   // in bars
    for (size_t si = 0; si < song.sections.size(); ++si) {
        const Section& sec = song.sections[si];
        const int sIdx = int(si);
        if (sec.progression < 0 || sec.progression >= int(song.progressions.size())) Fail(song, "bad progression");
        const Progression& prog = song.progressions[sec.progression];
        const int firstStep = barStart * 16;
        const int secSteps = sec.bars * 16;

        // The chord degree sounding at a step of the section.
        auto chordAt = [&](int relStep) {
            int chordSteps = prog.beatsPerChord * 4;
            // The progression starts afresh with each section and repeats when it runs out. With 4
            // beats per chord, step 35 is 35 / 16 = 2, the third chord. The progression needs at
            // least one degree and a positive chord length.
            int k = (relStep / chordSteps) % int(prog.degrees.size());
            return prog.degrees[k];
        };
        auto chordTones = [&](int degree) {
            // Stacks every second scale degree, so the scale decides between major and minor.
            // Degree 1 in major gives 1, 3, 5, which is 2, 5, 9 semitones: a minor chord.
            std::vector<int> tones = {degree, degree + 2, degree + 4};
            if (song.sevenths) tones.push_back(degree + 6);
            return tones;
        };

        SectionSpan span;
        span.index = sIdx;
        span.start = stepTime(firstStep);
        span.end = stepTime(firstStep + secSteps);
        span.feature = sec.feature;
        span.crash = sec.crash;
        arr.sections.push_back(span);

        // Drums.
        if (sec.drums >= 0) {
            const DrumPattern& dp = song.drums.at(sec.drums);
            const std::pair<const std::string*, Part> lanes[] = {
                {&dp.kick, Part::Kick}, {&dp.snare, Part::Snare}, {&dp.clap, Part::Clap},
                {&dp.hatClosed, Part::HatClosed}, {&dp.hatOpen, Part::HatOpen}, {&dp.rim, Part::Rim}};
            for (int rel = 0; rel < secSteps; ++rel) {
                const bool fillBar = sec.fill && rel >= secSteps - 16;
                const int inBar = rel % 16;
                for (const auto& [lane, part] : lanes) {
                    if (lane->empty()) continue;
                    if (lane->size() % 16 != 0) Fail(song, "drum lane length");
                    // In the second half of a fill bar the snare, clap and open hat make way for
                    // the fill, while kick, closed hat and rim play on.
                    if (fillBar && inBar >= 8 && part == Part::Snare) continue;
                    if (fillBar && inBar >= 8 && (part == Part::HatOpen || part == Part::Clap)) continue;
                    // Each lane repeats on its own length, so a 32-step lane can run beside a
                    // 16-step one: step 40 reads index 8 in both.
                    char c = (*lane)[rel % lane->size()];
                    // A drummer's touch: off-beat hats a little softer, every hit slightly different.
                    float v = DrumVelocity(c);
                    if (v > 0.f && (part == Part::HatClosed || part == Part::HatOpen) && inBar % 4 != 0) v *= 0.85f;
                    // Random numbers are drawn for sounding hits only, so adding or removing one
                    // hit shifts the variation of all later ones in the song.
                    if (v > 0.f) v *= 0.92f + 0.16f * touch.Uniform();
                    if (v > 0.f) add(part, firstStep + rel, 1, 0, v, sIdx);
                }
                if (fillBar && inBar >= 8) {
                    static const char kFill[] = "x.x.xxxx";
                    // The fill rises from 0.5 on step 8 to 0.99 on step 15, with gaps on steps 9
                    // and 11.
                    float v = 0.5f + 0.07f * float(inBar - 8);
                    if (kFill[inBar - 8] == 'x') add(Part::Snare, firstStep + rel, 1, 0, v, sIdx);
                }
            }
        }
        // Drum events carry note number 0, as the part alone tells which sound is meant.
        if (sec.crash) add(Part::Crash, firstStep, 16, 0, 0.9f, sIdx, true);

        // Bass.
        if (sec.bass >= 0) {
            const std::string& pat = song.bassPatterns.at(sec.bass);
            if (pat.size() % 16 != 0) Fail(song, "bass pattern length");
            for (int rel = 0; rel < secSteps; ++rel) {
                size_t pi = rel % pat.size();
                char c = pat[pi];
                // A '-' belongs to the note before it, which HoldSteps has already counted, and
                // '.' is silence.
                if (c == '-' || c == '.') continue;
                int deg = chordAt(rel);
                int toneDeg = deg;
                int extra = 0;
                switch (c) {
                case '1': break;
                case '3': toneDeg = deg + 2; break;
                case '5': toneDeg = deg + 4; break;
                case '7': toneDeg = deg + 6; break;
                // The octave is added in semitones after the degree is converted, so '8' is the
                // chord root twelve semitones up.
                case '8': extra = 12; break;
                default: Fail(song, std::string("bass step ") + c);
                }
                int midi = DegreeToMidi(song, toneDeg) + 12 * song.bassOctave + extra;
                // A hold may not run past the section. With a 32-step pattern in a three-bar
                // section, a note on step 44 has 4 steps left, however long it is written.
                int steps = std::min(HoldSteps(pat, pi), secSteps - rel);
                add(Part::Bass, firstStep + rel, steps, midi, rel % 4 == 0 ? 0.95f : 0.8f, sIdx);
            }
        }

        // Chords, voiced close around the chord octave and held as the pattern says.
        if (sec.chords >= 0) {
            const std::string& pat = song.chordPatterns.at(sec.chords);
            if (pat.size() % 16 != 0) Fail(song, "chord pattern length");
            // Each chord tone is moved by octaves into the range from centre - 6 to centre + 6.
            // The range is wider than an octave, so a fitting place exists and the two loops
            // cannot undo each other. With tonic 60 and octave 0 it runs from 59 to 71, and a tone
            // at 74 comes down to 62.
            const int centre = song.tonic + 12 * song.chordOctave + 5;
            for (int rel = 0; rel < secSteps; ++rel) {
                size_t pi = rel % pat.size();
                char c = pat[pi];
                if (c != 'x' && c != 'X') continue;
                int steps = std::min(HoldSteps(pat, pi), secSteps - rel);
                // The chord is looked up where the note starts, so a held chord keeps its tones
                // even if the progression moves on beneath it.
                for (int deg : chordTones(chordAt(rel))) {
                    int midi = DegreeToMidi(song, deg);
                    while (midi < centre - 6) midi += 12;
                    while (midi > centre + 6) midi -= 12;
                    add(Part::Chord, firstStep + rel, steps, midi, c == 'X' ? 0.9f : 0.72f, sIdx);
                }
            }
        }

        // Arpeggio through the chord tones, upwards through octaves.
        if (sec.arp >= 0) {
            const std::string& pat = song.arpPatterns.at(sec.arp);
            if (pat.size() % 16 != 0) Fail(song, "arp pattern length");
            for (int rel = 0; rel < secSteps; ++rel) {
                size_t pi = rel % pat.size();
                char c = pat[pi];
                if (c < '0' || c > '9') continue;
                std::vector<int> tones = chordTones(chordAt(rel));
                int k = c - '0';
                // Digits beyond the chord's tones start again an octave, or seven degrees, higher.
                // For a triad on degree 0, '4' picks tones[1] = 2 and adds 7, giving degree 9.
                int deg = tones[k % tones.size()] + 7 * int(k / tones.size());
                int midi = DegreeToMidi(song, deg) + 12 * song.arpOctave;
                int steps = std::min(HoldSteps(pat, pi), secSteps - rel);
                add(Part::Arp, firstStep + rel, steps, midi, rel % 4 == 0 ? 0.9f : 0.7f, sIdx);
            }
        }

        // Lead: motifs in order, each degree counted from the chord under its first note.
        if (!sec.melody.empty()) {
            int rel = 0;
            size_t mi = 0;
            while (rel < secSteps) {
                char key = sec.melody[mi % sec.melody.size()];
                ++mi;
                // A '-' in the melody is one bar of silence.
                if (key == '-') { rel += 16; continue; }
                const std::vector<MotifNote>& motif = findMotif(key);
                int motifRel = 0;
                for (const MotifNote& n : motif) {
                    int at = rel + motifRel;
                    // Advanced before the rest check, so that rests take up time as well.
                    motifRel += n.steps;
                    if (at >= secSteps) break;
                    if (n.rest) continue;
                    int steps = std::min(n.steps, secSteps - at);
                    // Chord roots above the fourth degree are taken an octave down, keeping tunes
                    // around the tonic instead of climbing with the progression.
                    int base = n.fromTonic ? 0 : chordAt(at);
                    if (base > 3) base -= 7;
                    // Chord degree 4 has become -3 by now, so a motif degree of 2 gives -1, the
                    // note just below the tonic. Looking up the chord for each note lets a long
                    // motif follow the progression.
                    int midi = DegreeToMidi(song, base + n.degree) + 12 * song.leadOctave;
                    float vel = n.accent ? 1.f : (at % 8 == 0 ? 0.88f : 0.76f);
                    add(Part::Lead, firstStep + at, steps, midi, vel, sIdx, n.accent);
                }
                int bars = (motifRel + 15) / 16;
                // Moves on by at least one bar, so an empty motif cannot keep the loop on the same
                // spot.
                rel += std::max(1, bars) * 16;
            }
        }
        barStart += sec.bars;
    }

    // The song ends on one held tonic chord with a cymbal, so it resolves instead of stopping.
    if (!song.sections.empty()) {
        const int endStep = barStart * 16;
        const int last = int(song.sections.size()) - 1;
        // Both flags are taken before the ending adds its own events, so they tell what the song
        // itself used. A song without kick or chords does not gain them in its last bar.
        const bool hasKick = std::any_of(arr.events.begin(), arr.events.end(),
                                         [](const NoteEvent& e) { return e.part == Part::Kick; });
        const bool hasChords = std::any_of(arr.events.begin(), arr.events.end(),
                                           [](const NoteEvent& e) { return e.part == Part::Chord; });
        if (hasKick) add(Part::Kick, endStep, 4, 0, 0.95f, last, true);
        add(Part::Crash, endStep, 16, 0, 0.85f, last, true);
        add(Part::Bass, endStep, 8, DegreeToMidi(song, 0) + 12 * song.bassOctave, 0.9f, last);
        const int centre = song.tonic + 12 * song.chordOctave + 5;
        for (int deg : {0, 2, 4}) {
            int midi = DegreeToMidi(song, deg);
            while (midi < centre - 6) midi += 12;
            while (midi > centre + 6) midi -= 12;
            if (hasChords) add(Part::Chord, endStep, 8, midi, 0.85f, last);
            else add(Part::Arp, endStep, 8, midi + 12 * (song.arpOctave - song.chordOctave), 0.85f, last);
        }
        add(Part::Lead, endStep, 8, song.tonic + 12 * song.leadOctave, 0.9f, last, true);
    }

    // Parts were added one after another, so times are out of order here. A stable sort keeps
    // events at the same time in the order they were added, which makes the result repeatable.
    std::stable_sort(arr.events.begin(), arr.events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
    arr.musicEnd = barStart * 16 * step;
    // The closing chord starts at musicEnd, and the extra 2.5 s leave room for it: at 120 bpm its
    // 16-step cymbal lasts 2 s.
    arr.length = arr.musicEnd + 2.5;
    return arr;
}

// Gives the distinct start times in rising order. Notes that round to the same millisecond, such
// as a kick and a bass note on one step, count once; unique drops neighbours only, so the sort has
// to come first.
std::vector<int> NoteOnsetsMs(const Arrangement& arrangement) {
    std::vector<int> out;
    out.reserve(arrangement.events.size());
    for (const NoteEvent& e : arrangement.events) out.push_back(int(std::lround(e.time * 1000.0)));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace dravo::democat
