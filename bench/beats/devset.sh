#!/usr/bin/env bash
# Beat accuracy on real recordings: Debian's fretsonfire-songs-muldjord (songs with MIDI tempo
# maps). Installs the songs, aubio-tools and sox, mixes each song's tracks to one file, takes the
# beats from the tempo map, and prints per song and in the mean the F-measure at +-70 ms (first
# 5 s left out) of the classic detector, the precise detector and `aubio beat`. Nothing of the
# set enters the repository: the work folder is temporary.
#   bench/beats/devset.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
build=${1:-build/release}
dravo="$build/dravo"
songs=/usr/share/games/fretsonfire/data/songs/muldjord
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ! -d "$songs" ] || ! command -v aubio >/dev/null || ! command -v sox >/dev/null; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    fretsonfire-songs-muldjord aubio-tools sox libsox-fmt-all
fi
[ -x "$dravo" ] || cmake --build "$build" --target dravo -j 8
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
printf "%-24s %6s %8s %8s %8s\n" song bpm classic precise aubio
for dir in "$songs"/*/; do
  name=$(basename "$dir")
  [ -f "$dir/notes.mid" ] || continue
  tracks=("$dir"/*.ogg)
  if [ ${#tracks[@]} -gt 1 ]; then sox -m "${tracks[@]}" "$work/$name.wav" 2>/dev/null; else sox "${tracks[0]}" "$work/$name.wav"; fi
  python3 "$here/miditempo.py" "$dir/notes.mid" > "$work/$name.ref"
  bpm=$(python3 "$here/miditempo.py" "$dir/notes.mid" --bpm)
  read -r -a row <<< "$("$here/compare.sh" "$dravo" "$work" "$name" "$work/$name.wav" "$work/$name.ref")"
  printf "%-24s %6s %8s %8s %8s\n" "$name" "$bpm" "${row[@]}" | tee -a "$work/table"
done
awk '{c+=$3; p+=$4; a+=$5; n++} END {if (n) printf "%-24s %6s %8.3f %8.3f %8.3f\n", "mean", "", c/n, p/n, a/n}' "$work/table"
