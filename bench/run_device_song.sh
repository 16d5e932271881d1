#!/usr/bin/env bash
# Device-song import side by side: our decode alone, our decode plus score, and aubio's beat
# tracker on the same 5-minute file. Prints the times and their ratios; fails nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if ! command -v aubio >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends aubio-tools
fi
cmake --build "$build" --target dravo_bench -j "$(nproc)"
out=$("$build/bench/dravo_bench" --benchmark_filter='Decode' --benchmark_format=json)
song=$(ls -t /tmp/dravo_bench_song_*.mp3 | head -1)
decode=$(echo "$out" | python3 -c 'import json,sys; b={x["name"].split("/")[0]:x["real_time"] for x in json.load(sys.stdin)["benchmarks"]}; print(b["BM_DecodeOnly"])')
score=$(echo "$out" | python3 -c 'import json,sys; b={x["name"].split("/")[0]:x["real_time"] for x in json.load(sys.stdin)["benchmarks"]}; print(b["BM_DecodeAndScore"])')
start=$(date +%s.%N); aubio beat "$song" >/dev/null; end=$(date +%s.%N)
aubio_ms=$(python3 -c "print(($end-$start)*1000)")
python3 - "$decode" "$score" "$aubio_ms" <<'PY'
import sys
decode, score, aubio = map(float, sys.argv[1:])
print(f"decode alone      {decode:8.1f} ms")
print(f"decode + score    {score:8.1f} ms   ({score/decode:.2f}x the decode)")
print(f"aubio beat        {aubio:8.1f} ms   ({aubio/score:.1f}x our import)")
PY
rm -f /tmp/dravo_bench_song_*.mp3
