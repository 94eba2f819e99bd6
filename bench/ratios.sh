#!/usr/bin/env bash
# The benchmark figures and their targets, as ratios of medians in one run:
# varnholt-bench with repetitions, the paints interleaved at random with the
# memsets, under an Xvfb of its own whose screen holds a 3840x2160 window
# (no window manager, so that the window lies wholly on the screen).
#
#   bench/ratios.sh [BUILD_DIR] [REPETITIONS]     (defaults: build, 10)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
repetitions=${2:-10}
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/x_session.sh
source "$here/../scripts/lib/x_session.sh"

bench=$build/bench/varnholt-bench
x_require ratios.sh "$bench" Xvfb xdpyinfo
# One repetition makes no median, and every ratio would read as NaN.
[[ $repetitions =~ ^[1-9][0-9]*$ && $repetitions -ge 2 ]] ||
  { echo "ratios.sh: REPETITIONS must be a whole number of at least 2" >&2; exit 2; }

work=$(mktemp -d)
trap 'x_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
x_start --screen 3840x2160x24 --log "$work/x.log"
extensions=$(xdpyinfo)
shm="no MIT-SHM: XPutImage, timed to XFlush only"
[[ $extensions == *MIT-SHM* ]] && shm="MIT-SHM"

"$bench" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/runs.csv" 2>"$work/err" ||
  { cat "$work/err" >&2; exit 1; }
if grep -q ',true,' "$work/runs.csv"; then
  echo "ratios.sh: a benchmark failed:" >&2
  grep ',true,' "$work/runs.csv" >&2
  exit 1
fi

echo "varnholt-bench, $repetitions repetitions, real time per iteration; presenting through $shm"
awk -F, '
  NR > 1 {
    name = $1; gsub(/"/, "", name); sub(/\/real_time/, "", name)
    stat = name; sub(/.*_/, "", stat); sub(/_[a-z]+$/, "", name)
    t[name, stat] = $3 / 1000  # ns to us
  }
  function ratio(label, a, b, limit) {
    r = t[a, "median"] / t[b, "median"]
    printf "  %-46s %8.4f  (target <= %s)  %s\n", label, r, limit, r <= limit ? "holds" : "MISSED"
  }
  function info(label, a, b) {
    printf "  %-46s %8.4f\n", label, t[a, "median"] / t[b, "median"]
  }
  END {
    printf "  %-26s %12s  %23s\n", "benchmark", "median (us)", "min - max (us)"
    count = split("BM_Memset/640/480 BM_PaintFull/640/480 BM_Memset/1920/1080 " \
                  "BM_FillSurface/1920/1080 BM_PaintFull/1920/1080 BM_Memset/3840/2160 " \
                  "BM_FillSurface/3840/2160 BM_PaintFull/3840/2160 BM_PaintClip64/3840/2160 " \
                  "BM_Memcpy/1920/1080 BM_Present/1920/1080 BM_Memcpy/3840/2160 " \
                  "BM_Present/3840/2160", order, " ")
    for (k = 1; k <= count; ++k) {
      n = order[k]
      printf "  %-26s %12.2f  %10.2f - %10.2f\n", n, t[n, "median"], t[n, "min"], t[n, "max"]
    }
    print "ratios of medians:"
    ratio("PaintFull / Memset, 1920x1080", "BM_PaintFull/1920/1080", "BM_Memset/1920/1080", 1.05)
    ratio("PaintFull / Memset, 3840x2160", "BM_PaintFull/3840/2160", "BM_Memset/3840/2160", 1.02)
    ratio("PaintClip64 / PaintFull, 3840x2160", "BM_PaintClip64/3840/2160", "BM_PaintFull/3840/2160", 0.002)
    ratio("Present / Memcpy, 3840x2160", "BM_Present/3840/2160", "BM_Memcpy/3840/2160", 1.0)
    info("PaintFull / Memset, 640x480", "BM_PaintFull/640/480", "BM_Memset/640/480")
    info("Present / Memcpy, 1920x1080", "BM_Present/1920/1080", "BM_Memcpy/1920/1080")
  }' "$work/runs.csv"
