#include "screens/CalibrationSession.h"

#include <algorithm>
#include <cmath>

namespace dravo {

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

}  // namespace

std::optional<CalibrationResult> MeasureOffset(const std::vector<double>& tapSeconds, double firstClickSeconds,
                                               double periodSeconds, int clicks) {
    if (periodSeconds <= 0.0 || clicks <= 0) return std::nullopt;
    std::vector<double> errors;
    for (double t : tapSeconds) {
        double beat = std::round((t - firstClickSeconds) / periodSeconds);
        if (beat < 0 || beat >= clicks) continue;
        double error = t - (firstClickSeconds + beat * periodSeconds);
        if (std::fabs(error) < periodSeconds / 2) errors.push_back(error);
    }
    if (static_cast<int>(errors.size()) < kMinTaps) return std::nullopt;
    const double first = Median(errors);
    std::vector<double> deviations;
    for (double e : errors) deviations.push_back(std::fabs(e - first));
    const double spread = std::max(kMinSpreadSeconds, 3.0 * 1.4826 * Median(deviations));
    std::vector<double> kept;
    for (double e : errors)
        if (std::fabs(e - first) <= spread) kept.push_back(e);
    if (static_cast<int>(kept.size()) < kMinTaps) return std::nullopt;
    CalibrationResult r;
    // The mean of what agrees: a median of a dozen or so taps scatters by about as much as their
    // jitter allows it to, the mean by less, and the outliers it would follow are gone.
    double sum = 0.0;
    for (double e : kept) sum += e;
    r.offsetMs = static_cast<int>(std::lround(sum / static_cast<double>(kept.size()) * 1000.0));
    r.taps = static_cast<int>(errors.size());
    r.kept = static_cast<int>(kept.size());
    return r;
}

std::shared_ptr<engine::AudioClip> CalibrationSession::MakeClickTrack(int sampleRate) {
    const size_t frames = static_cast<size_t>((EndTime() + 0.2) * sampleRate);
    std::vector<float> samples(frames, 0.0f);
    const int clickFrames = sampleRate / 25;  // 40 ms
    for (int i = 0; i < kClicks; ++i) {
        size_t start = static_cast<size_t>(std::llround(ClickTime(i) * sampleRate));
        // The first beat of every four is higher, so the player hears where the bar begins.
        const double pitch = i % 4 == 0 ? 2000.0 : 1500.0;
        for (int f = 0; f < clickFrames && start + f < frames; ++f) {
            double t = static_cast<double>(f) / sampleRate;
            samples[start + f] = static_cast<float>(0.6 * std::exp(-t * 90.0) * std::sin(2.0 * M_PI * pitch * t));
        }
    }
    return std::make_shared<engine::AudioClip>("CalibrationClicks", sampleRate, 1, samples);
}

}  // namespace dravo
