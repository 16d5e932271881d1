#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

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
    m_FramesMixed += frames;
    for (AudioVoice* v : m_Voices) {
        if (!v->playing || v->paused || !v->clip || v->clip->Frames() == 0) continue;
        const AudioClip& c = *v->clip;
        const int64_t total = c.Frames();
        const double step = static_cast<double>(c.SampleRate()) / deviceRate;
        const float gain = v->mute ? 0.0f : v->volume * m_Master;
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
            for (int ch = 0; ch < channels; ++ch) {
                int src = c.Channels() == 1 ? 0 : std::min(ch, c.Channels() - 1);
                float a = c.Sample(static_cast<size_t>(i0 * c.Channels() + src));
                float b = c.Sample(static_cast<size_t>(i1 * c.Channels() + src));
                out[static_cast<size_t>(f) * channels + ch] += gain * (a + (b - a) * frac);
            }
            pos += step;
        }
        v->position = pos;
        if (!v->loop && pos >= static_cast<double>(total)) {
            v->playing = false;
            v->position = static_cast<double>(total);
        }
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
