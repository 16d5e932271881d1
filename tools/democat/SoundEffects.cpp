/*
 * Renders short interface sounds from code, chosen by name. Each effect allocates a stereo buffer,
 * mixes pitched blips and filtered noise bursts into it and then scales the result to a chosen
 * peak. Because the scaling comes last, the gains inside an effect only set the balance between
 * its layers. An unknown name gives a default-constructed buffer.
 */
#include "democat/SoundEffects.h"

#include <algorithm>

namespace dravo::democat {

namespace {

// A small voice for effects: a wave at a pitch that may glide, with an exponential decay.
struct Blip {
    // Effects fill these fields by position, so a new field belongs at the end or every call
    // changes meaning. With fmIndex above 0 the wave is ignored and a sine is modulated instead.
    double start = 0.0;        // s
    double length = 0.2;       // s
    double fromMidi = 72.0, toMidi = 72.0;
    Wave wave = Wave::Sine;
    float gain = 0.5f;
    float decay = 0.1f;        // s
    float attack = 0.002f;
    float fmRatio = 0.f, fmIndex = 0.f;
    float pan = 0.f;
};

// Mixes by adding, so blips may overlap, and stops at the end of the buffer. The decay must be
// above 0, since it is a divisor.
void Add(Stereo& out, const Blip& b) {
    size_t s0 = size_t(b.start * kSampleRate);
    size_t len = size_t(b.length * kSampleRate);
    Oscillator osc;
    double modPhase = 0.0;
    float l, r;
    PanGains(b.pan, l, r);
    for (size_t i = 0; i < len && s0 + i < out.Frames(); ++i) {
        float t = float(i) / kSampleRate;
        float u = float(i) / float(len);
        // The glide ends after two thirds of the length: 84 to 96 over 0.25 s arrives at about
        // 0.17 s.
        double midi = b.fromMidi + (b.toMidi - b.fromMidi) * std::min(1.f, u * 1.5f);
        double inc = MidiToHz(midi) / kSampleRate;
        float v;
        if (b.fmIndex > 0.f) {
            // The modulation fades faster than the loudness, so a note starts bright and ends
            // close to a pure sine.
            float mod = float(std::sin(2.0 * kPi * modPhase)) * b.fmIndex * std::exp(-t / (b.decay * 0.7f));
            // Phases are accumulated, which keeps a gliding pitch free of jumps; removing the
            // whole cycles keeps them small and precise.
            modPhase += inc * b.fmRatio; modPhase -= std::floor(modPhase);
            v = float(std::sin(2.0 * kPi * osc.phase + mod));
            osc.phase += inc; osc.phase -= std::floor(osc.phase);
        } else {
            v = osc.Next(b.wave, inc);
        }
        float env = std::min(1.f, t / b.attack) * std::exp(-t / b.decay);
        // The exponential never reaches zero, so the last 5% is faded out linearly to avoid a
        // click.
        float tailFade = std::min(1.f, (1.f - u) * 20.f);
        v *= env * tailFade * b.gain;
        out.left[s0 + i] += v * l; out.right[s0 + i] += v * r;
    }
}

// Filtered noise burst (whooshes, ticks).
void AddNoise(Stereo& out, double start, double length, float fromHz, float toHz, float gain, float decay, uint64_t seed) {
    Rng rng(seed);
    Svf f;
    size_t s0 = size_t(start * kSampleRate);
    size_t len = size_t(length * kSampleRate);
    for (size_t i = 0; i < len && s0 + i < out.Frames(); ++i) {
        float u = float(i) / float(len);
        // The filter is retuned every 16 samples to save work. Index 0 passes the test, so it is
        // set before the first sample goes through.
        if ((i & 15) == 0) f.Set(fromHz + (toHz - fromHz) * u, 0.5f);
        f.Process(rng.Bipolar());
        float t = float(i) / kSampleRate;
        // The 10 ms attack is fixed, so a very short decay never reaches full gain: with 0.004 s
        // the envelope peaks near 0.15.
        float env = std::min(1.f, t / 0.01f) * std::exp(-t / decay) * std::min(1.f, (1.f - u) * 10.f);
        float v = f.band * env * gain;
        out.left[s0 + i] += v; out.right[s0 + i] += v;
    }
}

void Finish(Stereo& s, float peak) {
    float p = Peak(s);
    // A silent buffer is left alone, as the division below would have a zero divisor.
    if (p <= 0.f) return;
    float g = peak / p;
    for (size_t i = 0; i < s.Frames(); ++i) { s.left[i] *= g; s.right[i] *= g; }
}

Stereo Make(double seconds) { return Stereo(size_t(seconds * kSampleRate)); }

}  // namespace

const std::vector<std::string>& EffectNames() {
    // These strings must match the comparisons in SynthesizeEffect letter for letter, capitals
    // included; a new effect needs an entry in both places.
    static const std::vector<std::string> names = {
        "sound1", "sound2", "sound3", "sound4", "sound5", "sound6", "sound7", "sound8", "sound9",
        "send_messnger", "Receive_messenger"};
    return names;
}

Stereo SynthesizeEffect(const std::string& name) {
    if (name == "sound1") {              // button click: a soft, short wooden tap
        Stereo s = Make(0.12);
        Add(s, {0.0, 0.1, 86, 81, Wave::Sine, 0.8f, 0.025f, 0.001f, 2.f, 1.2f});
        AddNoise(s, 0.0, 0.02, 3000, 2000, 0.3f, 0.004f, 11);
        Finish(s, 0.6f);
        return s;
    }
    if (name == "sound2") {              // diamond: two bright chimes upwards
        Stereo s = Make(0.45);
        // With a ratio of 3.5 the sidebands miss the whole multiples of the pitch, which gives a
        // bell-like tone.
        Add(s, {0.0, 0.3, 88, 88, Wave::Sine, 0.7f, 0.12f, 0.002f, 3.5f, 1.5f, -0.2f});
        Add(s, {0.06, 0.38, 95, 95, Wave::Sine, 0.7f, 0.16f, 0.002f, 3.5f, 1.5f, 0.2f});
        Finish(s, 0.7f);
        return s;
    }
    if (name == "sound3") {              // fail: a falling, darkening sigh
        Stereo s = Make(1.0);
        Add(s, {0.0, 0.95, 67, 55, Wave::Triangle, 0.7f, 0.45f, 0.01f});
        Add(s, {0.0, 0.95, 63, 51, Wave::Triangle, 0.5f, 0.45f, 0.01f});
        Add(s, {0.25, 0.7, 43, 36, Wave::Sine, 0.6f, 0.3f, 0.01f});
        Finish(s, 0.75f);
        return s;
    }
    if (name == "sound4") {              // settlement: a friendly, modest phrase
        Stereo s = Make(1.3);
        const int notes[] = {72, 76, 74, 79};
        // The notes start 0.14 s apart and move from left to right; the last one rings longer.
        for (int k = 0; k < 4; ++k)
            Add(s, {0.14 * k, k == 3 ? 1.0 : 0.35, double(notes[k]), double(notes[k]), Wave::Sine, 0.6f,
                    k == 3 ? 0.4f : 0.14f, 0.004f, 2.f, 0.8f, (k - 1.5f) * 0.15f});
        Add(s, {0.42, 0.85, 60, 60, Wave::Triangle, 0.35f, 0.4f, 0.01f});
        Finish(s, 0.72f);
        return s;
    }
    if (name == "sound5") {              // three stars: a rising fanfare and sparkle
        Stereo s = Make(1.8);
        const int notes[] = {72, 76, 79, 84, 88};
        for (int k = 0; k < 5; ++k)
            Add(s, {0.1 * k, k == 4 ? 1.3 : 0.4, double(notes[k]), double(notes[k]), Wave::Sine, 0.55f,
                    k == 4 ? 0.6f : 0.18f, 0.004f, 2.f, 1.f, (k - 2) * 0.2f});
        Add(s, {0.4, 1.35, 60, 60, Wave::Triangle, 0.2f, 0.5f, 0.02f});
        Add(s, {0.4, 1.35, 64, 64, Wave::Triangle, 0.17f, 0.5f, 0.02f});
        Add(s, {0.4, 1.35, 67, 67, Wave::Triangle, 0.17f, 0.5f, 0.02f});
        // k % 3 repeats the pitches 96, 99 and 102, while k % 2 switches sides.
        for (int k = 0; k < 6; ++k)
            Add(s, {0.55 + 0.09 * k, 0.3, 96.0 + (k % 3) * 3, 96.0 + (k % 3) * 3, Wave::Sine, 0.2f, 0.08f, 0.002f,
                    3.5f, 1.2f, (k % 2 ? 0.5f : -0.5f)});
        Finish(s, 0.75f);
        return s;
    }
    if (name == "sound6") {              // star: a quick rising sparkle ending on a ding
        Stereo s = Make(0.55);
        AddNoise(s, 0.0, 0.3, 2000, 9000, 0.35f, 0.2f, 61);
        Add(s, {0.0, 0.25, 84, 96, Wave::Sine, 0.35f, 0.12f, 0.005f});
        Add(s, {0.2, 0.35, 100, 100, Wave::Sine, 0.6f, 0.12f, 0.002f, 3.5f, 1.3f});
        Finish(s, 0.7f);
        return s;
    }
    if (name == "sound7") {              // start from the advert button: whoosh and confirm
        Stereo s = Make(0.6);
        AddNoise(s, 0.0, 0.35, 600, 5000, 0.4f, 0.25f, 71);
        Add(s, {0.18, 0.2, 79, 79, Wave::Square, 0.25f, 0.08f, 0.003f});
        Add(s, {0.3, 0.3, 86, 86, Wave::Square, 0.25f, 0.12f, 0.003f});
        Finish(s, 0.65f);
        return s;
    }
    if (name == "sound8") {              // diamonds granted: a cascade of chimes
        Stereo s = Make(1.0);
        const int notes[] = {84, 88, 91, 96, 91, 96, 100};
        // Each chime lasts 0.4 s but a new one starts every 0.07 s, so up to six sound together.
        for (int k = 0; k < 7; ++k)
            Add(s, {0.07 * k, 0.4, double(notes[k]), double(notes[k]), Wave::Sine, 0.45f, 0.13f, 0.002f, 3.5f,
                    1.4f, (k % 2 ? 0.4f : -0.4f)});
        Finish(s, 0.7f);
        return s;
    }
    if (name == "sound9") {              // count-down tick: a woodblock
        Stereo s = Make(0.15);
        Add(s, {0.0, 0.14, 79, 78, Wave::Sine, 0.8f, 0.03f, 0.001f, 1.5f, 2.f});
        AddNoise(s, 0.0, 0.015, 2500, 1500, 0.3f, 0.003f, 91);
        Finish(s, 0.7f);
        return s;
    }
    if (name == "send_messnger") {       // chat message sent: a soft rising bloop
        Stereo s = Make(0.25);
        Add(s, {0.0, 0.22, 72, 84, Wave::Sine, 0.7f, 0.09f, 0.004f});
        Finish(s, 0.6f);
        return s;
    }
    if (name == "Receive_messenger") {   // chat notification: a two-note ding-dong
        Stereo s = Make(0.6);
        Add(s, {0.0, 0.35, 88, 88, Wave::Sine, 0.6f, 0.15f, 0.002f, 2.f, 0.9f, -0.1f});
        Add(s, {0.14, 0.45, 83, 83, Wave::Sine, 0.6f, 0.2f, 0.002f, 2.f, 0.9f, 0.1f});
        Finish(s, 0.65f);
        return s;
    }
    // Reached when no name matched exactly, so callers can get a buffer no effect was written
    // into.
    return Stereo();
}

}  // namespace dravo::democat
