#!/usr/bin/env bash
# Fuzzes the harnesses for as long as asked, several at once. Each keeps a growing corpus in the
# build tree (started from its seeds); inputs that crash, leak, trip a sanitizer or a check, hang
# or run out of memory are saved under fuzz/crashes/<harness>/, where the regression tests
# (ctest --preset fuzz) replay them from then on.
#   fuzz/run.sh [-t seconds per harness] [-j harnesses at once] [-b build folder] [harness...]
# Defaults: 60 s, half the cores, build/fuzz, every harness. Build first:
#   cmake --preset fuzz && cmake --build --preset fuzz
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
seconds=60
jobs=$(( ($(nproc 2>/dev/null || echo 2) + 1) / 2 ))
build="$here/../build/fuzz"
while getopts "t:j:b:" opt; do
  case "$opt" in
    t) seconds="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    b) build="$OPTARG" ;;
    *) echo "usage: fuzz/run.sh [-t seconds] [-j jobs] [-b build folder] [harness...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build="$(cd "$build" && pwd)"
all=(save catalogue score device_list tables template atlas material audio)
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=("${all[@]}")

for h in "${harnesses[@]}"; do
  [ -x "$build/fuzz/fuzz_$h" ] || { echo "run: no harness fuzz_$h in $build (build the fuzz preset)" >&2; exit 2; }
done
mkdir -p "$build/fuzz/logs"

one() {
  local h="$1" corpus="$build/fuzz/corpus/$1" crashes="$here/crashes/$1"
  mkdir -p "$corpus" "$crashes"
  local extra=() dict=()
  [ -d "$build/fuzz/seeds/$h" ] && extra+=("$build/fuzz/seeds/$h")
  [ "$h" = audio ] || dict=(-dict="$here/json.dict")
  # Fork mode goes on after a crash, so one run finds more than the first fault.
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/lsan.supp}" \
    UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
    "$build/fuzz/fuzz_$h" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -artifact_prefix="$crashes/" "${dict[@]}" \
    "$corpus" "${extra[@]}" "$crashes" > "$build/fuzz/logs/$h.log" 2>&1 || true
  local found
  found=$(find "$crashes" -type f -newer "$build/fuzz/logs/$h.start" | wc -l)
  local last
  last=$(grep -aE '^#[0-9]+: ' "$build/fuzz/logs/$h.log" | tail -1 | grep -Eo '^#[0-9]+|exec/s [0-9]+' | paste -sd' ')
  echo "$h: runs ${last:-none}, corpus $(ls "$corpus" | wc -l), new faults $found"
}
for h in "${harnesses[@]}"; do touch "$build/fuzz/logs/$h.start"; done
export -f one
export build here seconds
printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash -c 'one {}'
echo "run: faults are kept under fuzz/crashes/<harness>/; logs in $build/fuzz/logs/"
