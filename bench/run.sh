#!/usr/bin/env bash
# Every measurement of the program, each under display servers of its own:
# varnholt-bench's benchmarks with repetitions interleaved at random (X11
# frames on a 3840x2160 Xvfb without a window manager, so that a window
# lies wholly on the screen; Wayland frames under a headless weston with a
# 3840x2160 output), the start-up on X11 (Xvfb with openbox), sway and
# weston, a storm of resizes under openbox, what a storm of sizes costs
# under openbox and sway, and the instruction counts. Each
# part prints its figures and its ratios against their targets; the
# benchmarks' JSON goes to BUILD_DIR/bench/benchmarks.json.
#
#   bench/run.sh [BUILD_DIR] [REPETITIONS] [ROUNDS]   (defaults: build, 10, 30)
#   bench/run.sh --smoke [BUILD_DIR]                  everything once, in seconds
#
# The smoke run takes the benchmarks without a display (the X11 and Wayland
# frames take minutes at any repetition count), one start-up round on each
# display and a storm of 50 resizes, and leaves the counts to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
smoke=no
if [[ ${1:-} == --smoke ]]; then
  smoke=yes
  shift
fi
build=$(cd "${1:-$here/../build}" && pwd)
repetitions=${2:-10}
rounds=${3:-30}
resizes=500
storms=10
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/x_session.sh
source "$here/../scripts/lib/x_session.sh"
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/wayland_session.sh
source "$here/../scripts/lib/wayland_session.sh"

bench=$build/bench/varnholt-bench
x_require run.sh "$bench" Xvfb openbox xprop xmessage xlogo xdotool valgrind
wl_require run.sh weston weston-debug sway swaymsg setpriv
# One repetition makes no median.
[[ $repetitions =~ ^[1-9][0-9]*$ && $repetitions -ge 2 ]] ||
  { echo "run.sh: REPETITIONS must be a whole number of at least 2" >&2; exit 2; }
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "run.sh: ROUNDS must be a positive number" >&2; exit 2; }

# The servers' logs, in the build, where nothing else cleans up.
work=$(mktemp -d "$build/bench/run.XXXXXX")
trap 'x_stop; wl_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

if [[ $smoke == yes ]]; then
  env -u DISPLAY -u WAYLAND_DISPLAY "$bench" --benchmark_min_time=0.01
  rounds=1
  resizes=50
  storms=1
else
  x_start --screen 3840x2160x24 --log "$work/x.log"
  wl_start --compositor weston --size 3840x2160 --no-panel --log "$work/weston.log"
  "$bench" --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out="$build/bench/benchmarks.json" \
    --benchmark_out_format=json
  x_stop
  wl_stop
  unset DISPLAY WAYLAND_DISPLAY
fi

# What a stopped session exported stays behind, and a program started with
# the name of a display that is gone tries it: the start-up runs without it.
x_start --screen 1280x1024x24 --openbox --log "$work/x-startup.log"
"$bench" --startup x11 --rounds "$rounds"
"$bench" --resize-storm --resizes "$resizes"
"$bench" --storm-cost x11 --rounds "$storms"
x_stop
unset DISPLAY
wl_start --compositor sway --size 1024x768 --log "$work/sway.log"
"$bench" --startup sway --rounds "$rounds"
"$bench" --storm-cost sway --rounds "$storms"
wl_stop
unset WAYLAND_DISPLAY SWAYSOCK
wl_start --compositor weston --size 1024x768 --no-panel --log "$work/weston-startup.log"
"$bench" --startup weston --rounds "$rounds"
wl_stop

[[ $smoke == yes ]] || "$bench" --instructions
