#pragma once
// Sums the playing audio sources into the output device. The device pulls on its own thread
// (SDL) or by game time (headless); sources are changed on the main loop; one lock guards both.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/BufferTrend.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioStream.h"

namespace engine {

// What the mixer needs of a source; owned by AudioSource, read by the mixer under its lock.
// An encoded clip is decoded into the voice's block as it plays.
struct AudioVoice {
    AudioClipPtr clip;
    std::unique_ptr<AudioStream> stream;
    const AudioClip* streamOf = nullptr;
    std::vector<int16_t> block;
    int64_t blockStart = 0;
    int64_t blockFrames = 0;
    double position = 0.0;  // in frames of the clip
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    bool mute = false;
    // Where the last device buffer began in the clip and when it was mixed (MonotonicNs); 0 until
    // a buffer has been mixed since the voice last started, paused or moved.
    double mixStart = 0.0;
    int64_t mixedAtNs = 0;
    int64_t mixFrame = 0;   // the device frame that buffer began at (the mixer's count)
    int64_t movedAtNs = 0;  // when it last started, resumed or moved (MonotonicNs)
};

class IAudioDevice;

// The mix is held under kLimiterCeiling: where effects land on loud music the sum would pass full
// scale, so the gain drops at once to what keeps the loudest sample under the ceiling and comes
// back to 1 over kLimiterReleaseSeconds.
constexpr float kLimiterCeiling = 0.95f;
constexpr float kLimiterReleaseSeconds = 0.1f;

class AudioMixer {
public:
    static AudioMixer& Instance();

    void Add(AudioVoice* voice);
    void Remove(AudioVoice* voice);
    // Fills the device buffer: every playing voice, resampled to the device rate, summed.
    void Mix(float* out, int frames, int channels, int deviceRate);
    // Moves every playing voice on by that many device frames, exactly as Mix would, without making
    // samples: for a device nobody hears (headless), where mixing and decoding would be wasted.
    void Advance(int frames, int deviceRate);
    // Feeds the device from this mixer: mixed samples where it is heard, positions only where not.
    void Connect(IAudioDevice& device);
    std::mutex& Lock() { return m_Mutex; }

    float MasterVolume() const { return m_Master.load(); }
    void SetMasterVolume(float v) { m_Master.store(v); }
    int64_t FramesMixed() const { return m_FramesMixed.load(); }
    // The limiter's gain after the last mixed frame (1 when the mix has had headroom).
    float LimiterGain() const { return m_LimiterGain; }
    // The device's pace from the buffers it has taken, in the mixer's count of frames, and the rate
    // it asked for; read under Lock().
    const BufferTrend& Trend() const { return m_Trend; }
    int DeviceRate() const { return m_DeviceRate; }
    // Device frames played per frame asked for (1 on time), where the line through its recent
    // buffers is believable (within kMaxPaceError of 1; a burst of catching up is not a pace).
    // PaceLocked under Lock().
    static constexpr double kMaxPaceError = 0.1;
    std::optional<double> Pace();
    std::optional<double> PaceLocked() const;

private:
    void Limit(float* out, int frames, int channels, int deviceRate);

    std::mutex m_Mutex;
    std::vector<AudioVoice*> m_Voices;
    std::atomic<float> m_Master{1.0f};
    std::atomic<int64_t> m_FramesMixed{0};
    float m_LimiterGain = 1.0f;  // under m_Mutex
    BufferTrend m_Trend;         // under m_Mutex
    int m_DeviceRate = 0;        // under m_Mutex
};

}  // namespace engine
