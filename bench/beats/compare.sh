#!/usr/bin/env bash
# One file against its reference beats: prints the F-measure (fmeasure.py) of the classic
# detector, the precise detector and `aubio beat`, space-separated. Leaves each detector's
# times in WORK/NAME.{classic,precise,aubio}.
#   compare.sh DRAVO WORK NAME AUDIO REF
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dravo=$1 work=$2 name=$3 audio=$4 ref=$5
row=()
for mode in classic precise; do
  "$dravo" --data-dir "$work/data" --print-device-score "$audio" --beat-detector $mode \
    | python3 -c 'import json,sys; [print(r["st"]/1000) for r in json.load(sys.stdin)]' > "$work/$name.$mode"
  row+=("$(python3 "$here/fmeasure.py" "$ref" "$work/$name.$mode")")
done
aubio beat "$audio" 2>/dev/null > "$work/$name.aubio"
row+=("$(python3 "$here/fmeasure.py" "$ref" "$work/$name.aubio")")
echo "${row[@]}"
