#!/usr/bin/env bash
# Builds the tests of the readers of outside bytes with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang, in build/fuzz beside the fuzz targets) and runs them headless.
# Any sanitizer report fails the test that met it.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZOLVANE_FUZZ=ON -DZOLVANE_TESTS=ON > "$build.configure.log" || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target reader_tests -- -j "${ZOLVANE_BUILD_JOBS:-$(nproc)}"

export SDL_VIDEODRIVER=dummy
export SDL_RENDER_DRIVER=software
export SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure --timeout 300 -j "$(nproc)" -R "$(cat reader-tests.regex)"
