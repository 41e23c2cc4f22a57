#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game on the bundled data.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target zolvane
exec build/release/game/zolvane "$@"
