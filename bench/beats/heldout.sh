#!/usr/bin/env bash
# Beat accuracy on material the precise detector was not tuned on: the demo catalogue's songs
# (their beats from the catalogue's tempo, over the stretch their platforms cover) and
# synthesised material with known beats (synth.py). Prints per file and in the mean the
# F-measure at +-70 ms (first 5 s left out) of the classic detector, the precise detector and
# `aubio beat`, and for the catalogue how many of each song's platforms have a precise beat on
# them.
#   bench/beats/heldout.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
build=${1:-build/release}
dravo="$build/dravo"
catalog="$build/generated/catalog"
if ! command -v aubio >/dev/null || ! command -v sox >/dev/null; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends aubio-tools sox libsox-fmt-all
fi
cmake --build "$build" --target dravo dravo_generated -j 8 >/dev/null
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
printf "%-24s %6s %8s %8s %8s %10s\n" song bpm classic precise aubio platforms
for score in "$catalog"/scores/*.json; do
  id=$(basename "$score" .json)
  sox "$catalog/audio/$id.ogg" "$work/$id.wav"
  # Every beat of the song's tempo from a beat before its first platform to a beat after its last.
  bpm=$(python3 - "$catalog/catalog.json" "$score" "$work/$id.ref" "$work/$id.platforms" "$id" <<'PY'
import json, sys
songs, score, ref, platforms, song = sys.argv[1:]
bpm = next(r["bpm"] for r in json.load(open(songs)) if str(r["id"]) == song)
st = sorted(r["st"] / 1000 for r in json.load(open(score)))
beat = 60.0 / bpm
with open(ref, "w") as f:
    k = 0
    while k * beat <= st[-1] + beat:
        if k * beat >= st[0] - beat:
            f.write(f"{k * beat:.4f}\n")
        k += 1
open(platforms, "w").writelines(f"{t:.3f}\n" for t in st)
print(f"{bpm:.2f}")
PY
)
  read -r -a row <<< "$("$here/compare.sh" "$dravo" "$work" "$id" "$work/$id.wav" "$work/$id.ref")"
  hit=$(python3 "$here/fmeasure.py" "$work/$id.platforms" "$work/$id.precise" --recall)
  printf "%-24s %6s %8s %8s %8s %10s\n" "$id" "$bpm" "${row[@]}" "$hit" | tee -a "$work/catalogue"
done
python3 "$here/synth.py" "$work/synth"
for ref in "$work"/synth/*.ref; do
  name=$(basename "$ref" .ref)
  read -r -a row <<< "$("$here/compare.sh" "$dravo" "$work" "$name" "$work/synth/$name.wav" "$ref")"
  bpm=$(python3 -c 'import sys; t=[float(l) for l in open(sys.argv[1])]; g=sorted(b-a for a,b in zip(t,t[1:])); print(f"{60/g[len(g)//2]:.2f}")' "$ref")
  printf "%-24s %6s %8s %8s %8s %10s\n" "$name" "$bpm" "${row[@]}" "" | tee -a "$work/synthesised"
done
mean() { awk -v what="$1" '{c+=$3; p+=$4; a+=$5; n++} END {if (n) printf "%-24s %6s %8.3f %8.3f %8.3f\n", what, "", c/n, p/n, a/n}' "${@:2}"; }
mean "mean, catalogue" "$work/catalogue"
mean "mean, synthesised" "$work/synthesised"
mean "mean, all" "$work/catalogue" "$work/synthesised"
