#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the bundled data.
# The game is built where ./test.sh builds (build/test) when that build exists, so nothing is
# compiled twice; otherwise in build/release with the same build type and ccache settings, so that a
# later ./test.sh finds the game's objects already compiled.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1

build=build/release
if [ -f build/test/CMakeCache.txt ]; then
  build=build/test
elif [ ! -f build/release/CMakeCache.txt ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ ! -x "$build/game/zolvane" ]; then
  echo "Building the game for the first time in $build: this takes a few minutes (later starts take seconds)."
fi
cmake --build "$build" --target zolvane
exec "$build/game/zolvane" "$@"
