/*
 * Compares clips that keep their encoded file and decode while playing with clips decoded in full
 * beforehand. Each test writes its own sound files with libsndfile into a temporary folder, loads
 * them in one or both forms, and expects identical samples, frame counts and blocks. The mixer
 * serves as the common reader, so playing from the start and from a later position are covered.
 * Damaged, empty and absent files must give null together with a reason.
 */
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "TestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/GameObject.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

class AudioStreamTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("dravo_stream_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        WorldTest::TearDown();
        fs::remove_all(dir);
    }
    // A stereo tone, written in the given format; returns its path.
    fs::path Write(const std::string& name, int format, int frames, int rate = 22050) {
        fs::path p = dir / name;
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 2;
        info.format = format;
        SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
        // A fatal ASSERT cannot be used in a function that returns a value. With a null handle,
        // sf_strerror describes the last failed open.
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        std::vector<float> s(static_cast<size_t>(frames) * 2);
        for (int i = 0; i < frames; ++i) {
            // The channels differ in both pitch and level, so swapped channels or a shift by one
            // sample would show up in the comparisons.
            s[i * 2] = 0.5f * std::sin(i * 0.05f);
            s[i * 2 + 1] = 0.25f * std::sin(i * 0.031f);
        }
        // This call counts frames, not single samples, so the two channels are not multiplied in
        // here.
        sf_writef_float(f, s.data(), frames);
        sf_close(f);
        return p;
    }
    // Plays a clip through a source of its own and returns the stereo output. Mixing at the clip's
    // own rate leaves resampling out of the comparison.
    static std::vector<float> Mix(AudioClipPtr clip, int frames, float startAt = 0.0f) {
        AudioSource* src = GameObject::Create("s")->AddComponent<AudioSource>();
        src->SetClip(clip);
        src->Play();
        if (startAt > 0) src->SetTime(startAt);
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        AudioMixer::Instance().Mix(out.data(), frames, 2, clip->SampleRate());
        // The source is destroyed at once, without waiting for a frame. Otherwise it would still
        // be playing and be summed into the next call's output.
        GameObject::DestroyImmediate(src->GetGameObject());
        return out;
    }
    fs::path dir;
};

}  // namespace

TEST_F(AudioStreamTest, AnEncodedClipPlaysTheSameSamplesAsADecodedOne) {
    fs::path wav = Write("tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 30000);
    auto decoded = DecodeAudioFile(wav, "tone");
    auto encoded = LoadEncodedAudioFile(wav, "tone");
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(encoded, nullptr);
    EXPECT_TRUE(encoded->Streamed());
    EXPECT_TRUE(encoded->Samples().empty()) << "no PCM copy is held";
    EXPECT_EQ(encoded->Frames(), decoded->Frames());
    EXPECT_EQ(encoded->SampleRate(), 22050);
    // Across several decode blocks, and from a position reached by seeking.
    EXPECT_EQ(Mix(encoded, 12000), Mix(decoded, 12000));
    // Half a second at 22050 Hz is frame 11025, and 6000 frames from there still lie within the
    // 30000 of the file.
    EXPECT_EQ(Mix(encoded, 6000, 0.5f), Mix(decoded, 6000, 0.5f));
}

TEST_F(AudioStreamTest, BlocksCoverTheWholeClipInOrderInEitherForm) {
    fs::path ogg = Write("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 50000);
    auto encoded = LoadEncodedAudioFile(ogg, "tone");
    ASSERT_NE(encoded, nullptr);
    auto decoded = DecodeAudioFile(ogg, "tone");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(encoded->Frames(), decoded->Frames()) << "counted, not estimated";
    std::vector<int16_t> a, b;
    std::vector<int64_t> sizes;
    // The callback receives interleaved samples and a count of frames, hence n * 2 values for each
    // block.
    encoded->ForEachBlock(22050, [&](const int16_t* s, int64_t n) {
        a.insert(a.end(), s, s + n * 2);
        sizes.push_back(n);
    });
    decoded->ForEachBlock(22050, [&](const int16_t* s, int64_t n) { b.insert(b.end(), s, s + n * 2); });
    EXPECT_EQ(a, b);
    // 50000 frames in blocks of 22050 leave 50000 - 44100 = 5900 for the last one, which is
    // delivered short and not padded.
    EXPECT_EQ(sizes, (std::vector<int64_t>{22050, 22050, 5900}));
    std::vector<float> some(4);
    // Position and count are in single samples here, not frames: sample 2000 is the left channel
    // of frame 1000, and four samples are two frames.
    ASSERT_EQ(encoded->ReadSamples(2000, 4, some.data()), 4u);
    EXPECT_FLOAT_EQ(some[0], decoded->Sample(2000));
}

TEST_F(AudioStreamTest, UnreadableFilesAreRefusedWithAReason) {
    // Opening and closing the stream leaves a file of zero bytes, a different case from
    // missing.ogg, which is not created.
    std::ofstream(dir / "empty.ogg").close();
    std::ofstream(dir / "junk.mp3") << std::string(5000, 'x');
    fs::path wav = Write("cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1000);
    // A plain WAV header takes 44 bytes, so 30 bytes end inside it and no sample data is left.
    fs::resize_file(wav, 30);  // header cut short
    for (const char* name : {"empty.ogg", "junk.mp3", "cut.wav", "missing.ogg"}) {
        // A fresh string for each file, so a reason left over from the one before cannot satisfy
        // the check.
        std::string why;
        EXPECT_EQ(LoadEncodedAudioFile(dir / name, "x", &why), nullptr) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
}
