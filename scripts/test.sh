#!/usr/bin/env bash
# Checks the C and C++ sources against .clang-format and the shell scripts
# with shellcheck, then builds and runs every test: the release build with
# warnings as errors, the Debian package installed and removed on this
# machine, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, memcheck on real runs, the drawing fuzzer for a
# minute, the page built with emscripten (its layers' tests as wasm32 under
# node, the page itself in a headless Chromium of its own), and the
# benchmarks once as a smoke test. The X11 tests start their
# own Xvfb and window manager, the Wayland tests and the Wayland start-up
# benchmark their own headless weston and sway (sway as uid 65534, with
# nothing of root's to read).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --test
jobs=$(nproc)
fuzz_seconds=${VARNHOLT_FUZZ_SECONDS:-60}

# *.sh, and files without an extension that start with a bash shebang.
shell_scripts() {
  local file first
  while IFS= read -r -d '' file; do
    if [[ $file != *.sh ]]; then
      [[ ${file##*/} != *.* ]] || continue
      first=""
      IFS= read -r -n 64 first <"$file" || true
      [[ $first =~ ^#!.*[/\ ]bash( |$) ]] || continue
    fi
    printf '%s\0' "$file"
  done < <(find . \( -name .git -o -path './build*' -o -path ./out \) -prune -o -type f -print0)
}

echo "== formatting of the C and C++ sources"
mapfile -d '' sources < <(find app demo platform tests bench fuzz -type f \
  \( -name '*.c' -o -name '*.h' -o -name '*.cc' -o -name '*.cpp' -o -name '*.hpp' \) -print0 | sort -z)
clang-format --style=file --dry-run --Werror "${sources[@]}" ||
  { echo "test.sh: the files above are not as .clang-format lays them out (clang-format -i)" >&2; exit 1; }

echo "== shellcheck"
mapfile -d '' scripts < <(shell_scripts | sort -z)
shellcheck -x "${scripts[@]}" || { echo "test.sh: shellcheck found the faults above" >&2; exit 1; }

build() {  # dir, cmake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -DVARNHOLT_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

echo "== release build and tests"
build build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure -j"$jobs"

echo "== the Debian package, installed and removed"
scripts/package-test.sh build/release

echo "== the same tests under the sanitizers"
build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_SANITIZE=ON -DVARNHOLT_BENCH=OFF
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== memcheck"
scripts/memcheck.sh build/release

echo "== the page: the layers' tests as wasm32 under node, the page in headless Chromium"
emcmake cmake -S . -B build/web -DVARNHOLT_WERROR=ON -DVARNHOLT_X11=OFF -DVARNHOLT_WAYLAND=OFF \
  -DVARNHOLT_NATIVE_PROGRAM="$PWD/build/release/varnholt-demo" >/dev/null
cmake --build build/web -j"$jobs"
ctest --test-dir build/web --output-on-failure -j"$jobs"

echo "== fuzzing the drawing calls for ${fuzz_seconds} s"
fuzz/run.sh build/fuzz "$fuzz_seconds"

echo "== benchmarks, once"
build/release/bench/varnholt-bench --benchmark_min_time=0.01 >/dev/null
bench/wayland_startup.sh build/release 1 >/dev/null

echo "test.sh: all passed"
