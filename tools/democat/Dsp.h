#pragma once
// Small signal-processing building blocks shared by the song and effect synthesis.
#include <cmath>
#include <cstdint>
#include <vector>

namespace dravo::democat {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Deterministic generator: every sound is reproducible to the bit from its seed.
class Rng {
public:
    explicit Rng(uint64_t seed) : m_State(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }
    uint64_t Next() {
        m_State ^= m_State >> 12; m_State ^= m_State << 25; m_State ^= m_State >> 27;
        return m_State * 0x2545F4914F6CDD1Dull;
    }
    float Uniform() { return float(Next() >> 40) / float(1ull << 24); }   // [0, 1)
    float Bipolar() { return Uniform() * 2.f - 1.f; }                     // [-1, 1)
private:
    uint64_t m_State;
};

inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Band-limited step correction for saw and square waves (two-sample polyBLEP).
inline float PolyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return float(t + t - t * t - 1.0); }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return float(t * t + t + t + 1.0); }
    return 0.f;
}

// Sine of a phase given in cycles, from a table (linear interpolation; error below 1e-6).
constexpr int kSineTableSize = 4096;
extern const float* const kSineTable;   // kSineTableSize + 1 entries
inline float FastSin(double cycles) {
    double x = (cycles - std::floor(cycles)) * kSineTableSize;
    int i = int(x);
    float f = float(x - i);
    return kSineTable[i] + (kSineTable[i + 1] - kSineTable[i]) * f;
}

// Soft saturation, a rational fit of tanh that reaches exactly +-1 at +-3.
inline float SoftClip(float x) {
    if (x <= -3.f) return -1.f;
    if (x >= 3.f) return 1.f;
    float x2 = x * x;
    return x * (27.f + x2) / (27.f + 9.f * x2);
}

// Per-sample multiplier of an exponential decay with time constant `seconds`.
inline float DecayMul(float seconds) { return std::exp(-1.f / (std::fmax(seconds, 1e-5f) * kSampleRate)); }

enum class Wave { Sine, Saw, Square, Pulse25, Triangle };

// One oscillator; phase in [0, 1).
struct Oscillator {
    double phase = 0.0;
    float Next(Wave wave, double inc) {
        float v = 0.f;
        switch (wave) {
        case Wave::Sine: v = FastSin(phase); break;
        case Wave::Saw: v = float(2.0 * phase - 1.0) - PolyBlep(phase, inc); break;
        case Wave::Square:
        case Wave::Pulse25: {
            double width = wave == Wave::Square ? 0.5 : 0.25;
            v = phase < width ? 1.f : -1.f;
            v += PolyBlep(phase, inc);
            double t2 = phase - width; if (t2 < 0) t2 += 1.0;
            v -= PolyBlep(t2, inc);
            if (wave == Wave::Pulse25) v += 0.5f;   // keep the narrow pulse centred
            break;
        }
        case Wave::Triangle: v = float(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase); break;
        }
        phase += inc;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

// Zero-delay-feedback state-variable filter (low, band and high pass at once).
struct Svf {
    float ic1 = 0.f, ic2 = 0.f, g = 0.f, k = 1.f, a1 = 0.f, a2 = 0.f, a3 = 0.f;
    float low = 0.f, band = 0.f, high = 0.f;
    void Set(float cutoffHz, float resonance) {
        float fc = std::fmin(std::fmax(cutoffHz, 20.f), 0.45f * kSampleRate);
        g = float(std::tan(kPi * fc / kSampleRate));
        k = 2.f - 1.9f * std::fmin(std::fmax(resonance, 0.f), 1.f);
        a1 = 1.f / (1.f + g * (g + k)); a2 = g * a1; a3 = g * a2;
    }
    void Process(float v0) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.f * v1 - ic1; ic2 = 2.f * v2 - ic2;
        low = v2; band = v1; high = v0 - k * v1 - v2;
    }
};

// Linear-attack, exponential-decay ADSR evaluated at time t for a note held `gate` seconds.
struct Adsr {
    float attack = 0.005f, decay = 0.2f, sustain = 0.7f, release = 0.2f;
    float At(float t, float gate) const {
        auto held = [&](float u) {
            if (u < attack) return u / attack;
            return sustain + (1.f - sustain) * std::exp(-(u - attack) / std::fmax(decay, 1e-4f));
        };
        if (t < gate) return held(t);
        return held(gate) * std::exp(-(t - gate) / std::fmax(release * 0.3f, 1e-4f));
    }
};

// A stereo pair of equally long sample buffers.
struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t frames = 0) : left(frames, 0.f), right(frames, 0.f) {}
    size_t Frames() const { return left.size(); }
};

inline void PanGains(float pan, float& l, float& r) {   // pan -1..1, constant power
    float a = (std::fmin(std::fmax(pan, -1.f), 1.f) + 1.f) * 0.25f * float(kPi);
    l = std::cos(a); r = std::sin(a);
}

// Classic comb/all-pass room (eight combs and four all-passes per side).
class Reverb {
public:
    Reverb(float roomSize, float damping);
    void Process(const Stereo& in, Stereo& out, float wet);
private:
    struct Comb { std::vector<float> buf; size_t pos = 0; float store = 0.f; };
    struct AllPass { std::vector<float> buf; size_t pos = 0; };
    std::vector<Comb> m_Combs[2];
    std::vector<AllPass> m_AllPasses[2];
    float m_Feedback, m_Damp;
};

// Gentle mastering: DC removal, level to a target loudness, look-ahead peak limiting, fades.
struct MasterSettings {
    float targetRms = 0.16f;
    float ceiling = 0.84f;
    float lowpassHz = 0.f;      // 0: none
    float fadeInSec = 0.f;
    float fadeOutSec = 1.5f;
};
void Master(Stereo& mix, const MasterSettings& settings);

// Peak and RMS over both channels.
float Peak(const Stereo& s);
float Rms(const Stereo& s);

}  // namespace dravo::democat
