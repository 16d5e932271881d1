#include <gtest/gtest.h>

#include <vector>

#include "content/BeatDetector.h"

using dravo::CustomMusic;
using dravo::DetectBeats;

namespace {

constexpr int kRate = 8000;

// A mono clip of silence with loud bursts (one window long) at the given seconds.
std::vector<float> Bursts(double seconds, std::vector<std::pair<double, float>> bursts, int channels = 1) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate) * channels, 0.0f);
    for (auto [at, level] : bursts) {
        size_t start = static_cast<size_t>(at * kRate) * channels;
        for (size_t i = 0; i < 1024 && start + i < s.size(); ++i) s[start + i] = (i % 2 ? level : -level);
    }
    return s;
}

std::vector<CustomMusic> Detect(const std::vector<float>& s, int channels = 1) {
    return DetectBeats(s.data(), static_cast<int64_t>(s.size()) / channels, channels, kRate);
}

}  // namespace

TEST(BeatDetectorTest, SilenceAndQuietWindowsGiveNoBeats) {
    EXPECT_TRUE(Detect(Bursts(3.0, {})).empty());
    EXPECT_TRUE(Detect(Bursts(3.0, {{1.0, 0.1f}})).empty()) << "at the threshold is not above it";
    EXPECT_TRUE(DetectBeats(static_cast<const float*>(nullptr), 0, 1, kRate).empty());
}

// Windows start every 512 samples (0.064 s here) from the start of each second, so bursts are
// placed at whole seconds plus multiples of 0.064 s to make the detected times exact.
TEST(BeatDetectorTest, BeatsNeedMoreThanTheMinimumIntervalBetweenThem) {
    auto close = Detect(Bursts(3.0, {{1.512, 0.2f}, {1.768, 0.2f}}));
    auto apart = Detect(Bursts(3.0, {{1.512, 0.2f}, {2.064, 0.2f}}));
    EXPECT_EQ(close.size(), 1u) << "0.256 s apart";
    ASSERT_EQ(apart.size(), 2u) << "0.552 s apart";
    EXPECT_EQ(apart[1].noteType, 0);
}

TEST(BeatDetectorTest, TypesFollowGapAndEnergy) {
    // A level-0.2 burst is first seen by the window that covers it whole (the window before sees
    // a mean of exactly 0.1); a level-0.7 burst already by the half-covering one (mean 0.35).
    auto b = Detect(Bursts(4.0, {{0.768, 0.2f}, {1.448, 0.7f}, {2.128, 0.2f}, {3.512, 0.2f}}));
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[0].noteType, 1) << "the first gap counts from -0.4 s";
    EXPECT_NEAR(b[0].noteTime, 0.768f, 1e-4f);
    EXPECT_EQ(b[1].noteType, 2) << "mean 0.35, 0.616 s after the last";
    EXPECT_NEAR(b[1].noteTime, 1.384f, 1e-4f);
    EXPECT_EQ(b[2].noteType, 0);
    EXPECT_EQ(b[3].noteType, 1) << "after more than a second of silence";
}

TEST(BeatDetectorTest, WindowsNeverCrossASecond) {
    // A burst straddling the first second: no window of the first second reaches past 0.96 s,
    // so it is found by the first window of the next second, at exactly 1 s.
    auto b = Detect(Bursts(2.0, {{0.96, 0.5f}}));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_FLOAT_EQ(b[0].noteTime, 1.0f);
    // In stereo a window of 1024 samples spans 512 frames.
    auto st = Detect(Bursts(3.0, {{1.5, 0.5f}}, 2), 2);
    ASSERT_EQ(st.size(), 1u);
    EXPECT_NEAR(st[0].noteTime, 1.48f, 1e-4f);
}

TEST(BeatDetectorTest, SixteenBitSamplesGiveTheSameBeatsAsFloats) {
    // Bursts of varied levels and places, mono and stereo: both paths must agree beat for beat.
    for (int channels : {1, 2}) {
        auto f = Bursts(6.0, {{0.3, 0.12f}, {0.9, 0.6f}, {1.512, 0.2f}, {2.6, 0.33f}, {2.96, 0.9f}, {4.5, 0.15f}}, channels);
        std::vector<int16_t> s(f.size());
        for (size_t i = 0; i < f.size(); ++i) s[i] = static_cast<int16_t>(f[i] * 32768.0f);
        std::vector<float> back(s.size());
        for (size_t i = 0; i < s.size(); ++i) back[i] = s[i] / 32768.0f;
        int64_t frames = static_cast<int64_t>(s.size()) / channels;
        auto a = DetectBeats(back.data(), frames, channels, kRate);
        auto b = DetectBeats(s.data(), frames, channels, kRate);
        ASSERT_EQ(a.size(), b.size()) << channels;
        ASSERT_FALSE(a.empty());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].noteType, b[i].noteType) << i;
            EXPECT_FLOAT_EQ(a[i].noteTime, b[i].noteTime) << i;
        }
    }
}
