#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/OutputLatency.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int64_t kStreamBlock = 4096;

// One sample of a voice's clip: from the decoded samples, or from the block decoded around it.
float VoiceSample(AudioVoice& v, int64_t frame, int channel) {
    const AudioClip& c = *v.clip;
    if (!c.Streamed()) return c.Sample(static_cast<size_t>(frame * c.Channels() + channel));
    if (v.streamOf != &c) {
        v.stream = c.OpenStream();
        v.streamOf = &c;
        v.blockFrames = 0;
    }
    if (frame < v.blockStart || frame >= v.blockStart + v.blockFrames) {
        if (!v.stream) return 0.0f;
        if (v.stream->Position() != frame) v.stream->Seek(frame);
        v.block.resize(static_cast<size_t>(kStreamBlock * c.Channels()));
        v.blockStart = frame;
        v.blockFrames = v.stream->Read(v.block.data(), kStreamBlock);
        if (v.blockFrames <= 0) return 0.0f;
    }
    return static_cast<float>(v.block[static_cast<size_t>((frame - v.blockStart) * c.Channels() + channel)]) *
           (1.0f / 32768.0f);
}

}  // namespace

AudioMixer& AudioMixer::Instance() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::Add(AudioVoice* voice) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (std::find(m_Voices.begin(), m_Voices.end(), voice) == m_Voices.end()) m_Voices.push_back(voice);
}

void AudioMixer::Remove(AudioVoice* voice) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Voices.erase(std::remove(m_Voices.begin(), m_Voices.end(), voice), m_Voices.end());
}

void AudioMixer::Mix(float* out, int frames, int channels, int deviceRate) {
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    std::lock_guard<std::mutex> lock(m_Mutex);
    const int64_t first = m_FramesMixed.load();
    m_FramesMixed += frames;
    for (AudioVoice* v : m_Voices) {
        if (!v->playing || v->paused || !v->clip || v->clip->Frames() == 0) {
            v->mixedAtNs = 0;
            continue;
        }
        v->mixStart = v->position;
        v->mixFrame = first;
        v->mixedAtNs = -1;  // stamped below, once the buffer is whole
        const AudioClip& c = *v->clip;
        const int64_t total = c.Frames();
        const double step = static_cast<double>(c.SampleRate()) / deviceRate;
        const float gain = v->mute ? 0.0f : v->volume * m_Master.load();
        double pos = v->position;
        for (int f = 0; f < frames; ++f) {
            if (pos >= total) {
                if (!v->loop) {
                    v->playing = false;
                    break;
                }
                pos = std::fmod(pos, static_cast<double>(total));
            }
            // Linear interpolation between neighbouring frames for rate conversion.
            int64_t i0 = static_cast<int64_t>(pos);
            int64_t i1 = i0 + 1 < total ? i0 + 1 : (v->loop ? 0 : i0);
            float frac = static_cast<float>(pos - static_cast<double>(i0));
            // Every channel of frame i0 before any of i1, so a decoded block is crossed once.
            float a[8], b[8];
            const int used = std::min(channels, 8);
            for (int ch = 0; ch < used; ++ch) a[ch] = VoiceSample(*v, i0, c.Channels() == 1 ? 0 : std::min(ch, c.Channels() - 1));
            for (int ch = 0; ch < used; ++ch) b[ch] = VoiceSample(*v, i1, c.Channels() == 1 ? 0 : std::min(ch, c.Channels() - 1));
            for (int ch = 0; ch < used; ++ch)
                out[static_cast<size_t>(f) * channels + ch] += gain * (a[ch] + (b[ch] - a[ch]) * frac);
            pos += step;
        }
        v->position = pos;
        if (!v->loop && pos >= static_cast<double>(total)) {
            v->playing = false;
            v->position = static_cast<double>(total);
        }
    }
    Limit(out, frames, channels, deviceRate);
    // The device has the buffer when the mix returns: that is when its first sample starts on its
    // way, not when mixing began (decoding a block can take a while).
    const int64_t done = MonotonicNs();
    for (AudioVoice* v : m_Voices)
        if (v->mixedAtNs == -1) v->mixedAtNs = done;
    if (deviceRate != m_DeviceRate) m_Trend.Clear();
    m_DeviceRate = deviceRate;
    m_Trend.Add(done, first, frames);
}

std::optional<double> AudioMixer::Pace() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return PaceLocked();
}

std::optional<double> AudioMixer::PaceLocked() const {
    const std::optional<double> fps = m_Trend.FramesPerSecond();
    if (!fps || m_DeviceRate <= 0) return std::nullopt;
    const double pace = *fps / m_DeviceRate;
    if (std::fabs(pace - 1.0) > kMaxPaceError) return std::nullopt;
    return pace;
}

void AudioMixer::Limit(float* out, int frames, int channels, int deviceRate) {
    // Per frame: the gain never lets the frame's peak past the ceiling (no look-ahead, so the drop
    // is immediate), and its cut decays exponentially once the mix is quieter again (kept as the
    // cut, 1 - gain, so the decay reaches nothing instead of stalling a float just below 1).
    const float keep = std::exp(-1.0f / (kLimiterReleaseSeconds * static_cast<float>(std::max(deviceRate, 1))));
    float cut = 1.0f - m_LimiterGain;
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<size_t>(f) * channels;
        float peak = 0.0f;
        for (int ch = 0; ch < channels; ++ch) peak = std::max(peak, std::fabs(frame[ch]));
        cut = cut * keep < 1e-6f ? 0.0f : cut * keep;
        if (peak * (1.0f - cut) > kLimiterCeiling) cut = 1.0f - kLimiterCeiling / peak;
        const float gain = 1.0f - cut;
        for (int ch = 0; ch < channels; ++ch) frame[ch] = std::clamp(frame[ch] * gain, -kLimiterCeiling, kLimiterCeiling);
    }
    m_LimiterGain = 1.0f - cut;
}

void AudioMixer::Advance(int frames, int deviceRate) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_FramesMixed += frames;
    for (AudioVoice* v : m_Voices) {
        if (!v->playing || v->paused || !v->clip || v->clip->Frames() == 0) continue;
        const double total = static_cast<double>(v->clip->Frames());
        const double step = static_cast<double>(v->clip->SampleRate()) / deviceRate;
        double pos = v->position + step * frames;
        if (pos >= total) {
            if (v->loop) {
                pos = std::fmod(pos, total);
            } else {
                v->playing = false;
                pos = total;
            }
        }
        v->position = pos;
    }
}

void AudioMixer::Connect(IAudioDevice& device) {
    const int rate = device.SampleRate();
    device.SetMixCallback([this, rate](float* out, int frames, int channels) { Mix(out, frames, channels, rate); });
    device.SetAdvanceCallback([this, rate](int frames) { Advance(frames, rate); });
}

}  // namespace engine
