/*
 * Checks the mixer by pulling blocks of samples from it and comparing the output and each source's
 * position with hand-computed values. Clips hold one constant value, so a mixed sample is simply
 * the sum of value times volume. Playback moves only when Mix or Advance is called, either
 * directly by a test or by the headless device as its platform steps through frames. The mixer is
 * one shared instance that sums the playing sources, so a test stops a source before measuring
 * another alone.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// The cast comes before the multiplication so that the sample count is computed as size_t. The
// vector holds frames times channels values.
std::shared_ptr<AudioClip> Constant(float value, int frames, int rate, int channels) {
    return std::make_shared<AudioClip>("clip", rate, channels,
                                       std::vector<float>(static_cast<size_t>(frames) * channels, value));
}

class AudioMixerTest : public WorldTest {
protected:
    AudioSource* Source() { return GameObject::Create("audio")->AddComponent<AudioSource>(); }
    // Plays the part of a stereo device: one call moves every playing source on by the given
    // number of output frames at the given rate.
    std::vector<float> Pull(int frames, int rate = 44100) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        AudioMixer::Instance().Mix(out.data(), frames, 2, rate);
        return out;
    }
};

}  // namespace

TEST_F(AudioMixerTest, HeadlessDeviceConsumesExactlyTheElapsedSamples) {
    auto platform = CreateHeadlessPlatform();
    PlatformOptions po;
    po.fps = 60;
    ASSERT_TRUE(platform->Init(po));
    IAudioDevice& dev = platform->Audio();
    ASSERT_TRUE(dev.Open(44100, 2));
    dev.SetMixCallback([](float* out, int frames, int ch) { AudioMixer::Instance().Mix(out, frames, ch, 44100); });
    AudioSource* src = Source();
    src->SetClip(Constant(0.25f, 44100 * 2, 44100, 2));
    src->Play();
    // At 60 frames a second each tick is worth 44100 / 60 = 735 samples, so 30 ticks consume
    // 22050. The clip lasts two seconds and cannot end within the test.
    for (int i = 0; i < 30; ++i) platform->NextFrameTicks();
    EXPECT_EQ(src->TimeSamples(), 22050) << "half a second";
    EXPECT_EQ(dev.FramesConsumed(), 22050);
    EXPECT_FLOAT_EQ(src->Time(), 0.5f);
    platform->Shutdown();
}

TEST_F(AudioMixerTest, AnUnheardDeviceMovesSourcesOnExactlyAsMixingWould) {
    struct Case {
        const char* what;
        int clipFrames, clipRate;
        bool loop;
        int pulls, perPull;
    };
    // The cases cover positions that are easy to get wrong. "past the end" asks for 3 x 735 = 2205
    // frames of a 1000-frame clip. "looping" asks for 3675, which wraps to 675. The last asks for
    // 3584 output frames, or 1792 clip frames at half the rate, which wraps to 795.
    for (Case c : {Case{"same rate", 44100, 44100, false, 30, 735}, Case{"half rate", 22050, 22050, false, 30, 735},
                   Case{"past the end", 1000, 44100, false, 3, 735}, Case{"looping", 1000, 44100, true, 5, 735},
                   Case{"looping, other rate", 997, 22050, true, 7, 512}}) {
        AudioSource* mixed = Source();
        AudioSource* advanced = Source();
        for (AudioSource* s : {mixed, advanced}) {
            s->SetClip(Constant(0.1f, c.clipFrames, c.clipRate, 2));
            s->SetLoop(c.loop);
        }
        mixed->Play();
        for (int i = 0; i < c.pulls; ++i) Pull(c.perPull);
        // Position and state are read before Stop, so stopping cannot change what is compared. The
        // second source starts only afterwards, and the two never play together.
        const int64_t mixedAt = mixed->TimeSamples();
        const bool mixedPlays = mixed->IsPlaying();
        mixed->Stop();
        advanced->Play();
        for (int i = 0; i < c.pulls; ++i) AudioMixer::Instance().Advance(c.perPull, 44100);
        EXPECT_EQ(advanced->TimeSamples(), mixedAt) << c.what;
        EXPECT_EQ(advanced->IsPlaying(), mixedPlays) << c.what;
        advanced->Stop();
    }
    // The headless device takes that path once the mixer is connected, and counts what it consumed.
    auto platform = CreateHeadlessPlatform();
    ASSERT_TRUE(platform->Init(PlatformOptions{}));
    IAudioDevice& dev = platform->Audio();
    ASSERT_TRUE(dev.Open(44100, 2));
    // Connect replaces the hand-written callback of the previous test; the position and the
    // consumed count must come out the same.
    AudioMixer::Instance().Connect(dev);
    AudioSource* src = Source();
    src->SetClip(Constant(0.25f, 44100 * 2, 44100, 2));
    src->Play();
    for (int i = 0; i < 30; ++i) platform->NextFrameTicks();
    EXPECT_EQ(src->TimeSamples(), 22050);
    EXPECT_EQ(dev.FramesConsumed(), 22050);
    platform->Shutdown();
}

TEST_F(AudioMixerTest, SourcesSumWithVolumeAndStopAtTheirEnd) {
    AudioSource* a = Source();
    AudioSource* b = Source();
    a->SetClip(Constant(0.5f, 100, 44100, 1));  // mono reaches both channels
    b->SetClip(Constant(0.2f, 1000, 44100, 2));
    b->SetVolume(0.5f);
    a->Play();
    b->Play();
    auto out = Pull(200);
    // 0.5 from the mono clip plus 0.2 x 0.5 from the stereo one gives 0.6 in both channels.
    EXPECT_NEAR(out[0], 0.6f, 1e-4f);
    EXPECT_NEAR(out[1], 0.6f, 1e-4f);
    // The output is interleaved, so index 300 is the left sample of frame 150, past the 100 frames
    // of the first clip.
    EXPECT_NEAR(out[150 * 2], 0.1f, 1e-4f) << "the short clip has ended";
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
}

TEST_F(AudioMixerTest, LoopingWrapsAndPausedSourcesHoldTheirPlace) {
    AudioSource* s = Source();
    s->SetClip(Constant(0.1f, 100, 44100, 2));
    s->SetLoop(true);
    s->Play();
    Pull(250);
    // 250 frames of a 100-frame loop are two full rounds and 50 more.
    EXPECT_EQ(s->TimeSamples(), 50);
    EXPECT_TRUE(s->IsPlaying());
    s->Pause();
    Pull(100);
    EXPECT_EQ(s->TimeSamples(), 50);
    EXPECT_FALSE(s->IsPlaying());
    s->UnPause();
    // Setting the time on a source that has resumed moves it at once: the next ten frames end at
    // 10, not at 60.
    s->SetTime(0.0f);
    Pull(10);
    EXPECT_EQ(s->TimeSamples(), 10);
}

TEST_F(AudioMixerTest, ClipsAtAnotherRateAreResampled) {
    AudioSource* s = Source();
    s->SetClip(Constant(0.3f, 22050, 22050, 2));
    s->Play();
    // 44100 output frames are one second, which uses up the 22050 clip frames exactly. The
    // position stays at the end instead of going back to 0.
    Pull(44100);
    EXPECT_EQ(s->TimeSamples(), 22050) << "one second of a 22 kHz clip at 44.1 kHz";
    EXPECT_FALSE(s->IsPlaying());
}

// Effects landing on loud music: the sum passes full scale, the limiter keeps every sample under
// its ceiling, and a quiet mix is left as it is.
TEST_F(AudioMixerTest, TheLimiterKeepsLoudMixesFromClipping) {
    AudioSource* music = Source();
    AudioSource* effect = Source();
    music->SetClip(Constant(0.9f, 3 * 44100, 44100, 2));
    effect->SetClip(Constant(0.7f, 2205, 44100, 2));  // 50 ms
    music->Play();
    effect->Play();
    // Both clips play through the whole block, so the plain sum would be 0.9 + 0.7 = 1.6 in every
    // sample.
    std::vector<float> loud = Pull(2205);
    float peak = 0.0f;
    for (float s : loud) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, kLimiterCeiling);
    EXPECT_GT(peak, 0.9f) << "limited, not silenced";
    // After the effect the music alone (0.9) fits again: the gain comes back to 1.
    Pull(88200);
    // The music has used 2205 + 88200 frames of its 132300 by now, so it is still playing and this
    // block shows its level alone.
    std::vector<float> after = Pull(100);
    EXPECT_NEAR(after[0], 0.9f, 1e-3f);
    EXPECT_NEAR(AudioMixer::Instance().LimiterGain(), 1.0f, 1e-3f);
    music->Stop();
    AudioSource* quiet = Source();
    quiet->SetClip(Constant(0.5f, 4410, 44100, 2));
    quiet->Play();
    // The comparison is strict on purpose: a mix below the ceiling must pass through without any
    // change of gain.
    for (float s : Pull(1000)) EXPECT_FLOAT_EQ(s, 0.5f);
}
