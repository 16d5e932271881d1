#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/OutputLatency.h"

namespace engine {

AudioSource::AudioSource() { AudioMixer::Instance().Add(&m_Voice); }
AudioSource::~AudioSource() { AudioMixer::Instance().Remove(&m_Voice); }

#define DRAVO_AUDIO_LOCK std::lock_guard<std::mutex> lock(AudioMixer::Instance().Lock())

AudioClipPtr AudioSource::Clip() const {
    DRAVO_AUDIO_LOCK;
    return m_Voice.clip;
}
void AudioSource::SetClip(AudioClipPtr clip) {
    // An encoded clip's decoder is opened here, on the main loop, not on the audio thread.
    std::unique_ptr<AudioStream> stream = clip && clip->Streamed() ? clip->OpenStream() : nullptr;
    DRAVO_AUDIO_LOCK;
    m_Voice.clip = std::move(clip);
    m_Voice.stream = std::move(stream);
    m_Voice.streamOf = m_Voice.clip.get();
    m_Voice.blockFrames = 0;
    m_Voice.playing = false;
    m_Voice.paused = false;
    m_Voice.position = 0.0;
}
float AudioSource::Volume() const {
    DRAVO_AUDIO_LOCK;
    return m_Voice.volume;
}
void AudioSource::SetVolume(float v) {
    DRAVO_AUDIO_LOCK;
    m_Voice.volume = std::clamp(v, 0.0f, 1.0f);
}
bool AudioSource::Loop() const {
    DRAVO_AUDIO_LOCK;
    return m_Voice.loop;
}
void AudioSource::SetLoop(bool loop) {
    DRAVO_AUDIO_LOCK;
    m_Voice.loop = loop;
}
bool AudioSource::Mute() const {
    DRAVO_AUDIO_LOCK;
    return m_Voice.mute;
}
void AudioSource::SetMute(bool mute) {
    DRAVO_AUDIO_LOCK;
    m_Voice.mute = mute;
}
void AudioSource::Play() {
    DRAVO_AUDIO_LOCK;
    m_Voice.mixedAtNs = 0;
    m_Voice.movedAtNs = MonotonicNs();
    m_Voice.position = 0.0;
    m_Voice.playing = m_Voice.clip != nullptr;
    m_Voice.paused = false;
}
void AudioSource::Pause() {
    DRAVO_AUDIO_LOCK;
    m_Voice.mixedAtNs = 0;
    if (m_Voice.playing) m_Voice.paused = true;
}
void AudioSource::UnPause() {
    DRAVO_AUDIO_LOCK;
    m_Voice.mixedAtNs = 0;
    m_Voice.movedAtNs = MonotonicNs();
    m_Voice.paused = false;
}
void AudioSource::Stop() {
    DRAVO_AUDIO_LOCK;
    m_Voice.mixedAtNs = 0;
    m_Voice.playing = false;
    m_Voice.paused = false;
    m_Voice.position = 0.0;
}
bool AudioSource::IsPlaying() const {
    DRAVO_AUDIO_LOCK;
    return m_Voice.playing && !m_Voice.paused;
}
float AudioSource::Time() const {
    DRAVO_AUDIO_LOCK;
    if (!m_Voice.clip || m_Voice.clip->SampleRate() <= 0) return 0.0f;
    return static_cast<float>(m_Voice.position / m_Voice.clip->SampleRate());
}
void AudioSource::SetTime(float seconds) {
    DRAVO_AUDIO_LOCK;
    if (!m_Voice.clip) return;
    m_Voice.mixedAtNs = 0;
    m_Voice.movedAtNs = MonotonicNs();
    double frames = static_cast<double>(std::max(0.0f, seconds)) * m_Voice.clip->SampleRate();
    m_Voice.position = std::min(frames, static_cast<double>(m_Voice.clip->Frames()));
}
int64_t AudioSource::TimeSamples() const {
    DRAVO_AUDIO_LOCK;
    return static_cast<int64_t>(m_Voice.position);
}

std::optional<double> AudioSource::PlayedTime(double latencySeconds, int64_t nowNs) const {
    DRAVO_AUDIO_LOCK;
    if (!m_Voice.playing || m_Voice.paused || !m_Voice.clip || m_Voice.mixedAtNs == 0) return std::nullopt;
    const double rate = m_Voice.clip->SampleRate();
    if (rate <= 0.0) return std::nullopt;
    const double since = static_cast<double>(nowNs - m_Voice.mixedAtNs) * 1e-9;
    if (since > kStaleSeconds) return std::nullopt;
    // How far the device is past the start of the last buffer: by its steady pace where the mixer
    // knows it, else by the time since that buffer was handed over.
    const AudioMixer& mixer = AudioMixer::Instance();
    const double mixedEnd = m_Voice.position / rate;
    double past = since, heardUpTo = mixedEnd;
    if (mixer.PaceLocked()) {
        past = (*mixer.Trend().FrameAt(nowNs) - static_cast<double>(m_Voice.mixFrame)) / mixer.DeviceRate();
        // A device keeps its pace while the next buffer is a little late (it plays what it holds);
        // one buffer late, it has run dry.
        heardUpTo = mixedEnd + (m_Voice.position - m_Voice.mixStart) / rate;
    }
    // Nothing past that can be heard: a device that falls behind holds the song there.
    const double heard = std::min(m_Voice.mixStart / rate + past, heardUpTo) - latencySeconds;
    return std::max(0.0, heard);
}

bool AudioSource::AwaitingFirstBuffer(int64_t nowNs) const {
    DRAVO_AUDIO_LOCK;
    if (!m_Voice.playing || m_Voice.paused || !m_Voice.clip || m_Voice.mixedAtNs != 0) return false;
    return static_cast<double>(nowNs - m_Voice.movedAtNs) * 1e-9 <= kStaleSeconds;
}

// A disabled source falls silent, as the engine's sources do.
void AudioSource::OnDisable() { Stop(); }

#undef DRAVO_AUDIO_LOCK

}  // namespace engine
