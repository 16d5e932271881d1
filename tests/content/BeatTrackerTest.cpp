/*
 * Checks that the beat tracker puts beats on the clicks of synthetic songs whose click times are
 * known exactly. Typically Steady lists the times, Clicks renders them to 16-bit audio, Track
 * feeds that to a fresh BeatTracker and takes its beats, and ExpectOnClicks compares beats and
 * clicks in both directions. The usual tolerance is 10 ms, and the first click counts too, so the
 * tracker gets no warm-up. Other cases cover silence, noise, note types, and the onset envelope
 * under different block sizes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "content/BeatTracker.h"

using dravo::BeatTracker;
using dravo::CustomMusic;

namespace {

struct Click {
    double at;
    float level;
};

// Interleaved 16-bit audio with a short decaying 1.5 kHz click (with a thump under it) at each
// time, the same in every channel.
std::vector<int16_t> Clicks(double seconds, int rate, int channels, const std::vector<Click>& clicks) {
    // Counts frames, not samples: the clip is mixed once in mono and copied to the channels at the
    // end.
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<float> mono(frames, 0.0f);
    for (const Click& c : clicks) {
        // Rounded to the nearest frame, so rendering shifts a click by half a frame at most, far
        // inside the 10 ms tolerance.
        const size_t start = static_cast<size_t>(std::lround(c.at * rate));
        // After 0.06 s the decay has reached exp(-3.6), about 0.03, so cutting the click there
        // makes no second audible edge. A click near the end of the clip is simply cut off.
        for (size_t i = 0; i < static_cast<size_t>(0.06 * rate) && start + i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            // The tone is held to 0.4 of the sample rate, below the Nyquist limit of 0.5, so a
            // very low rate could not alias it.
            const double tone = std::sin(2 * M_PI * std::min(1500.0, rate * 0.4) * t) + std::sin(2 * M_PI * 90 * t);
            // Two sines can reach 2 together, so the factor 0.5 keeps a click's peak within its
            // level. Overlapping clicks add up, which is why the samples are clamped before
            // conversion.
            mono[start + i] += static_cast<float>(0.5 * c.level * tone * std::exp(-t * 60));
        }
    }
    std::vector<int16_t> out(frames * static_cast<size_t>(channels));
    for (size_t f = 0; f < frames; ++f)
        for (int ch = 0; ch < channels; ++ch)
            out[f * channels + ch] = static_cast<int16_t>(std::clamp(mono[f], -1.0f, 1.0f) * 32767.0f);
    return out;
}

std::vector<Click> Steady(double from, double to, double bpm, float level = 0.8f) {
    std::vector<Click> out;
    // The end is exclusive. The small slack stops rounding in the repeated addition from letting
    // in a click at `to` itself: 1.0 to 12.0 at 120 BPM ends at 11.5.
    for (double t = from; t < to - 1e-9; t += 60.0 / bpm) out.push_back({t, level});
    return out;
}

// Fed one second at a time, as the device-song load reads a clip.
std::vector<CustomMusic> Track(const std::vector<int16_t>& samples, int rate, int channels) {
    BeatTracker tracker(rate, channels);
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    // The last block may be shorter than a second; a clip without frames skips the loop, so Take
    // is called on a tracker that was never fed.
    for (int64_t at = 0; at < frames; at += rate)
        tracker.Feed(samples.data() + at * channels, std::min<int64_t>(rate, frames - at));
    return tracker.Take();
}

double Nearest(const std::vector<CustomMusic>& beats, double t) {
    // With no beats at all this stays huge, so the click counts as missed.
    double best = 1e9;
    for (const CustomMusic& b : beats) best = std::min(best, std::fabs(b.noteTime - t));
    return best;
}

// Every click from `from` on has a beat within tolerance, and every beat from `from` on is on a click.
void ExpectOnClicks(const std::vector<CustomMusic>& beats, const std::vector<Click>& clicks, double from,
                    double tolerance, const char* what) {
    int missed = 0, extra = 0;
    double worst = 0, firstMissed = -1, firstExtra = -1;
    for (const Click& c : clicks) {
        if (c.at < from) continue;
        double d = Nearest(beats, c.at);
        if (d > tolerance) {
            if (missed++ == 0) firstMissed = c.at;
        } else {
            worst = std::max(worst, d);
        }
    }
    for (const CustomMusic& b : beats) {
        if (b.noteTime < from) continue;
        double d = 1e9;
        for (const Click& c : clicks) d = std::min(d, std::fabs(b.noteTime - c.at));
        // The count goes up only when the beat is out of tolerance, and the first such time is
        // kept for the message.
        if (d > tolerance && extra++ == 0) firstExtra = b.noteTime;
    }
    EXPECT_EQ(missed, 0) << what << ": clicks without a beat, the first at " << firstMissed << " s";
    EXPECT_EQ(extra, 0) << what << ": beats off the clicks, the first at " << firstExtra << " s";
    EXPECT_LE(worst, tolerance) << what;
}

}  // namespace

TEST(BeatTrackerTest, ClickTracksGiveBeatsOnTheClicks) {
    for (double bpm : {90.0, 120.0, 150.0}) {
        auto clicks = Steady(1.0, 30.0, bpm);
        auto beats = Track(Clicks(31.0, 44100, 2, clicks), 44100, 2);
        SCOPED_TRACE(bpm);
        ASSERT_FALSE(beats.empty());
        ExpectOnClicks(beats, clicks, 0.0, 0.010, "steady clicks");
        EXPECT_TRUE(std::is_sorted(beats.begin(), beats.end(),
                                   [](const CustomMusic& a, const CustomMusic& b) { return a.noteTime < b.noteTime; }));
    }
}

TEST(BeatTrackerTest, EveryFourthLoudClickIsAnAccent) {
    std::vector<Click> clicks = Steady(1.0, 31.0, 120.0, 0.25f);
    for (size_t i = 0; i < clicks.size(); i += 4) clicks[i].level = 1.0f;
    auto beats = Track(Clicks(32.0, 44100, 2, clicks), 44100, 2);
    ExpectOnClicks(beats, clicks, 0.0, 0.010, "accented clicks");
    int wrong = 0;
    for (const CustomMusic& b : beats) {
        // Turns a beat back into its click's index: clicks are 0.5 s apart from 1.0 s, so a beat
        // at 3.004 s gives 4.008, rounded to 4, a loud one.
        size_t i = static_cast<size_t>(std::lround((b.noteTime - 1.0) / 0.5));
        // Click 0 is loud as well, but the silence before it decides its type, so it is left out
        // of the every-fourth rule.
        if (i == 0) {
            EXPECT_EQ(b.noteType, 1) << "the first beat follows a second of silence";
            continue;
        }
        int expected = i % 4 == 0 ? 2 : 0;
        if (b.noteType != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// The local tempo is read over several seconds; the beats still keep to the clicks right up to
// the change and from the first beats after it, faster or slower.
TEST(BeatTrackerTest, ATempoChangeIsFollowedToTheBeat) {
    for (auto [from, to] : {std::pair{100.0, 130.0}, std::pair{130.0, 100.0}, std::pair{90.0, 150.0}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to << " BPM");
        std::vector<Click> clicks = Steady(1.0, 20.0, from);
        // The first new click comes one new period after the last old one, so no gap is odd. From
        // 100 to 130 BPM the last old click is at 19.6 s and the next at about 20.06 s.
        const double change = clicks.back().at + 60.0 / to;
        std::vector<Click> after = Steady(change, 40.0, to);
        clicks.insert(clicks.end(), after.begin(), after.end());
        auto beats = Track(Clicks(41.0, 44100, 2, clicks), 44100, 2);
        ExpectOnClicks(beats, clicks, 0.0, 0.010, "before and after the change");
    }
}

// The decoder's block size is its own business: the onset envelope is the same whether the
// samples come one frame at a time, in odd blocks that split the decimation's groups, or at once.
TEST(BeatTrackerTest, TheOnsetEnvelopeDoesNotDependOnTheBlockSize) {
    const int rate = 96000, channels = 6;
    const std::vector<int16_t> samples = Clicks(6.0, rate, channels, Steady(0.5, 6.0, 120.0));
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    auto envelope = [&](int64_t block) {
        dravo::OnsetEnvelope onsets(rate, channels);
        for (int64_t at = 0; at < frames; at += block)
            onsets.Feed(samples.data() + at * channels, std::min(block, frames - at));
        return std::pair{onsets.Strength(), onsets.Level()};
    };
    const auto whole = envelope(frames);
    // Guards against the comparisons below passing on empty envelopes.
    ASSERT_GT(whole.first.size(), 500u);
    for (int64_t block : {int64_t{1}, int64_t{7}, int64_t{4000}, int64_t{rate}}) {
        SCOPED_TRACE(block);
        // Exact equality, with no tolerance: any state carried between blocks must give identical
        // values.
        EXPECT_EQ(envelope(block), whole);
    }
}

TEST(BeatTrackerTest, SilenceAndNothingGiveNoBeats) {
    EXPECT_TRUE(Track(std::vector<int16_t>(44100 * 2 * 20, 0), 44100, 2).empty());
    EXPECT_TRUE(Track({}, 44100, 2).empty());
    EXPECT_TRUE(Track(std::vector<int16_t>(100, 500), 44100, 2).empty()) << "shorter than one spectrum";
    // Built directly because Track divides by the channel count. Feed is told of 10 frames behind
    // a null pointer and must not read them.
    BeatTracker none(0, 0);
    none.Feed(nullptr, 10);
    EXPECT_TRUE(none.Take().empty());
}

TEST(BeatTrackerTest, SilentStretchesHaveNoBeatsAndTheBeatAfterIsLong) {
    // Clicks, eight seconds of silence, clicks: nothing inside the silence, a long beat after it.
    std::vector<Click> clicks = Steady(1.0, 12.0, 120.0);
    std::vector<Click> late = Steady(20.0, 32.0, 120.0);
    clicks.insert(clicks.end(), late.begin(), late.end());
    auto beats = Track(Clicks(33.0, 44100, 2, clicks), 44100, 2);
    // The last early click is at 11.5 s, so one beat carried on to 12.0 s is still allowed; the
    // margin before 20.0 s leaves room for the first late beat.
    for (const CustomMusic& b : beats) EXPECT_FALSE(b.noteTime > 12.2 && b.noteTime < 19.8) << b.noteTime;
    auto after = std::find_if(beats.begin(), beats.end(), [](const CustomMusic& b) { return b.noteTime > 19.8; });
    ASSERT_NE(after, beats.end());
    EXPECT_NEAR(after->noteTime, 20.0, 0.010);
    EXPECT_EQ(after->noteType, 1);
}

// Files of every shape a player may hold: the clicks are still found, and noise gives a score
// with playable spacing.
TEST(BeatTrackerTest, OddFilesGiveAPlayableScore) {
    struct Case {
        const char* name;
        int rate;
        int channels;
        double seconds;
    };
    for (const Case& c : {Case{"mono", 44100, 1, 30}, Case{"8 kHz", 8000, 2, 30}, Case{"96 kHz", 96000, 2, 30},
                          Case{"six channels", 48000, 6, 30}, Case{"10 seconds", 44100, 2, 10},
                          Case{"22.05 kHz", 22050, 1, 30}}) {
        SCOPED_TRACE(c.name);
        // The last click falls a full second before the end, so it is never cut off: at 10 seconds
        // it is at 9.0 s.
        auto clicks = Steady(1.0, c.seconds - 0.5, 120.0);
        auto beats = Track(Clicks(c.seconds, c.rate, c.channels, clicks), c.rate, c.channels);
        ExpectOnClicks(beats, clicks, 0.0, 0.010, c.name);
    }
    // A fixed seed repeats the same noise on each run.
    std::mt19937 random(7);
    std::normal_distribution<float> gauss(0.0f, 6000.0f);
    std::vector<int16_t> noise(44100 * 2 * 30);
    // Rare samples beyond about 5.5 deviations would not fit 16 bits, and converting them
    // unclamped is undefined.
    for (int16_t& s : noise) s = static_cast<int16_t>(std::clamp(gauss(random), -32767.0f, 32767.0f));
    auto beats = Track(noise, 44100, 2);
    // Must stop the test when empty, since back() is read below.
    ASSERT_FALSE(beats.empty()) << "noise is loud: the road needs platforms";
    for (size_t i = 1; i < beats.size(); ++i) EXPECT_GE(beats[i].noteTime - beats[i - 1].noteTime, 0.2f);
    EXPECT_LE(beats.back().noteTime, 30.0f);
}
