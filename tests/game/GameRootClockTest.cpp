// The run clock against a simulated device that plays on its own clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "game/GameRootClock.h"

using dravo::GameRootClock;

namespace {

// A run of `frames` frames of dt; the device plays `rate` seconds of song per second (drift) and
// stalls of the main loop are seen as clamped frame times while the music went on.
struct Sim {
    GameRootClock clock;
    float timer = 0.0f;
    double song = 0.0;  // heard position
    double maxError = 0.0;
    void Frame(double realDt, double rate = 1.0, bool known = true) {
        song += realDt * rate;
        float dt = static_cast<float>(std::min(realDt, 1.0 / 3.0));
        timer = clock.Advance(timer, dt, known ? std::optional<double>(song) : std::nullopt);
        maxError = std::max(maxError, std::fabs(timer - song));
    }
};

}  // namespace

TEST(GameRootClockTest, WithoutADeviceClockTheFrameClockIsExact) {
    float plain = 0.0f, clocked = 0.0f;
    GameRootClock clock;
    for (int i = 0; i < 3600; ++i) {
        plain += 1.0f / 60.0f;
        clocked = clock.Advance(clocked, 1.0f / 60.0f, std::nullopt);
    }
    EXPECT_EQ(plain, clocked) << "bit for bit as before";
}

TEST(GameRootClockTest, ASteadyDriftIsLearnedAndFollowedWithinAMillisecond) {
    // A busy device thread plays a few per cent slow; a sound card's crystal a little fast or slow.
    for (double rate : {1.01, 0.99, 0.96, 1.04, 1.0}) {
        for (double fps : {30.0, 60.0}) {
            SCOPED_TRACE(std::to_string(rate) + " at " + std::to_string(fps));
            Sim sim;
            for (int i = 0; i < fps * 5; ++i) sim.Frame(1.0 / fps, rate);
            EXPECT_LT(sim.maxError, 0.012) << "while it learns";
            sim.maxError = 0;
            for (int i = 0; i < fps * 60; ++i) sim.Frame(1.0 / fps, rate);
            EXPECT_LT(sim.maxError, 0.001);
            EXPECT_NEAR(sim.clock.Rate(), rate, 0.002);
        }
    }
}

TEST(GameRootClockTest, APaceThatWandersIsFollowedWhereTheDeviceShowsIt) {
    // A loaded machine wakes the device's thread late by more at one time than another: its pace
    // swings between 95 % and 100 % within seconds, and the frames come unevenly.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> jitter(-0.003, 0.003);
    GameRootClock clock;
    float timer = 0.0f;
    double song = 0.0, t = 0.0, worst = 0.0;
    for (int i = 0; i < 60 * 30; ++i) {
        const double dt = 1.0 / 60.0 + jitter(rng);
        const double pace = 0.975 + 0.025 * std::sin(t * 2.0 * M_PI / 4.0);
        t += dt;
        song += dt * pace;
        timer = clock.Advance(timer, static_cast<float>(dt), song, false, pace);
        if (i > 60) worst = std::max(worst, std::fabs(timer - song));
    }
    EXPECT_LT(worst, 0.001);
    EXPECT_NEAR(clock.Rate(), 0.975 + 0.025 * std::sin(t * 2.0 * M_PI / 4.0), 0.01);
}

TEST(GameRootClockTest, AfterAStallTheClockJumpsToTheMusicAtOnce) {
    Sim sim;
    for (int i = 0; i < 600; ++i) sim.Frame(1.0 / 60.0);
    float before = sim.timer;
    sim.Frame(0.5);  // the loop stood still; the frame time is clamped to a third of a second
    EXPECT_NEAR(sim.timer, sim.song, 1e-4) << "not 167 ms behind for the rest of the song";
    EXPECT_GT(sim.timer, before);
    sim.maxError = 0;
    for (int i = 0; i < 600; ++i) sim.Frame(1.0 / 60.0);
    EXPECT_LT(sim.maxError, 1e-3);
}

TEST(GameRootClockTest, AheadOfTheMusicTheClockWaitsAndNeverRunsBack) {
    // A resume (or a revive's rewind) moves the song to the clock; the device then starts the song
    // a buffer and its latency later, so for a few frames the music is heard behind the clock.
    GameRootClock clock;
    float timer = 12.0f;
    double heard = 11.94;  // 60 ms behind
    for (int i = 0; i < 10; ++i) {
        float next = clock.Advance(timer, 1.0f / 60.0f, heard);
        EXPECT_GE(next, timer);
        timer = next;
        heard += 1.0 / 60.0;
    }
    EXPECT_NEAR(timer, heard, 0.05);
    // A small lead closes gently and still never steps back.
    float t = clock.Advance(20.0f, 1.0f / 60.0f, 20.0);
    EXPECT_GE(t, 20.0f);
    EXPECT_LT(t, 20.0f + 1.0f / 60.0f);
}

TEST(GameRootClockTest, PausedFramesLeaveTheClockAloneAndResumeFollowsAgain) {
    // Paused, the game root does not advance the clock at all; on resume the song is put at the
    // clock's time and the heard position is unknown until the device mixes again.
    Sim sim;
    for (int i = 0; i < 300; ++i) sim.Frame(1.0 / 60.0);
    const float pausedAt = sim.timer;
    sim.song = pausedAt;  // the song resumes where the clock stands
    sim.Frame(1.0 / 60.0, 1.0, false);
    EXPECT_FLOAT_EQ(sim.timer, pausedAt + 1.0f / 60.0f) << "the frame clock until the device answers";
    sim.maxError = 0;
    for (int i = 0; i < 300; ++i) sim.Frame(1.0 / 60.0);
    EXPECT_LT(sim.maxError, 0.002);
}

TEST(GameRootClockTest, TheClockStandsUntilTheStartedSongIsOutOfTheDevice) {
    GameRootClock clock;
    EXPECT_EQ(clock.Advance(4.0f, 1.0f / 60.0f, std::nullopt, true), 4.0f);
    EXPECT_EQ(clock.Advance(0.0f, 1.0f / 60.0f, std::nullopt, true), 0.0f) << "the run's first frames";
}
