// Scores for device songs, generated from the sound.
#include "content/BeatTracker.h"
#include "content/NetworkManager.h"
#include "core/Tools.h"
#include "data/DravoSettings.h"
#include "data/MusicListDataMgr.h"

namespace dravo {

std::vector<CustomMusic> NetworkManager::DetectBeats(const engine::AudioClip& clip) const {
    if (DravoSettings::Instance()->BeatDetector() == BeatDetectorKind::Precise) {
        // The same one-second blocks, decoded once, feed the tracker instead.
        BeatTrackerSettings tracker;
        tracker.longBeatInterval = longBeatInterval;
        tracker.minBeatInterval = minBeatInterval;
        BeatTracker beats(clip.SampleRate(), clip.Channels(), tracker);
        clip.ForEachBlock(clip.SampleRate(), [&](const int16_t* samples, int64_t frames) { beats.Feed(samples, frames); });
        return beats.Take();
    }
    BeatDetectorSettings st;
    st.energyThreshold = energyThreshold;
    st.minBeatInterval = minBeatInterval;
    st.longBeatInterval = longBeatInterval;
    st.graveBeatInterval = graveBeatInterval;
    st.sampleWindow = sampleWindow;
    // One second at a time, decoded as it is read when the clip is still encoded.
    BeatScanner scanner(clip.SampleRate(), clip.Channels(), st);
    clip.ForEachBlock(clip.SampleRate(), [&](const int16_t* samples, int64_t frames) {
        scanner.FeedSecond(samples, frames * clip.Channels());
    });
    return scanner.Take();
}

void NetworkManager::SaveBeatsToJson(std::vector<CustomMusic>& beatTimes) {
    static const float kLateral[] = {0, 64, 128, 192, 256, 256, 320, 384, 448, 512};
    const int n = static_cast<int>(beatTimes.size());
    const int m = n / 3;
    std::vector<MusicScore> scores;
    scores.reserve(beatTimes.size());
    for (int k = 0; k < n; ++k) {
        const CustomMusic& beat = beatTimes[static_cast<size_t>(k)];
        MusicScore s;
        s.id = k + 1;
        s.st = static_cast<int32_t>(beat.noteTime * 1000.0f);
        s.et = 0;
        s.e = 0;
        s.i = (k == n - 1 || (k > 0 && m > 0 && k % m == 0 && k <= 2 * m)) ? 2 : 0;
        if (beat.noteType == 1) {
            s.t = 3;
            s.b = 1;
            s.p = 256;
        } else {
            s.t = beat.noteType == 2 ? 8 : 0;
            s.b = 0;
            s.p = kLateral[Tools::SysRandom(0, 10)];
            // A song loud from its first moment has a beat at once: the flight to it is too short to
            // steer, so it lies where the start platform is (the draw is still made, so the later
            // platforms keep their places).
            if (beat.noteTime < minBeatInterval) s.p = 256;
        }
        s.d = {0, 0};
        scores.push_back(std::move(s));
    }
    MusicListDataMgr::Instance()->OnSetLocalMusicTable(std::move(scores));
    beatTimes.clear();
}

}  // namespace dravo
