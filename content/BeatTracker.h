#pragma once
// The precise beat detector for device songs: beat times by dynamic programming over an onset
// strength envelope, after D. P. W. Ellis, "Beat Tracking by Dynamic Programming" (Journal of New
// Music Research, 2007), with the single global tempo of that method replaced by a local tempo
// (TempoEstimator) so that a song that changes tempo is followed. It reads the same one-second
// blocks of decoded samples as the energy gate, and gives the same beat records, so everything
// built on the beats is unchanged.
#include <cstdint>
#include <vector>

#include "content/BeatDetector.h"
#include "content/OnsetEnvelope.h"
#include "content/TempoEstimator.h"

namespace dravo {

struct TrackedBeat {
    double time = 0;      // seconds
    float strength = 0;   // onset strength at the beat
};

struct BeatTrackerSettings {
    TempoSettings tempo;
    double tightness = 1000.0;  // how hard the beats keep to the local period: a song's phase holds through a bar of off-beat accents
    double silenceBelowPeak = 45;  // dB under the song's loud level counted as silence
    double longBeatInterval = 1.0;  // the classic detector's long pause
    double minBeatInterval = 0.4;   // the classic detector's first gap counts from -this
};

class BeatTracker {
public:
    BeatTracker(int sampleRate, int channels, const BeatTrackerSettings& settings = {});

    void Feed(const int16_t* samples, int64_t frames) { m_Onsets.Feed(samples, frames); }
    // The beats of everything fed, in time order; none for a silent song.
    std::vector<TrackedBeat> Beats() const;
    // The beats as beat records: 1 after a gap of at least longBeatInterval, 2 for an onset in
    // the strongest quarter of the song's beats, else 0.
    std::vector<CustomMusic> Take() const;

    const OnsetEnvelope& Onsets() const { return m_Onsets; }

private:
    BeatTrackerSettings m_Settings;
    OnsetEnvelope m_Onsets;
};

// Beat records from tracked beats, classified as Take() does.
std::vector<CustomMusic> ClassifyBeats(const std::vector<TrackedBeat>& beats, const BeatTrackerSettings& settings = {});

}  // namespace dravo
