#include <gtest/gtest.h>

#include <random>

#include "screens/CalibrationSession.h"

using dravo::CalibrationSession;

namespace {

// A player tapping `lateMs` after each click with uniform jitter of +-jitterMs, seen on 60 fps frames
// (a tap is read at the next frame and dated half a frame back, as the screen does).
CalibrationSession Played(double lateMs, double jitterMs, unsigned seed, int strays = 0) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-jitterMs / 1000.0, jitterMs / 1000.0);
    CalibrationSession s;
    const double frame = 1.0 / 60.0;
    for (int i = 0; i < CalibrationSession::kClicks; ++i) {
        double t = CalibrationSession::ClickTime(i) + lateMs / 1000.0 + jitter(rng);
        double seen = std::ceil(t / frame) * frame;
        s.Tap(seen - frame / 2);
    }
    for (int i = 0; i < strays; ++i) s.Tap(CalibrationSession::ClickTime(3 + i) + 0.22);  // stumbles
    return s;
}

}  // namespace

TEST(CalibrationSessionTest, ALatePlayerIsMeasuredLateDespiteJitterAndStumbles) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::optional<dravo::CalibrationResult> r = Played(40, 15, seed, 3).Result();
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->offsetMs, 40, 8);
        EXPECT_LE(r->kept, r->taps - 3 + 1) << "the stumbles are left out";
    }
    std::optional<dravo::CalibrationResult> early = Played(-25, 5, 7).Result();
    ASSERT_TRUE(early);
    EXPECT_NEAR(early->offsetMs, -25, 6) << "a player who hears early";
}

TEST(CalibrationSessionTest, TheOffsetIsTheMeanOfTheTapsThatAgreeNotTheirMedian) {
    // Eight taps 30 ms late and four 50 ms: the median sits on the 30, the mean between (36.7 ms);
    // two wild taps (a stumble and a tap on the off-beat) are left out of it.
    CalibrationSession s;
    for (int i = 0; i < 12; ++i) s.Tap(CalibrationSession::ClickTime(i) + (i % 3 == 2 ? 0.050 : 0.030));
    s.Tap(CalibrationSession::ClickTime(12) + 0.210);
    s.Tap(CalibrationSession::ClickTime(13) - 0.250);
    std::optional<dravo::CalibrationResult> r = s.Result();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->offsetMs, 37);
    EXPECT_EQ(r->taps, 14);
    EXPECT_EQ(r->kept, 12);
}

TEST(CalibrationSessionTest, TooFewTapsOrTapsOffTheBeatGiveNothing) {
    CalibrationSession few;
    for (int i = 0; i < dravo::kMinTaps - 1; ++i) few.Tap(CalibrationSession::ClickTime(i) + 0.03);
    EXPECT_FALSE(few.Result());
    CalibrationSession outside;
    for (int i = 0; i < 20; ++i) outside.Tap(0.1 + i * 0.01);  // all before the first click
    EXPECT_FALSE(outside.Result());
    EXPECT_FALSE(dravo::MeasureOffset({1.0, 1.6}, 1.0, 0.0, 16)) << "no period, no division";
}

TEST(CalibrationSessionTest, TheClickTrackHoldsEveryClickWhereTheScheduleSaysAndSilenceBetween) {
    auto clip = CalibrationSession::MakeClickTrack(8000);
    ASSERT_GE(clip->Length(), CalibrationSession::EndTime());
    for (int i = 0; i < CalibrationSession::kClicks; ++i) {
        size_t at = static_cast<size_t>(CalibrationSession::ClickTime(i) * 8000);
        float loud = 0, quiet = 0;
        for (size_t f = at; f < at + 40; ++f) loud = std::max(loud, std::fabs(clip->Sample(f)));
        for (size_t f = at - 400; f < at - 1; ++f) quiet = std::max(quiet, std::fabs(clip->Sample(f)));
        EXPECT_GT(loud, 0.2f) << i;
        EXPECT_EQ(quiet, 0.0f) << i;
    }
}
