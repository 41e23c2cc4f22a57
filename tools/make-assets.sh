#!/usr/bin/env bash
# Builds the demo-content generator and rewrites every generated file under assets/. Commit the
# result: the test suite checks that the committed assets match a fresh run byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build/contentgen -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/contentgen --target contentgen
build/contentgen/tools/contentgen/contentgen assets
