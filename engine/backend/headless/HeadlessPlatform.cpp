// No window, no sound card: a fixed frame length, as fast as the machine goes,
// the same result on every run.
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/media/MediaFetcher.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

class HeadlessAudioDevice : public IAudioDevice {
public:
    bool Open(int sampleRate, int channels) override {
        m_Rate = sampleRate;
        m_Channels = channels;
        m_Open = true;
        return true;
    }
    void Close() override { m_Open = false; }
    bool IsOpen() const override { return m_Open; }
    int SampleRate() const override { return m_Rate; }
    int Channels() const override { return m_Channels; }
    const char* DriverName() const override { return "headless"; }
    int64_t FramesConsumed() const override { return m_Consumed; }

    void Advance(Ticks ticks) override {
        if (!m_Open || ticks <= 0) return;
        // Whole sample frames for the elapsed time; the remainder carries over exactly.
        m_Remainder += ticks * m_Rate;
        int64_t frames = m_Remainder / kTicksPerSecond;
        m_Remainder -= frames * kTicksPerSecond;
        // Nobody hears a headless run: the sources move on without samples being made.
        if (frames > 0 && AdvanceOnly(static_cast<int>(frames))) {
            m_Consumed += frames;
            return;
        }
        while (frames > 0) {
            int chunk = static_cast<int>(std::min<int64_t>(frames, kChunk));
            m_Buffer.resize(static_cast<size_t>(chunk * m_Channels));
            Mix(m_Buffer.data(), chunk, m_Channels);
            m_Consumed += chunk;
            frames -= chunk;
        }
    }

private:
    static constexpr int kChunk = 4096;
    int m_Rate = 44100;
    int m_Channels = 2;
    bool m_Open = false;
    int64_t m_Consumed = 0;
    int64_t m_Remainder = 0;
    std::vector<float> m_Buffer;
};

class HeadlessPlatform : public IPlatform {
public:
    bool Init(const PlatformOptions& options) override {
        m_Options = options;
        m_Fps = options.fps == 30 ? 30 : 60;
        // Frames here do not follow the clock: loads must land on fixed frames to repeat bit for bit.
        MediaFetcher::Instance().SetDeliverNextFrame(true);
        return true;
    }
    void Shutdown() override {
        m_Audio.Close();
        MediaFetcher::Instance().SetDeliverNextFrame(false);
    }
    const char* Name() const override { return "headless"; }
    bool PollEvents() override { return true; }
    Ticks NextFrameTicks() override {
        Ticks t = kTicksPerSecond / m_Fps;
        m_Audio.Advance(t);
        return t;
    }
    void Present() override {
        m_Renderer.BeginFrame(m_Options.width, m_Options.height, Color{});
        m_Renderer.EndFrame();
    }
    int ScreenWidth() const override { return m_Options.width; }
    int ScreenHeight() const override { return m_Options.height; }
    // Headless keeps the frame length chosen on the command line, so runs stay repeatable.
    void SetTargetFrameRate(int fps) override { m_Target = fps; }
    int TargetFrameRate() const override { return m_Target; }
    IRenderer& Renderer() override { return m_Renderer; }
    IAudioDevice& Audio() override { return m_Audio; }
    bool SaveScreenshot(const std::string& path) override {
        Log::Warning("headless: no picture to save for " + path);
        return false;
    }
    DeviceInfo Device() const override {
        DeviceInfo d;
        d.model = SystemModel();
        d.brand = SystemBrand();
        d.processor = SystemProcessor();
        d.systemMemoryMB = SystemMemoryMB();
        d.cpuCount = CpuCount();
        return d;
    }

private:
    PlatformOptions m_Options;
    int m_Fps = 60;
    int m_Target = -1;
    NullRenderer m_Renderer;
    HeadlessAudioDevice m_Audio;
};

}  // namespace

std::unique_ptr<IPlatform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace engine
