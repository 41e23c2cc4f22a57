#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build/fuzz and runs each for the given number of seconds on its seeds, two at a time.
#
#   tools/fuzz.sh [seconds per target] [target ...]     (default: 60 seconds, every target)
#
# Each target starts from fuzz/seeds/<target>/ and the generated seeds, uses
# fuzz/dictionaries/<target>.dict when there is one, and keeps what it learns in
# build/fuzz/corpus/<target>/ for the next run. A crash, leak, hang (over 10 s for one input) or an
# allocation over 512 MB is written to build/fuzz/findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
parallel="${ZOLVANE_FUZZ_PARALLEL:-2}"

build=build/fuzz
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZOLVANE_FUZZ=ON -DZOLVANE_TESTS=ON > "$build.configure.log" || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --target fuzzers -- -j "${ZOLVANE_BUILD_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzz/fuzz_*; do
    name="${program##*/fuzz_}"
    [ "$name" = seed_maker ] || targets+=("$name")
  done
fi

rm -rf "$build/seeds"
"$build/fuzz/fuzz_seed_maker" assets "$build/seeds"
mkdir -p "$build/findings" "$build/logs"

run_target() {
  local name="$1"
  local corpus="$build/corpus/$name"
  local seeds=()
  local options=()
  mkdir -p "$corpus"
  [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
  [ -d "$build/seeds/$name" ] && seeds+=("$build/seeds/$name")
  [ -f "fuzz/dictionaries/$name.dict" ] && options+=("-dict=fuzz/dictionaries/$name.dict")
  if "$build/fuzz/fuzz_$name" "${options[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
      "$corpus" "${seeds[@]}" > "$build/logs/$name.log" 2>&1; then
    echo "fuzz $name: clean, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$name.log" | grep -o '[0-9]*$') inputs in ${seconds}s"
  else
    echo "fuzz $name: FAILED (log: $build/logs/$name.log)"
    grep -m1 -A12 'ERROR:\|runtime error\|zolvane fuzz: broken' "$build/logs/$name.log" || tail -20 "$build/logs/$name.log"
    return 1
  fi
}
export -f run_target
export build seconds

printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_target "$@"' _ {}
