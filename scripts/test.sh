#!/usr/bin/env bash
# Checks the C and C++ sources against .clang-format and the shell scripts
# with shellcheck, then builds and runs every test: the release build with
# warnings as errors, its tests of every label, the Debian package installed
# and removed on this machine, the build without a display, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, memcheck on real
# runs, the drawing fuzzer for a minute, the page built with emscripten (its
# layers' tests as wasm32 under node, the page itself in a headless Chromium
# of its own), and the benchmarks once as a smoke test. The X11 tests and the
# benchmarks start their own Xvfb and window manager, the Wayland tests and
# the benchmarks their own headless weston and sway (sway as uid 65534, with
# nothing of root's to read). Nothing runs on the caller's own display, and
# a varnholt-demo package installed before is installed after.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the servers the tests start: none of the caller's desktop.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK XDG_RUNTIME_DIR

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

# Plain ctest runs the tests that need nothing but the build; the others,
# each label that the build has but the package's, in a second run.
suite() {  # dir
  local dir=$1 labels
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  labels=$(ctest --test-dir "$dir" --print-labels -R . | sed -n 's/^  //p' | { grep -vx package || true; } |
    paste -sd '|')
  [[ -z $labels ]] || ctest --test-dir "$dir" --output-on-failure -j"$jobs" -L "^($labels)\$"
}

echo "== release build and tests"
build build/release -DCMAKE_BUILD_TYPE=Release -DVARNHOLT_TESTS=ON -DVARNHOLT_BENCH=ON
suite build/release

echo "== the Debian package, installed and removed"
ctest --test-dir build/release --output-on-failure -L '^package$'
tests/manual/package_kept_test.sh build/release

echo "== the build without a display"
# The program and the tests of the program as a user runs it: the layers'
# tests are the release build's, the same code.
cmake -S . -B build/offscreen -DVARNHOLT_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
  -DVARNHOLT_X11=OFF -DVARNHOLT_WAYLAND=OFF -DVARNHOLT_TESTS=ON >/dev/null
cmake --build build/offscreen -j"$jobs" --target varnholt-demo program_tests
build/offscreen/tests/program/program_tests
# The same picture as the build with displays, and not a display library
# linked or even named for loading.
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
build/offscreen/varnholt-demo --offscreen --screenshot "$shots/offscreen-only.png"
build/release/varnholt-demo --offscreen --screenshot "$shots/release.png"
cmp -s "$shots/offscreen-only.png" "$shots/release.png" ||
  { echo "test.sh: the build without a display draws another picture" >&2; exit 1; }
display_libraries='lib(X11|Xext|xcb|wayland-|decor-)'
if readelf -d build/offscreen/varnholt-demo | grep NEEDED | grep -E "$display_libraries" >&2 ||
  grep -q -a -E "$display_libraries" build/offscreen/varnholt-demo; then
  echo "test.sh: the build without a display links or loads a display library" >&2
  exit 1
fi

echo "== the same tests under the sanitizers"
build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNHOLT_SANITIZE=ON -DVARNHOLT_TESTS=ON
suite build/sanitize

echo "== memcheck"
scripts/memcheck.sh build/release

echo "== the page: the layers' tests as wasm32 under node, the page in headless Chromium"
emcmake cmake -S . -B build/web -DVARNHOLT_WERROR=ON -DVARNHOLT_X11=OFF -DVARNHOLT_WAYLAND=OFF \
  -DVARNHOLT_TESTS=ON -DVARNHOLT_NATIVE_PROGRAM="$PWD/build/release/varnholt-demo" >/dev/null
cmake --build build/web -j"$jobs"
ctest --test-dir build/web --output-on-failure -j"$jobs" -L '^web$'
ctest --test-dir build/web -N -L '^web$' | grep -qE '^ +Test +#' ||
  { echo "test.sh: the page's build has no tests" >&2; exit 1; }

echo "== fuzzing the drawing calls for ${fuzz_seconds} s"
fuzz/run.sh build/fuzz "$fuzz_seconds"

echo "== benchmarks, once"
bench/run.sh --smoke build/release >/dev/null

echo "test.sh: all passed"
