#!/usr/bin/env bash
# Installs what is missing, checks that no include of the game reaches a floor up, builds with tests
# and benchmarks, and runs every test headless; then builds the readers of outside bytes with
# sanitizers, runs their tests and fuzzes each briefly.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
# No source of the game may include a header of a floor above its own (see the README's layout).
tools/floors.py
# ccache (when the build uses it) hashes paths relative to this folder and leaves the build folder
# out, so that a fresh clone anywhere on the machine reuses what an earlier one compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOLVANE_TESTS=ON -DZOLVANE_BENCH=ON
cmake --build build/test

(
  export SDL_VIDEODRIVER=dummy
  export SDL_RENDER_DRIVER=software
  export SDL_AUDIODRIVER=dummy
  cd build/test
  ctest --output-on-failure --timeout 300 -j "$(nproc)"
)

tools/sanitize.sh
tools/fuzz.sh "${ZOLVANE_FUZZ_SECONDS:-5}"
