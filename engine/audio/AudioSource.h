#pragma once
// A component that plays one clip at a time through the mixer.
#include <optional>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClipPtr Clip() const;
    void SetClip(AudioClipPtr clip);  // stops the source
    float Volume() const;
    void SetVolume(float v);
    bool Loop() const;
    void SetLoop(bool loop);
    bool Mute() const;
    void SetMute(bool mute);

    void Play();     // from the start
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const;  // playing and not paused
    // Playback position in seconds of the clip; setting it moves the position.
    float Time() const;
    void SetTime(float seconds);
    int64_t TimeSamples() const;
    // Where the listener is in the clip at nowNs, in seconds: the start of the last mixed buffer
    // plus how far the device has played since (by the mixer's line through its recent buffers, or
    // the time since the last one was handed over), at most its end, less the output latency (never
    // below 0). Nothing while the source is not sounding, before its first buffer since it started
    // or moved, or when the device has not asked for samples for longer than kStaleSeconds (it
    // stopped).
    static constexpr double kStaleSeconds = 0.5;
    std::optional<double> PlayedTime(double latencySeconds, int64_t nowNs) const;
    // Started, resumed or moved, and the device has not yet asked for its first buffer since
    // (for at most kStaleSeconds).
    bool AwaitingFirstBuffer(int64_t nowNs) const;

    void OnDisable() override;

private:
    AudioVoice m_Voice;
};

}  // namespace engine
