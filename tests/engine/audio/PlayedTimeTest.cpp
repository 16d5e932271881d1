// Where the listener is in a clip: the mixer's stamps, the output latency, and the device's figure.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OutputLatency.h"

namespace {

// A mono clip of constant samples: Tone(44100, 5.0) holds 220500 of them. Only its length and rate
// matter, as the tests ask for positions and never look at the sound.
std::shared_ptr<engine::AudioClip> Tone(int rate, double seconds) {
    return std::make_shared<engine::AudioClip>("tone", rate, 1,
                                               std::vector<float>(static_cast<size_t>(rate * seconds), 0.1f));
}

}  // namespace

// The delay is the buffer's length plus the driver's figure, where a negative figure adds nothing:
// 1024 / 44100 gives 23.2 ms, and 512 / 48000 + 0.010 gives 20.7 ms.
TEST(OutputLatencyTest, TheBufferCountsWhereItWaitsToBeHeard) {
    engine::OutputLatency pulse = engine::OutputLatencyFor("pulseaudio", 1024, 44100, -1.0);
    EXPECT_NEAR(pulse.seconds, 1024.0 / 44100.0, 1e-9);
    EXPECT_NE(pulse.source.find("device buffer of 1024 frames at 44100 Hz"), std::string::npos) << pulse.source;
    engine::OutputLatency reported = engine::OutputLatencyFor("alsa", 512, 48000, 0.010);
    EXPECT_NEAR(reported.seconds, 512.0 / 48000.0 + 0.010, 1e-9);
    EXPECT_NE(reported.source.find("10.0 ms the driver reports"), std::string::npos) << reported.source;
    EXPECT_EQ(engine::OutputLatencyFor("disk", 1024, 44100, -1.0).seconds, 0.0) << "written as it is mixed";
    EXPECT_EQ(engine::OutputLatencyFor("dummy", 1024, 44100, -1.0).seconds, 0.0);
    EXPECT_EQ(engine::OutputLatencyFor("alsa", 1024, 0, -1.0).seconds, 0.0) << "no rate, no division";
}

TEST(PlayedTimeTest, FollowsTheLastBufferLessTheLatencyAndOnlyWhileSounding) {
    engine::AudioMixer& mixer = engine::AudioMixer::Instance();
    engine::AudioSource source;
    source.SetClip(Tone(44100, 5.0));
    source.Play();
    const int64_t beforeMix = engine::MonotonicNs();
    EXPECT_FALSE(source.PlayedTime(0.0, beforeMix)) << "nothing mixed since it started";

    std::vector<float> out(1024 * 2);
    mixer.Mix(out.data(), 1024, 2, 44100);
    const int64_t stamp = engine::MonotonicNs();
    mixer.Mix(out.data(), 1024, 2, 44100);  // the second buffer begins 1024 frames in
    // Later moments are computed and passed in, so the test never sleeps and the waits it
    // describes are exact.
    const int64_t soon = stamp + 10'000'000;  // 10 ms on
    std::optional<double> heard = source.PlayedTime(0.005, soon);
    ASSERT_TRUE(heard);
    // Begun at 1024/44100 s, stamped no earlier than `stamp`: at most 10 ms - 5 ms past it.
    EXPECT_LE(*heard, 1024.0 / 44100.0 + 0.010 - 0.005 + 1e-6);
    // The second buffer's own stamp may be later than `stamp`, which shortens the time counted
    // since it. The lower bound gives up the whole 10 ms: 23.2 - 5 = 18.2 ms.
    EXPECT_GT(*heard, 1024.0 / 44100.0 - 0.005);
    const int64_t later = stamp + 100'000'000;  // 0.1 s on, and no buffer since: the device fell behind
    // Running on from the stamp would give about 23.2 + 100 - 5 = 118.2 ms, but only 2048 frames
    // exist to be heard, so the answer stops at 46.4 - 5 = 41.4 ms.
    EXPECT_NEAR(*source.PlayedTime(0.005, later), 2048.0 / 44100.0 - 0.005, 1e-6) << "held at the end of the mix";
    EXPECT_EQ(*source.PlayedTime(10.0, later), 0.0) << "not heard yet: never below the start";
    EXPECT_FALSE(source.PlayedTime(0.0, later + 1'000'000'000)) << "a device that stopped asking";

    source.SetTime(3.0f);
    EXPECT_FALSE(source.PlayedTime(0.0, later)) << "moved: unknown until the next buffer";
    mixer.Mix(out.data(), 1024, 2, 44100);
    // The real clock runs between the mix and the question, hence the 50 ms of tolerance.
    EXPECT_NEAR(*source.PlayedTime(0.0, engine::MonotonicNs()), 3.0, 0.05);
    source.Pause();
    EXPECT_FALSE(source.PlayedTime(0.0, engine::MonotonicNs())) << "paused";
}

// The wait opens with Play and closes in either of two ways: a buffer is mixed, or a second passes
// without one. A caller that holds its clock during the wait therefore cannot be held for good.
TEST(PlayedTimeTest, AStartedSourceAwaitsItsFirstBufferForAWhileOnly) {
    engine::AudioSource source;
    source.SetClip(Tone(44100, 2.0));
    EXPECT_FALSE(source.AwaitingFirstBuffer(engine::MonotonicNs())) << "not started";
    source.Play();
    const int64_t now = engine::MonotonicNs();
    EXPECT_TRUE(source.AwaitingFirstBuffer(now));
    EXPECT_FALSE(source.AwaitingFirstBuffer(now + 1'000'000'000)) << "a device that never asks: the frame clock";
    std::vector<float> out(512 * 2);
    engine::AudioMixer::Instance().Mix(out.data(), 512, 2, 44100);
    EXPECT_FALSE(source.AwaitingFirstBuffer(engine::MonotonicNs()));
}
