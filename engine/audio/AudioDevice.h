#pragma once
// The output device. The mixer fills interleaved float frames through the mix callback;
// the SDL device pulls them on its own thread, the headless device pulls exactly as many
// frames as game time has advanced, so sample positions stay exact.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "engine/time/Time.h"

namespace engine {

class IAudioDevice {
public:
    using MixCallback = std::function<void(float* interleaved, int frames, int channels)>;
    virtual ~IAudioDevice() = default;
    virtual bool Open(int sampleRate, int channels) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    virtual const char* DriverName() const = 0;
    // Headless devices consume by game time; a real device ignores this.
    virtual void Advance(Ticks /*ticks*/) {}
    virtual int64_t FramesConsumed() const = 0;
    // A device that plays in real time on its own clock, so that the samples it has played tell
    // where the listener is in a song. Headless and dummy devices do not.
    virtual bool HasClock() const { return false; }
    // Frames the device asks for at once (0 where it does not pull on its own).
    virtual int BufferFrames() const { return 0; }
    // How long after a buffer is mixed its first sample is heard.
    virtual double OutputLatencySeconds() const { return 0.0; }
    // What that figure is made of, for the start-up log.
    virtual std::string LatencySource() const { return "none"; }

    void SetMixCallback(MixCallback cb) {
        std::lock_guard<std::mutex> lock(m_MixMutex);
        m_Mix = std::move(cb);
    }
    // What a device nobody hears calls instead of mixing: the sources only move on.
    using AdvanceCallback = std::function<void(int frames)>;
    void SetAdvanceCallback(AdvanceCallback cb) {
        std::lock_guard<std::mutex> lock(m_MixMutex);
        m_Advance = std::move(cb);
    }

protected:
    void Mix(float* out, int frames, int channels) {
        std::lock_guard<std::mutex> lock(m_MixMutex);
        if (m_Mix)
            m_Mix(out, frames, channels);
        else
            for (int i = 0; i < frames * channels; ++i) out[i] = 0.0f;
    }

    // Moves the sources on without samples where an advance callback is set; false otherwise.
    bool AdvanceOnly(int frames) {
        std::lock_guard<std::mutex> lock(m_MixMutex);
        if (!m_Advance) return false;
        m_Advance(frames);
        return true;
    }

private:
    std::mutex m_MixMutex;
    MixCallback m_Mix;
    AdvanceCallback m_Advance;
};

}  // namespace engine
