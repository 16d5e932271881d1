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
decode=$(run BM_ImportDecodeOnly)
precise=$(run BM_ImportPrecise)
start=$(date +%s.%N); aubio beat "$song" >/dev/null; end=$(date +%s.%N)
python3 - "$decode" "$precise" "$start" "$end" <<'PY'
import json, sys
def case(text):
    b = json.loads(text)["benchmarks"][0]
    return b["real_time"], b["peak_RSS_MB"], b.get("beats", 0), b["all_threads_cpu_ms"]
d, dm, _, dc = case(sys.argv[1])
p, pm, beats, pc = case(sys.argv[2])
aubio = (float(sys.argv[4]) - float(sys.argv[3])) * 1000
print(f"decode alone         {d:8.1f} ms   peak {dm:6.1f} MB   cpu {dc:6.1f} ms")
print(f"decode + precise     {p:8.1f} ms   peak {pm:6.1f} MB   cpu {pc:6.1f} ms   "
      f"{p/d:.2f}x the decode, {pm-dm:+.1f} MB, {beats:.0f} beats")
print(f"aubio beat           {aubio:8.1f} ms   {aubio/p:.1f}x our import")
PY
[ -z "$made" ] || rm -f "$made"
