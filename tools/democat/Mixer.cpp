/*
 * Turns a list of timed notes into finished stereo audio by adding one voice after another into a
 * shared set of buses. The order of stages matters: the kick side-chain curve is filled first
 * because tonal voices read it, and the voices then write the dry mix and the sends. The echo runs
 * on the completed delay send and feeds the reverb send in turn, so the room comes after it,
 * followed by crackle and mastering. Seeds derive from the song id and the event's place in the
 * list, which makes a render repeatable.
 */
#include "democat/Mixer.h"

#include <algorithm>

namespace dravo::democat {

namespace {

// Negative times become frame 0 and the rest round to the nearest frame: 0.011 s is 485.1 frames
// and gives 485.
size_t ToFrame(double sec) { return size_t(std::max(0.0, sec) * kSampleRate + 0.5); }

// 8-bit style noise: a 15-bit shift register clocked at a low rate.
struct ChipNoise {
    // The register must never be zero: the feedback bit would then stay 0 and the noise would
    // freeze at one level.
    uint16_t reg = 0x7FFF;
    double phase = 0.0;
    float value = 1.f;
    float Next(double rateHz) {
        phase += rateHz / kSampleRate;
        while (phase >= 1.0) {
            phase -= 1.0;
            // The XOR of the two lowest bits re-enters at bit 14. From 0x7FFF that bit is 0, so
            // the register becomes 0x3FFF; the output then holds until the next clock.
            uint16_t bit = (reg ^ (reg >> 1)) & 1u;
            reg = uint16_t((reg >> 1) | (bit << 14));
            value = (reg & 1u) ? 1.f : -1.f;
        }
        return value;
    }
};

}  // namespace

// Adds to the buses and never overwrites them, so overlapping notes sum. Oscillators and filters
// are local and start afresh with each note.
void RenderTone(const TonePatch& p, const NoteEvent& note, uint64_t seed, Buses& b) {
    const size_t frames = b.dry.Frames();
    const size_t start = ToFrame(note.time);
    if (start >= frames) return;
    const float gate = float(note.length) * 0.96f;
    // The release falls with a time constant of 0.3 * release, so 1.6 * release spans over five
    // constants and the note is cut at under 0.5% of its level at the gate's end. Notes running
    // past the buffer are truncated.
    const size_t len = std::min(frames - start, ToFrame(gate + p.env.release * 1.6f + 0.01f));
    const double f0 = MidiToHz(note.midi);
    Rng rng(seed);

    // The upper limit matches the fixed arrays below; zero or negative unison still gives one
    // voice.
    const int voices = std::max(1, std::min(p.unison, 8));
    Oscillator osc[8];
    double detune[8];
    float voicePanL[8], voicePanR[8];
    for (int v = 0; v < voices; ++v) {
        osc[v].phase = voices > 1 ? rng.Uniform() : 0.0;
        // Spread runs evenly from -1 to 1: three voices get -1, 0 and 1, so 12 cents of detune
        // puts the outer two 12 cents either side. A lone voice skips the division by zero.
        double spread = voices > 1 ? (double(v) / (voices - 1) - 0.5) * 2.0 : 0.0;
        detune[v] = std::pow(2.0, spread * p.detuneCents / 1200.0);
        PanGains(p.pan + float(spread) * p.stereoSpread, voicePanL[v], voicePanR[v]);
    }
    // Voices with unrelated phases add in power rather than amplitude, hence the square root: four
    // voices are scaled by 0.5.
    const float norm = 1.f / std::sqrt(float(voices));
    double modPhase = 0.0, subPhase = 0.0;
    Svf filterL, filterR;
    // A cutoff of 17640 Hz or more with no filter envelope bypasses the filter.
    const bool useFilter = p.cutoff < 0.4f * kSampleRate || p.filterEnv > 0.f;
    const bool fm = p.wave == Wave::Sine && p.fmIndex > 0.f;
    const float level = p.gain * note.velocity;
    float fmEnv = p.fmIndex;
    const float fmMul = DecayMul(p.fmDecay);

    // Envelope, filter and vibrato move slowly: they are evaluated every few samples.
    constexpr size_t kBlock = 16;
    // These are the envelope values at the two ends of the current block. Each sample interpolates
    // between them, which avoids audible steps every 16 samples.
    float envA = 0.f, envB = p.env.At(0.f, gate);
    double inc = f0 / kSampleRate;
    for (size_t i = 0; i < len; ++i) {
        if (i % kBlock == 0) {
            const float t = float(i) / kSampleRate;
            envA = envB;
            envB = p.env.At(float(i + kBlock) / kSampleRate, gate);
            if (useFilter) {
                float cutoff = p.cutoff + p.filterEnv * std::exp(-t / p.filterDecay) + p.keyTrack * float(f0);
                filterL.Set(cutoff, p.resonance);
                // Both sides share one cutoff, so the coefficients are copied to save a second
                // tan(). The integrator states must stay separate, since each side filters its own
                // signal.
                filterR.g = filterL.g; filterR.k = filterL.k;
                filterR.a1 = filterL.a1; filterR.a2 = filterL.a2; filterR.a3 = filterL.a3;
            }
            double mul = 1.0;
            if (p.vibratoDepth > 0.f) {
                // Vibrato waits 0.15 s, then grows to full depth at 0.45 s; at 0.3 s it is at
                // half. Depth is in semitones.
                float depth = p.vibratoDepth * std::min(1.f, std::max(0.f, (t - 0.15f) / 0.3f));
                mul = std::pow(2.0, depth * FastSin(p.vibratoRate * t) / 12.0);
            }
            inc = f0 * mul / kSampleRate;
        }
        float l = 0.f, r = 0.f;
        if (fm) {
            // The modulation index is in radians, so it is divided by 2 pi before joining a phase
            // counted in cycles. FM uses the first oscillator alone and ignores the unison detune.
            float mod = FastSin(modPhase) * fmEnv;
            fmEnv *= fmMul;
            modPhase += inc * p.fmRatio; if (modPhase >= 1.0) modPhase -= std::floor(modPhase);
            float v = FastSin(osc[0].phase + mod * (1.0 / (2.0 * kPi)));
            osc[0].phase += inc; if (osc[0].phase >= 1.0) osc[0].phase -= 1.0;
            l = v * voicePanL[0]; r = v * voicePanR[0];
        } else {
            for (int v = 0; v < voices; ++v) {
                float s = osc[v].Next(p.wave, inc * detune[v]);
                l += s * voicePanL[v]; r += s * voicePanR[v];
            }
            l *= norm; r *= norm;
        }
        // The sub sine runs an octave below the note, equal in both channels whatever the pan, and
        // joins before the filter so that the cutoff shapes it too.
        if (p.subOsc > 0.f) {
            float s = FastSin(subPhase) * p.subOsc;
            subPhase += inc * 0.5; if (subPhase >= 1.0) subPhase -= 1.0;
            l += s * 0.7f; r += s * 0.7f;
        }
        if (useFilter) { filterL.Process(l); filterR.Process(r); l = filterL.low; r = filterR.low; }
        const size_t at = start + i;
        const float env = envA + (envB - envA) * float(i % kBlock) / float(kBlock);
        // Ducking is looked up by song frame, not note frame. With p.duck at 0.6, a full
        // side-chain value of 1 leaves 0.4 of the level. The sends below are taken after this
        // gain, so they dip as well.
        const float g = level * env * (1.f - p.duck * b.duck[at]);
        l *= g; r *= g;
        b.dry.left[at] += l; b.dry.right[at] += r;
        b.reverb.left[at] += l * p.reverbSend; b.reverb.right[at] += r * p.reverbSend;
        b.delay[at] += (l + r) * 0.5f * p.delaySend;
    }
}

void RenderDrum(DrumVoice voice, const DrumPatch& p, const NoteEvent& note, uint64_t seed, Buses& b) {
    const size_t frames = b.dry.Frames();
    const size_t start = ToFrame(note.time);
    if (start >= frames) return;
    // After five time constants the amplitude is about 0.7%, after six about 0.25%, so the cut is
    // barely audible.
    const float tail = voice == DrumVoice::Kick || voice == DrumVoice::Crash ? 5.f : 6.f;
    const size_t len = std::min(frames - start, ToFrame(p.decay * tail + 0.02f));
    Rng rng(seed);
    ChipNoise chip;
    float panL, panR;
    PanGains(p.pan, panL, panR);
    Svf hp, bp;
    double phase = 0.0;
    static const double kMetalRatios[6] = {1.0, 1.4826, 1.8004, 2.5461, 2.6303, 3.8968};
    double metal[6] = {0, 0, 0, 0, 0, 0}, metalInc[6];
    for (int k = 0; k < 6; ++k)
        metalInc[k] = (voice == DrumVoice::Crash ? 380.0 : 460.0) * p.pitch * kMetalRatios[k] / kSampleRate;
    // p.pitch is a plain factor for hats and crash, but a frequency in Hz for kick and snare,
    // where it is divided by the sample rate further down.
    switch (voice) {
    case DrumVoice::HatClosed: case DrumVoice::HatOpen: hp.Set(7000.f * p.pitch, 0.2f); break;
    case DrumVoice::Crash: hp.Set(4500.f * p.pitch, 0.1f); break;
    case DrumVoice::Snare: hp.Set(1800.f, 0.1f); break;
    case DrumVoice::Clap: bp.Set(1300.f, 0.45f); break;
    case DrumVoice::Rim: bp.Set(1700.f, 0.6f); break;
    default: break;
    }
    // Exponential envelopes run as per-sample multipliers.
    float amp = 1.f, pitchEnv = 1.f, fast = 1.f;
    const float ampMul = DecayMul(p.decay);
    const float pitchMul = DecayMul(voice == DrumVoice::Kick ? 0.028f : 0.015f);
    const float fastMul = DecayMul(voice == DrumVoice::Kick ? 0.0025f : 0.06f);
    const float burstMul = DecayMul(0.004f);
    float bursts[3] = {0.f, 0.f, 0.f};
    float clapTail = 0.f;
    const size_t burstGap = ToFrame(0.011);
    const float level = p.gain * note.velocity;
    for (size_t i = 0; i < len; ++i) {
        const float t = float(i) / kSampleRate;
        float noise = p.chip ? chip.Next(voice == DrumVoice::HatClosed || voice == DrumVoice::HatOpen ? 22000.0 : 9000.0)
                             : rng.Bipolar();
        float s = 0.f;
        switch (voice) {
        case DrumVoice::Kick: {
            // The sweep starts at 4.2 times the resting pitch: with p.pitch at 50 the kick begins
            // at 210 Hz, is near 109 Hz after 28 ms and settles towards 50 Hz.
            double f = p.pitch * (1.0 + 3.2 * pitchEnv);
            phase += f / kSampleRate; if (phase >= 1.0) phase -= 1.0;
            float body = p.chip ? (phase < 0.5 ? 0.8f : -0.8f) : FastSin(phase);
            float click = noise * fast * 0.35f * p.tone;
            // The click is added after the saturation so that the loud body does not squash it.
            s = SoftClip(1.6f * body * amp) + click;
            break;
        }
        case DrumVoice::Snare: {
            double f = p.pitch * (1.0 + 0.5 * pitchEnv);
            phase += f / kSampleRate; if (phase >= 1.0) phase -= 1.0;
            // The snare body fades on its own fixed 60 ms constant; only the rattle follows
            // p.decay.
            float body = FastSin(phase) * fast;
            hp.Process(noise);
            float rattle = (p.chip ? noise : hp.high) * amp;
            s = body * (1.f - p.tone) + rattle * p.tone * 1.3f;
            break;
        }
        case DrumVoice::Clap: {
            bp.Process(noise);
            for (int k = 0; k < 3; ++k) {
                // Three bursts start at frames 0, 485 and 970, each fading with a 4 ms constant.
                // The longer tail starts with the third and decays at the patch's rate.
                if (i == burstGap * k) bursts[k] = 1.f;
                bursts[k] *= burstMul;
            }
            if (i == 2 * burstGap) clapTail = 0.6f;
            clapTail *= ampMul;
            s = bp.band * (bursts[0] + bursts[1] + bursts[2] + clapTail) * 2.2f;
            break;
        }
        case DrumVoice::HatClosed: case DrumVoice::HatOpen: case DrumVoice::Crash: {
            float m = 0.f;
            if (!p.chip) {
                // Six detuned squares; aliasing is lost in the noise and the high-pass, so no band-limiting.
                for (int k = 0; k < 6; ++k) {
                    metal[k] += metalInc[k];
                    if (metal[k] >= 1.0) metal[k] -= 1.0;
                    m += metal[k] < 0.5 ? 1.f : -1.f;
                }
                m *= 0.16f;
            }
            float src = m * (1.f - p.tone) + noise * p.tone;
            hp.Process(src);
            // A ramp of about 35 frames keeps the onset from clicking.
            float attack = std::min(1.f, t / 0.0008f);
            s = hp.high * amp * attack;
            break;
        }
        case DrumVoice::Rim: {
            phase += 820.0 / kSampleRate; if (phase >= 1.0) phase -= 1.0;
            bp.Process(noise);
            s = (FastSin(phase) * 0.7f + bp.band * 0.6f) * amp;
            break;
        }
        }
        amp *= ampMul; pitchEnv *= pitchMul; fast *= fastMul;
        const size_t at = start + i;
        s *= level;
        b.dry.left[at] += s * panL; b.dry.right[at] += s * panR;
        b.reverb.left[at] += s * panL * p.reverbSend; b.reverb.right[at] += s * panR * p.reverbSend;
    }
}

Stereo RenderSong(const SongSheet& song, const Arrangement& arr) {
    const size_t frames = ToFrame(arr.length);
    Buses buses(frames);

    // Side-chain: each kick ducks the patches that ask for it, with a fast dip and a smooth return.
    for (const NoteEvent& e : arr.events) {
        if (e.part != Part::Kick) continue;
        size_t s0 = ToFrame(e.time);
        // The inner min gives zero frames for a kick beyond the end, where the unsigned
        // subtraction would otherwise wrap.
        size_t n = std::min(frames - std::min(frames, s0), ToFrame(0.4));
        const float mul = DecayMul(0.11f);
        float fall = e.velocity;
        for (size_t i = 0; i < n; ++i) {
            float t = float(i) / kSampleRate;
            float amt = std::min(1.f, t / 0.004f) * fall;
            fall *= mul;
            // Taking the maximum instead of the sum keeps overlapping kicks from pushing the
            // amount past the louder of them.
            buses.duck[s0 + i] = std::max(buses.duck[s0 + i], amt);
        }
    }

    // Song 2 counts up from 2000006 and song 3 from 3000009, so their seeds stay apart for a
    // million events. Inserting an event shifts the seed of each later one, changing its noise or
    // starting phases.
    uint64_t seed = uint64_t(song.id) * 1000003ull;
    for (const NoteEvent& e : arr.events) {
        ++seed;
        switch (e.part) {
        case Part::Kick: RenderDrum(DrumVoice::Kick, song.kit[DrumVoice::Kick], e, seed, buses); break;
        case Part::Snare: RenderDrum(DrumVoice::Snare, song.kit[DrumVoice::Snare], e, seed, buses); break;
        case Part::Clap: RenderDrum(DrumVoice::Clap, song.kit[DrumVoice::Clap], e, seed, buses); break;
        case Part::HatClosed: RenderDrum(DrumVoice::HatClosed, song.kit[DrumVoice::HatClosed], e, seed, buses); break;
        case Part::HatOpen: RenderDrum(DrumVoice::HatOpen, song.kit[DrumVoice::HatOpen], e, seed, buses); break;
        case Part::Crash: RenderDrum(DrumVoice::Crash, song.kit[DrumVoice::Crash], e, seed, buses); break;
        case Part::Rim: RenderDrum(DrumVoice::Rim, song.kit[DrumVoice::Rim], e, seed, buses); break;
        case Part::Bass: RenderTone(song.bass, e, seed, buses); break;
        case Part::Chord: RenderTone(song.chords, e, seed, buses); break;
        case Part::Arp: RenderTone(song.arp, e, seed, buses); break;
        case Part::Lead: RenderTone(song.lead, e, seed, buses); break;
        }
    }

    // Ping-pong delay, tempo-synced, with a darkening feedback path.
    const size_t delayFrames = std::max<size_t>(1, ToFrame(arr.beatSec * song.delayBeats));
    std::vector<float> lineL(delayFrames, 0.f), lineR(delayFrames, 0.f);
    Svf tone; tone.Set(3500.f, 0.f);
    size_t pos = 0;
    for (size_t i = 0; i < frames; ++i) {
        float outL = lineL[pos], outR = lineR[pos];
        // The send enters the left line only, the left output feeds the right, and the right
        // returns here. Echoes therefore alternate sides, losing treble on each pass through the
        // low-pass. Both outputs are read before their slots are overwritten, which gives the full
        // delay.
        tone.Process(buses.delay[i] + outR * song.delayFeedback);
        lineL[pos] = tone.low;
        lineR[pos] = outL;
        if (++pos == delayFrames) pos = 0;
        buses.dry.left[i] += outL * 0.8f; buses.dry.right[i] += outR * 0.8f;
        buses.reverb.left[i] += outL * 0.2f; buses.reverb.right[i] += outR * 0.2f;
    }

    Reverb room(0.82f, 0.35f);
    room.Process(buses.reverb, buses.dry, song.reverbWet);

    if (song.crackle > 0.f) {
        // A separate generator keeps the crackle independent of how many notes were played.
        Rng rng(uint64_t(song.id) * 77ull);
        Svf hiss; hiss.Set(5000.f, 0.f);
        for (size_t i = 0; i < frames; ++i) {
            float n = rng.Bipolar();
            hiss.Process(n);
            float v = hiss.band * 0.05f;
            // At 44100 draws a second this chance gives about 15 pops per second.
            if (rng.Uniform() < 0.00035f) v += rng.Bipolar() * 0.7f;
            v *= song.crackle;
            buses.dry.left[i] += v; buses.dry.right[i] += v;
        }
    }

    Stereo mix = std::move(buses.dry);
    Master(mix, song.master);
    return mix;
}

}  // namespace dravo::democat
