#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only the missing ones), builds, then plays
# or tests. Safe to run again: nothing is installed or rebuilt when nothing changed.
#   tools/setup.sh play [dravo arguments...]
#   tools/setup.sh test [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-play}"
shift || true

packages=(
  g++ cmake pkg-config make python3
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libglm-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev fonts-noto-core fonts-noto-cjk
  libstb-dev nlohmann-json3-dev libsndfile1-dev libkissfft-dev
  libspdlog-dev libfmt-dev libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
)
# clang and its runtimes (libFuzzer, AddressSanitizer, UBSan: libclang-rt-14-dev on Debian 12)
# build the fuzz harnesses, whose regression tests are part of the test command; xvfb runs the
# window tests on a virtual display.

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

preset=release
jobs=$(nproc 2>/dev/null || echo 2)
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"

no_display() { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }

case "$mode" in
  play)
    if no_display; then
      echo "setup: no display; a short headless run"
      export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    fi
    exec "build/$preset/dravo" "$@"
    ;;
  test)
    # The fuzz harnesses in a build of their own (only the sources they reach, with the sanitizers),
    # seeded from the catalogue the release build generated.
    [ -f build/fuzz/CMakeCache.txt ] ||
      cmake --preset fuzz -DDRAVO_FUZZ_CONTENT="$PWD/build/$preset/generated" >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    # No display and no sound card are needed: SDL renders offscreen and plays to the dummy driver.
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
    status=0
    ctest --preset "$preset" -j "$jobs" "$@" || status=$?
    # Every harness over its seeds and the faults found so far: seconds.
    ctest --preset fuzz -j "$jobs" || status=$?
    exit "$status"
    ;;
  *)
    echo "usage: tools/setup.sh play|test [arguments]" >&2
    exit 2
    ;;
esac
