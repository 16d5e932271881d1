#!/usr/bin/env python3
"""F-measure of detected beats against reference beats: a detection within the tolerance of a
reference counts once, beats in the first seconds are left out. The reference is first taken to
the metrical level whose period lies in 0.4 to 0.8 s: every beat up to 150 BPM, every second beat
above it (the better of the two phases).

    fmeasure.py REF DET [--tolerance 0.07] [--skip 5] [--recall]
REF and DET are files of times in seconds, one a line (extra columns ignored). With --recall it
prints the share of REF's times that have a detection on them instead (REF taken as it is)."""
import argparse


def read_times(path):
    out = []
    for line in open(path):
        parts = line.replace(",", " ").split()
        if parts:
            try:
                out.append(float(parts[0]))
            except ValueError:
                pass
    return sorted(out)


def matches(ref, det, tolerance):
    matched = 0
    j = 0
    used = [False] * len(det)
    for r in ref:
        while j < len(det) and det[j] < r - tolerance:
            j += 1
        k = j
        best = None
        while k < len(det) and det[k] <= r + tolerance:
            if not used[k] and (best is None or abs(det[k] - r) < abs(det[best] - r)):
                best = k
            k += 1
        if best is not None:
            used[best] = True
            matched += 1
    return matched


def f_measure(ref, det, tolerance):
    if not ref and not det:
        return 1.0
    if not ref or not det:
        return 0.0
    matched = matches(ref, det, tolerance)
    precision = matched / len(det)
    recall = matched / len(ref)
    return 0.0 if matched == 0 else 2 * precision * recall / (precision + recall)


def metrical_levels(ref):
    gaps = sorted(b - a for a, b in zip(ref, ref[1:]))
    if not gaps:
        return [ref]
    period = gaps[len(gaps) // 2]
    if period >= 0.4 - 1e-3:  # 150 BPM is played as itself; its gaps read a hair under 0.4 s
        return [ref]
    return [ref[0::2], ref[1::2]]


def score(ref, det, tolerance=0.07, skip=5.0):
    levels = metrical_levels(ref)
    det = [t for t in det if t >= skip]
    return max(f_measure([t for t in level if t >= skip], det, tolerance) for level in levels)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("ref")
    p.add_argument("det")
    p.add_argument("--tolerance", type=float, default=0.07)
    p.add_argument("--skip", type=float, default=5.0)
    p.add_argument("--recall", action="store_true")
    a = p.parse_args()
    if a.recall:
        ref = [t for t in read_times(a.ref) if t >= a.skip]
        det = [t for t in read_times(a.det) if t >= a.skip]
        print(f"{matches(ref, det, a.tolerance) / len(ref) if ref else 0.0:.3f}")
        return
    print(f"{score(read_times(a.ref), read_times(a.det), a.tolerance, a.skip):.3f}")


if __name__ == "__main__":
    main()
