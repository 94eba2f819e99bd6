#!/usr/bin/env bash
# Usage: fuzz/run.sh BUILD_DIR SECONDS
# Builds the drawing fuzz target in BUILD_DIR (configured with clang++ and
# VARNHOLT_FUZZ=ON if it is not a build directory yet), runs it for SECONDS
# from the seeds in fuzz/corpus, and prints the executions, the coverage and
# every input that broke a rule. Exit 0 when none did, 1 when one did, 2 for
# bad arguments. New inputs it finds stay in BUILD_DIR/fuzz/work-corpus for
# the next run; what breaks goes to BUILD_DIR/fuzz/crashers, and belongs in
# fuzz/regressions once fixed.
set -euo pipefail

usage() {
  echo "usage: fuzz/run.sh BUILD_DIR SECONDS" >&2
  exit 2
}
[[ $# -eq 2 ]] || usage
[[ $2 =~ ^[1-9][0-9]*$ ]] || usage
build=$1
seconds=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DVARNHOLT_FUZZ=ON -DVARNHOLT_TESTS=OFF -DVARNHOLT_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target varnholt-fuzz-drawing -j"$(nproc)" >/dev/null

fuzzer=$build/fuzz/varnholt-fuzz-drawing
work=$build/fuzz/work-corpus
crashers=$build/fuzz/crashers
log=$build/fuzz/last-run.log
mkdir -p "$work" "$crashers"
marker=$(mktemp)
trap 'rm -f "$marker"' EXIT

# One input takes well under a millisecond; two seconds means the rasteriser
# walks more than the clipped area.
status=0
started=$SECONDS
"$fuzzer" -max_total_time="$seconds" -timeout=2 -print_final_stats=1 \
  -artifact_prefix="$crashers/" "$work" "$source_dir/fuzz/corpus" >"$log" 2>&1 || status=$?
elapsed=$((SECONDS - started))

runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
last=$(grep -E '^#[0-9]+.* cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
cov=$(grep -oE 'cov: [0-9]+' <<<"$last" | grep -oE '[0-9]+' || echo "?")
ft=$(grep -oE 'ft: [0-9]+' <<<"$last" | grep -oE '[0-9]+' || echo "?")
mapfile -t found < <(find "$crashers" -type f -newer "$marker" | sort)

echo "fuzz: $runs executions in $elapsed s, cov: $cov, ft: $ft, crashers: ${#found[@]}"
for input in "${found[@]}"; do
  echo "fuzz: crasher $input"
done
if [[ ${#found[@]} -gt 0 || $status -ne 0 ]]; then
  grep -E '^(drawing script:|==[0-9]+==ERROR|SUMMARY:)|runtime error' "$log" | head -n 20 ||
    tail -n 5 "$log"
  echo "fuzz: the whole run is in $log" >&2
  exit 1
fi
