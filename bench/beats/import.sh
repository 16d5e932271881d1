#!/usr/bin/env bash
# Import of a 5-minute MP3 side by side: decode alone, decode with the precise beat tracker
# (and the score), and aubio's beat tracker on the same file; wall times, ratios and each case's
# peak memory (each case runs in its own process), and the processor time of all threads (the
# tracker's spectra run on a worker beside the decoder). Prints the figures; fails nothing.
#   bench/beats/import.sh [build-dir]     (DRAVO_IMPORT_SONG=file.mp3 to use another file)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
if ! command -v aubio >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends aubio-tools
fi
cmake --build "$build" --target dravo_bench -j 8 >/dev/null
made=""
if [ -z "${DRAVO_IMPORT_SONG:-}" ]; then
  export DRAVO_IMPORT_SONG=/tmp/dravo_import_song_$$.mp3; made=$DRAVO_IMPORT_SONG
fi
song=$DRAVO_IMPORT_SONG
run() { "$build/bench/dravo_bench" --benchmark_filter="^$1/" --benchmark_format=json 2>/dev/null; }
run BM_ImportDecodeOnly >/dev/null  # writes the song when there is none, and warms the file cache
# Five rounds, the cases taking turns, so that a busy moment of a shared machine falls on both;
# the medians are printed.
work=$(mktemp -d)
for round in 1 2 3 4 5; do
  run BM_ImportDecodeOnly > "$work/decode.$round"
  run BM_ImportPrecise > "$work/precise.$round"
  start=$(date +%s.%N); aubio beat "$song" >/dev/null; end=$(date +%s.%N)
  echo "$start $end" > "$work/aubio.$round"
done
python3 - "$work" <<'PY'
import glob, json, statistics, sys
work = sys.argv[1]
def case(name):
    runs = [json.load(open(f))["benchmarks"][0] for f in sorted(glob.glob(f"{work}/{name}.*"))]
    med = lambda key: statistics.median(r.get(key, 0) for r in runs)
    return med("real_time"), med("peak_RSS_MB"), med("beats"), med("all_threads_cpu_ms"), [r["real_time"] for r in runs]
d, dm, _, dc, dr = case("decode")
p, pm, beats, pc, pr = case("precise")
aubio = [float(b) - float(a) for a, b in (open(f).read().split() for f in sorted(glob.glob(f"{work}/aubio.*")))]
a = statistics.median(aubio) * 1000
print(f"decode alone         {d:8.1f} ms   peak {dm:6.1f} MB   cpu {dc:6.1f} ms")
print(f"decode + precise     {p:8.1f} ms   peak {pm:6.1f} MB   cpu {pc:6.1f} ms   "
      f"{p/d:.2f}x the decode, {pm-dm:+.1f} MB, {beats:.0f} beats")
print(f"aubio beat           {a:8.1f} ms   {a/p:.1f}x our import")
print("rounds, decode / precise ms: " + "  ".join(f"{x:.0f}/{y:.0f}" for x, y in zip(dr, pr)))
PY
rm -rf "$work"
[ -z "$made" ] || rm -f "$made"
