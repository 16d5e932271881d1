/*
 * Builds the platforms of a road from a song's note events. Notes sharing a millisecond merge into
 * one weighted candidate, and a single forward walk then picks landings by weight and spacing
 * without revisiting a choice. Each landing gets a lateral position and a kind from its section's
 * feature and from the gap before it. The time and position of the last landing and the earliest
 * time for the next carry over between steps, so a change to one choice alters what follows. Stars
 * and pickups go on last, once the number of platforms is known.
 */
#include "democat/ScoreBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace dravo::democat {

namespace {

struct Candidate {
    int ms = 0;
    double time = 0.0;
    double weight = 0.0;
    bool primary = false;      // a lead note, kick, snare or clap: something the ear follows
    bool leadAccent = false;
    bool crash = false;
    bool kick = false;
    // -1 means that no lead note sounds at this onset.
    int leadMidi = -1;
    double leadLength = 0.0;
    int section = 0;
    bool onBeat = false;
};

// Relative importance of a part, scaled by velocity when summed: a kick at velocity 0.8 adds 2.0 *
// 0.9 = 1.8. Simultaneous parts accumulate, so a busy onset outranks a lone note.
double PartWeight(Part part) {
    switch (part) {
    case Part::Lead: return 3.0;
    case Part::Kick: return 2.0;
    case Part::Snare: case Part::Clap: return 1.6;
    case Part::Crash: return 1.0;
    case Part::Bass: return 0.8;
    case Part::Chord: return 0.7;
    case Part::Arp: return 0.4;
    default: return 0.3;
    }
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where std::lround would give 3 and
// 4. Step times depend on this exact rule.
int RoundHalfEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return int(f) + 1;
    if (diff < 0.5) return int(f);
    return (int(f) % 2 == 0) ? int(f) : int(f) + 1;
}

}  // namespace

// The span is cut into ten parts and neither end is a step: st 1000 and et 6000 give 1500, 2000
// and so on up to 5500.
std::vector<int> SpiralStepTimes(const ScoreRecord& r) {
    std::vector<int> out;
    for (int k = 0; k < kSpiralSteps; ++k)
        out.push_back(r.st + RoundHalfEven(double(k + 1) / double(kSpiralSteps + 1) * double(r.et - r.st)));
    return out;
}

