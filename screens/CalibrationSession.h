#pragma once
// The audio offset calibration's measurement: a steady click at 100 beats a minute for about ten
// seconds, the player's taps on each click, and the offset those taps show. Tap times are in the
// song's heard clock (played, less the output latency) of the click track, so a player who hears
// late taps late and the offset comes out positive, as the run clock expects it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/media/AudioClip.h"

namespace dravo {

struct CalibrationResult {
    int offsetMs = 0;
    int taps = 0;  // taps near a click
    int kept = 0;  // of those, the ones that agreed with the rest
};

// Each tap's error against its nearest click (taps more than half a beat from any click, or before
// the first or after the last, count for nothing); the median of the errors, then the mean of the
// errors within three robust deviations of it (never closer than kMinSpreadSeconds), so that a tap on
// the wrong beat or a stumble does not move the result. Nothing with fewer than kMinTaps kept.
constexpr int kMinTaps = 6;
constexpr double kMinSpreadSeconds = 0.03;
std::optional<CalibrationResult> MeasureOffset(const std::vector<double>& tapSeconds, double firstClickSeconds,
                                               double periodSeconds, int clicks);

class CalibrationSession {
public:
    static constexpr double kBeatsPerMinute = 100.0;
    static constexpr double kPeriod = 60.0 / kBeatsPerMinute;
    static constexpr double kLeadIn = 1.0;  // silence before the first click
    // Ten seconds of clicks at 100 a minute hold seventeen (the first at 0 s, the last at 9.6 s),
    // the last one the first beat of a bar.
    static constexpr int kClicks = 17;
    static constexpr double kTail = 0.5;    // taps on the last click still count this long after it

    // The click track: the lead-in, then kClicks short clicks (a decaying 1.5 kHz blip).
    static std::shared_ptr<engine::AudioClip> MakeClickTrack(int sampleRate = 44100);

    static double ClickTime(int index) { return kLeadIn + index * kPeriod; }
    static double EndTime() { return ClickTime(kClicks - 1) + kTail; }

    void Reset() { m_Taps.clear(); }
    void Tap(double heardSeconds) { m_Taps.push_back(heardSeconds); }
    const std::vector<double>& Taps() const { return m_Taps; }
    std::optional<CalibrationResult> Result() const {
        return MeasureOffset(m_Taps, ClickTime(0), kPeriod, kClicks);
    }

private:
    std::vector<double> m_Taps;
};

}  // namespace dravo
