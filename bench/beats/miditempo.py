#!/usr/bin/env python3
"""Beat times of a standard MIDI file from its tempo map: one beat per quarter note, from the
start to the last event of any track. Prints one time in seconds per line, or with --bpm the
median tempo."""
import struct
import sys


def read_var(data, at):
    value = 0
    while True:
        byte = data[at]
        at += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, at


def read_tracks(data):
    if data[:4] != b"MThd":
        raise ValueError("not a MIDI file")
    length, = struct.unpack(">I", data[4:8])
    _, ntracks, division = struct.unpack(">HHH", data[8:14])
    if division & 0x8000:
        raise ValueError("SMPTE time division is not supported")
    at = 8 + length
    tempos = []  # (tick, microseconds per quarter)
    last_tick = 0
    for _ in range(ntracks):
        if data[at:at + 4] != b"MTrk":
            break
        size, = struct.unpack(">I", data[at + 4:at + 8])
        at += 8
        end = at + size
        tick = 0
        status = 0
        while at < end:
            delta, at = read_var(data, at)
            tick += delta
            byte = data[at]
            if byte == 0xFF:
                kind = data[at + 1]
                n, at = read_var(data, at + 2)
                if kind == 0x51 and n == 3:
                    tempos.append((tick, int.from_bytes(data[at:at + 3], "big")))
                at += n
            elif byte in (0xF0, 0xF7):
                n, at = read_var(data, at + 1)
                at += n
            else:
                if byte & 0x80:
                    status = byte
                    at += 1
                # running status: the byte is already the first data byte
                at += 1 if (status & 0xF0) in (0xC0, 0xD0) else 2
            last_tick = max(last_tick, tick)
        at = end
    tempos.sort()
    if not tempos or tempos[0][0] != 0:
        tempos.insert(0, (0, 500000))
    return division, tempos, last_tick


def beat_times(data):
    division, tempos, last_tick = read_tracks(data)
    times = []
    seconds = 0.0
    segment = 0
    tick = 0
    while tick <= last_tick:
        times.append(seconds)
        # advance one quarter note through any tempo changes inside it
        remaining = division
        while remaining > 0:
            nxt = tempos[segment + 1][0] if segment + 1 < len(tempos) else None
            room = remaining if nxt is None else min(remaining, nxt - tick)
            if room <= 0:
                segment += 1
                continue
            seconds += room * tempos[segment][1] / 1e6 / division
            tick += room
            remaining -= room
    return times


def main():
    data = open(sys.argv[1], "rb").read()
    times = beat_times(data)
    if "--bpm" in sys.argv:
        gaps = sorted(b - a for a, b in zip(times, times[1:]))
        print(f"{60.0 / gaps[len(gaps) // 2]:.2f}")
        return
    for t in times:
        print(f"{t:.4f}")


if __name__ == "__main__":
    main()
