#pragma once
// Onset strength of a song, one value about every 12 ms: log-magnitude spectral flux over a mel
// filter bank, computed as the samples arrive (any block size), on a mono mix decimated to about
// 5.5 kHz so the cost does not depend on the file's rate or channel count. The spectra are taken
// on a worker thread while the caller decodes the next block, so a song read once takes little
// longer than its decoding.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace dravo {

class OnsetEnvelope {
public:
    OnsetEnvelope(int sampleRate, int channels);
    ~OnsetEnvelope();
    OnsetEnvelope(const OnsetEnvelope&) = delete;
    OnsetEnvelope& operator=(const OnsetEnvelope&) = delete;

    // Interleaved 16-bit frames, in order.
    void Feed(const int16_t* samples, int64_t frames);

    // Half-wave rectified flux summed over the bands, one value per analysis frame (of all that
    // was fed: waits for the worker).
    const std::vector<float>& Strength() const;
    // Level of each analysis frame in dB below full scale (-120 for digital silence).
    const std::vector<float>& Level() const;
    double FrameRate() const;
    // Seconds from the start of the file at which an onset peaking on frame i began.
    double FrameTime(double i) const;

private:
    void Analyse(const std::vector<float>& mono);  // on the worker (or the caller, without one)
    void AnalyseFrame(const float* x);
    void HandOver() const;  // the mixed samples so far to the worker
    void Work();
    void Finish() const;

    int m_Channels = 0;
    int m_Decimation = 1;
    double m_Rate = 0;  // analysis rate after decimation
    int m_Size = 512;   // FFT length
    int m_Hop = 110;
    double m_PowerToMeanSquare = 0;
    int64_t m_Accumulated = 0;
    int m_AccumulatedCount = 0;
    std::vector<float> m_Pending;  // decimated samples not yet consumed
    size_t m_Position = 0;         // start of the next analysis frame in m_Pending
    struct Fft;
    std::unique_ptr<Fft> m_Fft;
    std::vector<float> m_Window;
    std::vector<int> m_BandFirst;              // first FFT bin of each band
    std::vector<std::vector<float>> m_BandWeights;
    std::vector<float> m_Previous, m_Current;  // log band magnitudes
    bool m_HavePrevious = false;
    std::vector<float> m_Strength;
    std::vector<float> m_Level;

    // The caller's side: the mono mix not yet handed over (reading the results hands it over).
    mutable std::vector<float> m_Mixed;
    // Between the two: blocks of mono samples in order, at most a few seconds of them.
    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    mutable std::deque<std::vector<float>> m_Queue;
    mutable std::vector<std::vector<float>> m_Spare;  // analysed blocks, their memory reused
    std::thread m_Worker;  // runs from construction while there is anything to analyse
    bool m_Busy = false;
    bool m_Stop = false;
};

}  // namespace dravo
