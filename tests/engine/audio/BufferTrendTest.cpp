// The device's pace from the buffers it takes: a driver that hands buffers over late by a few
// milliseconds at random still plays at its steady rate, and the line follows that, not the steps.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/audio/BufferTrend.h"

namespace {

constexpr int kBuffer = 1024;
constexpr double kRate = 44100.0 * 1.004;  // a device a little fast against the machine's clock

int64_t Ns(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e9)); }

}  // namespace

TEST(BufferTrendTest, UnevenHandOversGiveTheSteadyPaceNotTheirSteps) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> late(0.0, 0.006);  // woken up to 6 ms late
    engine::BufferTrend trend;
    const double lateMean = 0.003;
    double worstLine = 0.0, worstStep = 0.0;
    for (int i = 0; i < 200; ++i) {
        const int64_t frame = static_cast<int64_t>(i) * kBuffer;
        const double due = frame / kRate;
        const double handed = due + late(rng);
        trend.Add(Ns(handed), frame, kBuffer);
        if (i < engine::BufferTrend::kSpan) continue;
        // Between this hand-over and the next, where the device is by the line and by the last
        // buffer's stamp, against its steady pace (which the line can only know up to the mean delay).
        for (double at = handed; at < due + kBuffer / kRate; at += 0.001) {
            const double steady = (at - lateMean) * kRate;
            std::optional<double> line = trend.FrameAt(Ns(at));
            ASSERT_TRUE(line);
            worstLine = std::max(worstLine, std::fabs(*line - steady) / kRate);
            worstStep = std::max(worstStep, std::fabs(frame + (at - handed) * kRate - steady) / kRate);
        }
    }
    EXPECT_LT(worstLine, 0.0015) << "the line stays within a fraction of the unevenness";
    EXPECT_GT(worstStep, 0.0025) << "the last stamp steps by about half of it each way";
    ASSERT_TRUE(trend.FramesPerSecond());
    EXPECT_NEAR(*trend.FramesPerSecond(), kRate, kRate * 0.002) << "the device's own rate";
}

TEST(BufferTrendTest, ALineNeedsAFewBuffersAndStartsAgainAfterAStopOrAJump) {
    engine::BufferTrend trend;
    const double period = kBuffer / kRate;
    int64_t frame = 0;
    double t = 0.0;
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i, frame += kBuffer, t += period) trend.Add(Ns(t), frame, kBuffer);
    };
    add(engine::BufferTrend::kMinPoints - 1);
    EXPECT_FALSE(trend.FrameAt(Ns(t))) << "too few buffers for a line";
    add(1);
    ASSERT_TRUE(trend.FrameAt(Ns(t)));
    EXPECT_NEAR(*trend.FrameAt(Ns(t)), static_cast<double>(frame), 1.0);

    add(20);
    t += 0.3;  // the device stopped asking for 0.3 s and started again
    add(1);
    EXPECT_EQ(trend.Points(), 1) << "a stop is not a pace";
    EXPECT_FALSE(trend.FrameAt(Ns(t)));
    add(engine::BufferTrend::kMinPoints);
    ASSERT_TRUE(trend.FrameAt(Ns(t)));
    EXPECT_NEAR(*trend.FrameAt(Ns(t)), static_cast<double>(frame), 1.0) << "the new line, from after the stop";

    frame += 5 * kBuffer;  // frames the line never saw
    add(1);
    EXPECT_EQ(trend.Points(), 1);
    trend.Add(Ns(t - 1.0), frame, kBuffer);  // a stamp from before the last one
    EXPECT_EQ(trend.Points(), 1);
}
