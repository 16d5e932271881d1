#pragma once
// The local beat period of a song, from its onset strength: every second, the autocorrelation of
// eight seconds of onset strength around that point is passed through a bank of comb filters and
// weighted by a prior that prefers periods from 0.4 s to 0.8 s; a Viterbi path through the
// candidate periods then keeps the tempo steady where the music is and lets it move where the
// music moves.
#include <vector>

namespace dravo {

struct TempoSettings {
    double shortestPeriod = 0.36;  // seconds: the candidates the path may take, about the playable band
    double longestPeriod = 0.9;
    double preferredPeriod = 0.56;  // centre of the prior: 150 BPM is played as itself, not halved
    double priorWidth = 0.5;        // octaves (one standard deviation)
    double windowSeconds = 8.0;
    double stepSeconds = 1.0;
    double changeCost = 6.0;  // path cost of an octave of tempo change (a section in a dotted feel is no new tempo)
    double halfWeight = 1.0;  // how much the autocorrelation at half the period counts...
    double fastestBeat = 0.38; // ...when that half is a beat too fast to play
};

// The period in frames for every frame of the envelope (empty for an empty envelope).
std::vector<float> EstimateLocalPeriods(const std::vector<float>& envelope, double frameRate,
                                        const TempoSettings& settings = {});

}  // namespace dravo
