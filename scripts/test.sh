#!/usr/bin/env bash
# Builds and runs every test: the release build with warnings as errors, the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, memcheck
# on real runs, the drawing fuzzer for a minute, and the benchmarks once as a
# smoke test. The X11 tests start their own Xvfb and window manager.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs=$(nproc)
fuzz_seconds=${VARNHOLT_FUZZ_SECONDS:-60}

build() {  # dir, cmake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DVARNHOLT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

echo "== release build and tests"
build build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure -j"$jobs"

echo "== the same tests under the sanitizers"
build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_SANITIZE=ON -DVARNHOLT_BENCH=OFF
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== memcheck"
scripts/memcheck.sh build/release

echo "== fuzzing the drawing calls for ${fuzz_seconds} s"
fuzz/run.sh build/fuzz "$fuzz_seconds"

echo "== benchmarks, once"
build/release/bench/varnholt-bench --benchmark_min_time=0.01 >/dev/null

echo "test.sh: all passed"
