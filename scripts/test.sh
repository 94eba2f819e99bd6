#!/usr/bin/env bash
# Builds and runs every test: the release build with warnings as errors, the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and the
# benchmarks once as a smoke test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs=$(nproc)

build() {  # dir, cmake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DVARNHOLT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

build build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure -j"$jobs"

build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_SANITIZE=ON -DVARNHOLT_BENCH=OFF
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

build/release/bench/varnholt-bench --benchmark_min_time=0.01 >/dev/null
echo "test.sh: all passed"
