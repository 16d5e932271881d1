#!/usr/bin/env python3
"""Synthesised beat material with known beats, for the held-out bench: a click track whose tempo
jumps, a click track whose tempo glides, a swung drum loop with bass, and noise bursts of uneven
loudness over a noise floor. Writes NAME.wav (44.1 kHz mono, 16-bit) and NAME.ref (one beat time
in seconds a line) for each into OUT.

    synth.py OUT
Seeded: the same files on every run."""
import array
import math
import os
import random
import sys
import wave

RATE = 44100


def add(buf, at, samples):
    start = int(round(at * RATE))
    for i, v in enumerate(samples):
        if 0 <= start + i < len(buf):
            buf[start + i] += v


def click(level):
    n = int(0.06 * RATE)
    return [0.5 * level * (math.sin(2 * math.pi * 1500 * i / RATE) + math.sin(2 * math.pi * 90 * i / RATE))
            * math.exp(-60 * i / RATE) for i in range(n)]


def kick(level):
    n = int(0.25 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (50 + 90 * math.exp(-t * 30)) / RATE
        out.append(level * math.sin(phase) * math.exp(-t * 14))
    return out


def noise(level, decay, seconds, rng):
    return [level * rng.uniform(-1, 1) * math.exp(-decay * i / RATE) for i in range(int(seconds * RATE))]


def write(out, name, buf, beats):
    peak = max(1e-9, max(abs(v) for v in buf))
    gain = min(1.0, 0.9 / peak)
    pcm = array.array("h", (int(max(-1.0, min(1.0, v * gain)) * 32767) for v in buf))
    with wave.open(os.path.join(out, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    with open(os.path.join(out, name + ".ref"), "w") as f:
        f.writelines(f"{t:.4f}\n" for t in beats)


def tempo_jumps():
    beats, t = [], 1.0
    for bpm, until in ((100, 21.0), (130, 41.0), (85, 61.0)):
        while t < until:
            beats.append(t)
            t += 60.0 / bpm
    buf = [0.0] * int(62 * RATE)
    c = click(0.8)
    for b in beats:
        add(buf, b, c)
    return buf, beats


def tempo_glide():
    # 90 BPM gliding to 140 BPM over a minute: the beat rate rises linearly with time.
    beats, t = [], 1.0
    while t < 61.0:
        beats.append(t)
        bpm = 90 + 50 * (t - 1.0) / 60.0
        t += 60.0 / bpm
    buf = [0.0] * int(62 * RATE)
    c = click(0.8)
    for b in beats:
        add(buf, b, c)
    return buf, beats


def swing_loop(rng):
    # 96 BPM, off-beat eighths pushed to two thirds of the beat: kick on 1 and 3 and on the swung
    # "and" of 2, snare on 2 and 4, hats on every swung eighth, a bass note on each beat.
    bpm, bars = 96, 22
    beat = 60.0 / bpm
    start = 0.5
    beats = [start + i * beat for i in range(bars * 4)]
    buf = [0.0] * int((start + bars * 4 * beat + 1.0) * RATE)
    k, hat = kick(0.9), None
    for i, b in enumerate(beats):
        pos = i % 4
        swung = b + beat * 2.0 / 3.0
        if pos in (0, 2):
            add(buf, b, k)
        if pos == 1:
            add(buf, swung, kick(0.6))
        if pos in (1, 3):
            add(buf, b, noise(0.5, 25, 0.2, rng))
        add(buf, b, noise(0.15, 90, 0.05, rng))
        add(buf, swung, noise(0.1, 90, 0.05, rng))
        f = (55, 55, 65.4, 49)[(i // 4) % 4]
        add(buf, b, [0.25 * math.sin(2 * math.pi * f * j / RATE) * math.exp(-3 * j / RATE)
                     for j in range(int(0.9 * beat * RATE))])
    return buf, beats


def noise_bursts(rng):
    # 118 BPM bursts of white noise, each its own loudness, over a noise floor 30 dB down.
    beat = 60.0 / 118
    beats = [1.0 + i * beat for i in range(int(44 / beat))]
    buf = [0.03 * rng.uniform(-1, 1) for _ in range(int(46 * RATE))]
    for b in beats:
        add(buf, b, noise(rng.uniform(0.3, 1.0), 30, 0.15, rng))
    return buf, beats


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(16)
    for name, make in (("click_tempo_jumps", tempo_jumps), ("click_tempo_glide", tempo_glide),
                       ("drum_loop_swing", lambda: swing_loop(rng)), ("noise_bursts", lambda: noise_bursts(rng))):
        buf, beats = make()
        write(out, name, buf, beats)


if __name__ == "__main__":
    main()
