#!/usr/bin/env bash
# One harness over its seeds and every crash input found so far: each input runs once, and the
# test fails on the first crash, leak, sanitizer report, time-out or failed check.
#   fuzz/regress.sh <harness binary> <folder>...   (folders that do not exist are skipped)
set -euo pipefail
harness="$1"
shift
folders=()
for d in "$@"; do [ -d "$d" ] && folders+=("$d"); done
[ ${#folders[@]} -gt 0 ] || { echo "regress: no inputs for $harness" >&2; exit 1; }
exec "$harness" -runs=0 -timeout=30 -rss_limit_mb=4096 "${folders[@]}"