std::vector<ScoreRecord> BuildScore(const SongSheet& song, const Arrangement& arr) {
    const double beat = arr.beatSec;

    // One candidate per distinct onset.
    std::map<int, Candidate> byMs;
    for (const NoteEvent& e : arr.events) {
        // The millisecond is the merge key, and the ordered map hands candidates on in time order,
        // which the walk below relies on.
        int ms = int(std::lround(e.time * 1000.0));
        Candidate& c = byMs[ms];
        c.ms = ms; c.time = e.time; c.section = e.section;
        c.weight += PartWeight(e.part) * (0.5 + 0.5 * e.velocity);
        if (e.part == Part::Lead || e.part == Part::Kick || e.part == Part::Snare || e.part == Part::Clap)
            c.primary = true;
        if (e.part == Part::Kick) c.kick = true;
        if (e.part == Part::Crash) c.crash = true;
        if (e.part == Part::Lead) {
            // When lead notes coincide the highest one wins, and its length alone decides whether
            // this counts as a long note.
            if (e.midi > c.leadMidi) { c.leadMidi = e.midi; c.leadLength = e.length; }
            c.leadAccent = c.leadAccent || e.accent;
        }
    }
    std::vector<Candidate> cands;
    for (auto& [ms, c] : byMs) {
        double beatPos = c.time / beat;
        // The small offset absorbs rounding: a position of 3.9999999 floors to 4 and leaves a
        // fraction near zero, which counts as on the beat.
        double frac = beatPos - std::floor(beatPos + 1e-6);
        c.onBeat = frac < 1e-4 || frac > 1.0 - 1e-4;
        if (c.onBeat) c.weight += 0.8;
        else if (std::fabs(frac - 0.5) < 1e-4) c.weight += 0.3;
        cands.push_back(c);
    }
    std::vector<int> onsets = NoteOnsetsMs(arr);
    // Finds the first onset not before ms - tol and checks that it is not too late. The binary
    // search needs the onsets in ascending order.
    auto hasOnsetNear = [&](int ms, int tol) {
        auto it = std::lower_bound(onsets.begin(), onsets.end(), ms - tol);
        return it != onsets.end() && *it <= ms + tol;
    };

    // Spacing by difficulty, never closer than a comfortable jump.
    const double target = song.hard == 0 ? 0.8 : (song.hard == 1 ? 0.58 : 0.45);
    // Hard 0 gives gaps from 0.48 to 1.92 s. For the 0.45 s target, 60% would be 0.27 s, so
    // kMinJumpSec lifts the minimum to 0.3 s.
    const double minGap = std::max(kMinJumpSec, target * 0.6);
    const double maxGap = target * 2.4;

    // Lead pitch centre, for the lateral contour.
    std::vector<int> leadPitches;
    for (const NoteEvent& e : arr.events) if (e.part == Part::Lead) leadPitches.push_back(e.midi);
    std::sort(leadPitches.begin(), leadPitches.end());
    // The median is less swayed by a few extreme notes than the mean; 60 stands in when the song
    // has no lead.
    const int centre = leadPitches.empty() ? 60 : leadPitches[leadPitches.size() / 2];

    std::vector<ScoreRecord> out;
    std::vector<int> sectionRecordCount(arr.sections.size(), 0);
    std::vector<bool> sectionSeen(arr.sections.size(), false);
    std::vector<bool> spiralDone(arr.sections.size(), false);
    // A negative value marks that nothing has landed yet.
    double last = -1.0;           // time of the last landing
    double earliest = 1.6;        // the run needs a moment before the first platform
    double lastP = 256.0;
    int lastLeadMidi = centre;
    double lastLeadTime = -100.0;
    int barrierCycle = 0;
    // Counts only jumps of at least two beats and 1.1 s that reach the diamond test below; the
    // first and every third after it get diamonds.
    int longJumps = 0;
    const int barrierCounts[5][2] = {{1, 1}, {2, 0}, {0, 2}, {1, 2}, {2, 1}};
    const double endLimit = arr.musicEnd + 0.001;   // the closing chord may carry the last platform

    size_t ci = 0;
    while (true) {
        // Pick the next landing: the best candidate in the window after the last one.
        while (ci < cands.size() && cands[ci].time < earliest - 1e-9) ++ci;
        if (ci >= cands.size() || cands[ci].time > endLimit) break;
        // Lead, kick, snare and clap first; where none sound nearby, any part that does.
        int best = -1;
        // Starting again with a fresh score lets a minor part win only if no primary candidate
        // lies in the window.
        for (bool primaryOnly : {true, false}) {
            double bestScore = -1e9;
            for (size_t k = ci; k < cands.size(); ++k) {
                const Candidate& c = cands[k];
                // The first landing has no predecessor, so one is assumed a target gap before the
                // earliest time, which makes 1.6 s the ideal start.
                double gap = c.time - (last < 0 ? earliest - target : last);
                if (c.time > endLimit) break;
                if (gap > maxGap) break;
                if (primaryOnly && !c.primary) continue;
                // Missing the target by its full length costs 1.6. With a 0.58 s target, an onset
                // of weight 5.0 at 1.16 s scores 3.4 and beats one of weight 1.6 exactly on
                // target.
                double score = c.weight - 1.6 * std::fabs(gap - target) / target;
                if (score > bestScore) { bestScore = score; best = int(k); }
            }
            if (best >= 0) break;
        }
        // Nothing lies within the maximum gap, so the next candidate is taken however far off.
        // This is where long jumps come from, and it keeps the walk moving.
        if (best < 0) best = int(ci);
        const Candidate& c = cands[best];
        const SectionSpan& span = arr.sections[c.section];
        ScoreRecord r;
        r.id = int(out.size()) + 1;
        r.st = c.ms;
        const double gapPrev = last < 0 ? 10.0 : c.time - last;
        const int inSection = sectionRecordCount[c.section]++;
        const bool sectionStart = !sectionSeen[c.section];
        sectionSeen[c.section] = true;
        if (c.leadMidi >= 0) { lastLeadMidi = c.leadMidi; lastLeadTime = c.time; }

        // Lateral position follows the melody, moving no faster than a drag can follow; where no tune
        // plays, the road weaves gently once every four bars.
        double wanted = c.time - lastLeadTime <= 2.0 * beat
                            ? 256.0 + (lastLeadMidi - centre) * 13.0
                            : 256.0 + 90.0 * std::sin(2.0 * kPi * c.time / (16.0 * beat));
        wanted = std::clamp(wanted, 96.0, 416.0);
        // A 0.5 s gap allows 115 units of movement; from 2 s on, the allowance stays at 340.
        double maxMove = 40.0 + 150.0 * std::min(gapPrev, 2.0);
        double p = std::clamp(wanted, lastP - maxMove, lastP + maxMove);

        double nextEarliest = c.time + minGap;
        const double sectionLeft = span.end - c.time;
        // The section must have more than eleven beats left, so the ten-beat spiral ends inside
        // it. Each section gets at most one.
        if (span.feature == Feature::Spiral && !spiralDone[c.section] && c.onBeat && sectionLeft > 11.0 * beat) {
            // A loop of nine steps, one per beat, each on a beat that sounds.
            double stepSec = beat;
            r.et = int(std::lround((c.time + 10.0 * stepSec) * 1000.0));
            bool audible = true;
            // Every step needs a note within 2 ms. If one is silent, et is reset and the platform
            // falls through to the ordinary kinds below.
            for (int stepMs : SpiralStepTimes(r)) audible = audible && hasOnsetNear(stepMs, 2);
            if (audible) {
                r.t = int(PlatformKind::ScrewPlatform);
                p = 256.0;
                spiralDone[c.section] = true;
                // Counts from the ninth step, leaving at least one beat before the next landing.
                nextEarliest = c.time + 9.0 * stepSec + std::max(minGap, stepSec);
            } else {
                r.et = 0;
            }
        }
        const bool afterSpiral = !out.empty() && out.back().t == int(PlatformKind::ScrewPlatform);
        // The first match wins: a section's own pattern comes before long notes, then diamonds,
        // and accents take what remains.
        if (r.t == 0) {
            const bool longNote = c.leadMidi >= 0 && c.leadLength >= std::max(1.5 * beat, 0.6);
            if (span.feature == Feature::Oblique && inSection % 8 < 4) {
                r.t = int(PlatformKind::Oblique);
                // Alternates sides, replacing the melodic position and its movement limit.
                p = (inSection % 2 == 0) ? 192.0 : 320.0;
            } else if (span.feature == Feature::Sway && inSection % 2 == 1) {
                r.t = int(PlatformKind::Sway);
                p = 256.0;
            } else if (span.feature == Feature::Barrier && inSection % 3 == 1) {
                r.t = int(PlatformKind::Obstructed);
                // The cycle runs across the whole song, so a later barrier section continues where
                // the previous one stopped.
                const int* counts = barrierCounts[barrierCycle++ % 5];
                r.d = {counts[0], counts[1]};
                p = std::clamp(p, 224.0, 288.0);
            } else if (longNote && span.feature != Feature::Barrier) {
                r.t = int(span.feature == Feature::Diamonds ? PlatformKind::LengthPlatformAndDiamonds
                                                             : PlatformKind::LengthPlatform);
                // The next landing waits for three quarters of the held note, at most two beats: a
                // 2 s note at 0.5 s per beat holds it back 1 s.
                nextEarliest = std::max(nextEarliest, c.time + std::min(c.leadLength * 0.75, 2.0 * beat));
            } else if (last >= 0 && !afterSpiral &&   // the arc would start where the spiral began
                       ((gapPrev >= std::max(1.1, 2.0 * beat) && longJumps++ % 3 == 0) ||
                                     (span.feature == Feature::Diamonds && gapPrev >= 1.5 * beat))) {
                // Diamonds along the arc of a long jump.
                r.t = int(PlatformKind::NeedDiamonds);
            } else if ((sectionStart && span.crash) || c.leadAccent ||
                       (span.feature == Feature::Accents && c.kick && c.onBeat && inSection % 4 == 0)) {
                r.t = int(PlatformKind::AccentNote);
            }
        }
        // Scene pulse on accents, colour change where a new section begins.
        if (r.t == int(PlatformKind::AccentNote) || c.leadAccent || (sectionStart && span.crash)) r.e = 1;
        if (sectionStart && c.section > 0) r.b = 1;
        r.p = float(std::round(p));
        lastP = p;
        out.push_back(r);
        // After a spiral the player is on its ninth step, so the next gap is measured from there.
        last = r.t == int(PlatformKind::ScrewPlatform) ? c.time + 9.0 * beat : c.time;
        earliest = nextEarliest;
        // Candidates passed over before the chosen one are dropped for good.
        ci = size_t(best) + 1;
    }

    // Three stars spread across the song, a few skin pickups between them, on steady platforms.
    auto placeProp = [&](double fraction, int prop) {
        // Needs at least one platform, because the clamp below would otherwise have its upper
        // bound under its lower; the caller checks for this.
        const int n = int(out.size());
        int want = std::clamp(int(std::lround(fraction * n)), 0, n - 1);
        for (int off = 0; off < n; ++off) {
            for (int sign : {1, -1}) {
                // Searches outwards from the wanted index: with 100 platforms, 0.3 tries 30, 31,
                // 29, 32, 28. If no steady platform is free, nothing is placed.
                int k = want + sign * off;
                if (k < 0 || k >= n) continue;
                ScoreRecord& r = out[k];
                bool steady = r.t == 0 || r.t == 1 || r.t == 3 || r.t == 8;
                if (steady && r.i == 0) { r.i = prop; return; }
            }
        }
    };
    if (!out.empty()) {
        // Placement order sets priority: the stars claim their spots first and the pickups move
        // aside if they collide.
        placeProp(0.3, 2);
        placeProp(0.62, 2);
        placeProp(0.93, 2);
        placeProp(0.16, 1);
        placeProp(0.47, 1);
        if (song.id % 2 == 1) placeProp(0.78, 1);
    }
    return out;
}

}  // namespace dravo::democat
