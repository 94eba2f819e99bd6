#!/usr/bin/env bash
# Checks the C and C++ sources against .clang-format and the shell scripts
# with shellcheck, then builds and runs every test: the release build with
# warnings as errors, the Debian package installed and removed on this
# machine, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, memcheck on real runs, the drawing fuzzer for a
# minute, and the benchmarks once as a smoke test. The X11 tests and the
# benchmarks start their own Xvfb and window manager, the Wayland tests and
# the benchmarks their own headless weston and sway (sway as uid 65534, with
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

echo "== fuzzing the drawing calls for ${fuzz_seconds} s"
fuzz/run.sh build/fuzz "$fuzz_seconds"

echo "== benchmarks, once"
bench/run.sh --smoke build/release >/dev/null

echo "test.sh: all passed"
