#!/usr/bin/env bash
# Lays out each harness's seed corpus from the packaged content, the demo catalogue generated in
# the build tree and the few seeds committed under fuzz/corpus/.
#   fuzz/seeds.sh <assets folder> <generated folder> <output folder>
# Songs are cut to their first bytes (a cut file is a case the decoder must take too) and long
# sounds likewise, so a fuzzing run mutates inputs of a useful size.
set -euo pipefail
assets="$1" generated="$2" out="$3"
here="$(cd "$(dirname "$0")" && pwd)"

rm -rf "$out"
for h in save catalogue score device_list tables template atlas material audio; do
  mkdir -p "$out/$h"
  if [ -d "$here/corpus/$h" ]; then cp "$here/corpus/$h"/* "$out/$h/"; fi
done

cp "$generated/catalog/catalog.json" "$out/catalogue/demo_catalog.json"
for f in "$generated"/catalog/scores/*.json; do cp "$f" "$out/score/demo_$(basename "$f")"; done
cp "$assets"/tables/*.json "$out/tables/"
cp "$assets"/templates/*.json "$out/template/"
cp "$assets"/atlases/*.json "$out/atlas/"
cp "$assets"/materials/*.json "$out/material/"

cut_to=49152
for f in "$generated"/assets/sounds/*.wav "$generated"/catalog/audio/1001.ogg "$generated"/catalog/audio/1005.ogg; do
  name="$(basename "$f")"
  if [ "$(stat -c %s "$f")" -le "$cut_to" ]; then
    cp "$f" "$out/audio/$name"
  else
    head -c "$cut_to" "$f" > "$out/audio/cut_$name"
  fi
done
