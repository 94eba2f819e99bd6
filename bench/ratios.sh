#!/usr/bin/env bash
# The benchmark figures and their targets, as ratios of medians in one run:
# varnholt-bench with repetitions, every benchmark interleaved at random
# with every other, under an Xvfb and a headless weston of its own, each
# with a 3840x2160 screen (no window manager, so that an X window lies
# wholly on the screen).
#
#   bench/ratios.sh [BUILD_DIR] [REPETITIONS]     (defaults: build, 10)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
repetitions=${2:-10}
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/x_session.sh
source "$here/../scripts/lib/x_session.sh"
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/wayland_session.sh
source "$here/../scripts/lib/wayland_session.sh"

bench=$build/bench/varnholt-bench
x_require ratios.sh "$bench" Xvfb xdpyinfo
wl_require ratios.sh weston
# One repetition makes no median, and every ratio would read as NaN.
[[ $repetitions =~ ^[1-9][0-9]*$ && $repetitions -ge 2 ]] ||
  { echo "ratios.sh: REPETITIONS must be a whole number of at least 2" >&2; exit 2; }

work=$(mktemp -d)
trap 'x_stop; wl_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
x_start --screen 3840x2160x24 --log "$work/x.log"
wl_start --compositor weston --size 3840x2160 --no-panel --log "$work/weston.log"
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

echo "varnholt-bench, $repetitions repetitions, real time per iteration; X11 through $shm, Wayland under headless weston"
awk -F, -f "$here/lib/ratios.awk" "$work/runs.csv"
