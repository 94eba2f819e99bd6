#!/usr/bin/env bash
# Usage: scripts/memcheck.sh BUILD_DIR
# Runs BUILD_DIR/varnholt-demo (a build without the sanitizers) under
# valgrind's memcheck: twice offscreen, once in an X window that is opened,
# resized twice and closed through the window manager, and once the same in
# a Wayland window under a headless sway of the script's own. The X window
# goes on an Xvfb with openbox of the script's own, never on the user's
# desktop: no display of the caller's is used. Every run
# must exit 0 with no memory error and nothing definitely lost. One line a
# run; the logs stay in BUILD_DIR/memcheck. Exit 0 when every run passed, 1
# when one failed, 2 for bad arguments or a missing tool.
set -uo pipefail
# shellcheck source-path=SCRIPTDIR source=lib/x_session.sh
source "$(dirname "$0")/lib/x_session.sh"
# shellcheck source-path=SCRIPTDIR source=lib/wayland_session.sh
source "$(dirname "$0")/lib/wayland_session.sh"

me=memcheck
usage() {
  echo "usage: scripts/memcheck.sh BUILD_DIR" >&2
  exit 2
}
[[ $# -eq 1 ]] || usage
build=$1
demo=$build/varnholt-demo
if [[ ! -x $demo ]]; then
  echo "$me: no program at $demo: build it first" >&2
  exit 2
fi
if grep -qs '^VARNHOLT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "$me: $build is built with the sanitizers, which valgrind cannot run: use a plain build" >&2
  exit 2
fi
for tool in valgrind xdotool wmctrl Xvfb openbox xprop xmessage sway swaymsg jq; do
  if ! command -v "$tool" >/dev/null; then
    echo "$me: $tool is not installed (scripts/install-deps.sh --test)" >&2
    exit 2
  fi
done

# Only the servers this script starts: none of the caller's.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK XDG_RUNTIME_DIR

logs=$build/memcheck
mkdir -p "$logs"
scratch=$(mktemp -d)
started=()  # processes of this script's own, stopped at exit, newest first

stop() {  # pid
  kill "$1" 2>/dev/null && wait "$1" 2>/dev/null
}
cleanup() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do stop "${started[i]}"; done
  x_stop
  wl_stop
  rm -rf "$scratch"
}
trap cleanup EXIT

failed=0

memcheck=(valgrind --leak-check=full --errors-for-leak-kinds=definite --show-leak-kinds=definite
  --error-exitcode=1 --num-callers=30)

# One line for a finished run; a run passes on exit 0, no error, no leak.
report() {  # name, log, exit code, seconds, note
  local name=$1 log=$2 code=$3 seconds=$4 note=${5:-}
  local errors lost
  errors=$(grep -oE 'ERROR SUMMARY: [0-9,]+' "$log" | tail -n 1 | grep -oE '[0-9,]+$' | tr -d ,)
  lost=$(grep -oE 'definitely lost: [0-9,]+ bytes' "$log" | tail -n 1 | grep -oE '[0-9,]+' | tr -d ,)
  lost=${lost:-0}
  local verdict=ok
  if [[ $code -ne 0 || ${errors:-1} -ne 0 || $lost -ne 0 ]]; then
    verdict=FAILED
    failed=1
  fi
  echo "$me: $name: $verdict: exit $code, ${errors:-no} errors, $lost bytes definitely lost," \
    "${seconds}s${note:+, $note} ($log)"
}

offscreen() {  # name, arguments...
  local name=$1
  shift
  local log=$logs/$name.log begin=$SECONDS code=0
  "${memcheck[@]}" --log-file="$log" "$demo" --offscreen "$@" 2>"$logs/$name.stderr" || code=$?
  report "$name" "$log" "$code" $((SECONDS - begin)) "$(head -c 200 "$logs/$name.stderr")"
}

# Waits up to `seconds` for `command` to succeed.
await() {  # seconds, command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

window_of() {  # pid
  xdotool search --all --pid "$1" --name '^Varnholt demo$' 2>/dev/null | head -n 1 | grep .
}

size_is() {  # window, width, height
  xdotool getwindowgeometry "$1" 2>/dev/null | grep -q "Geometry: $2x$3"
}

exited() {  # pid
  ! kill -0 "$1" 2>/dev/null
}

window_or_exit() {  # pid
  window_of "$1" || exited "$1"
}

# Opens the window, resizes it twice, closes it as a user would.
real_window() {
  local name=x11-window log=$logs/x11-window.log
  if ! x_start --openbox --log "$logs/xvfb.log"; then
    echo "$me: $name: FAILED: Xvfb and openbox did not start ($logs/xvfb.log)"
    failed=1
    return
  fi
  local display=$DISPLAY

  local begin=$SECONDS code=0 window="" steps=""
  "${memcheck[@]}" --log-file="$log" "$demo" --backend x11 --size 640x480 2>"$logs/$name.stderr" &
  local pid=$!  # valgrind's, and the program's: the window names it as its owner
  started+=("$pid")
  await 60 window_or_exit "$pid"
  if window=$(window_of "$pid"); then
    for size in 500x400 900x700; do
      xdotool windowsize "$window" "${size%x*}" "${size#*x}"
      await 10 size_is "$window" "${size%x*}" "${size#*x}" && steps+=" $size"
      sleep 1  # time to repaint at the new size, under valgrind
    done
    wmctrl -i -c "$window"
  fi
  if await 60 exited "$pid"; then
    wait "$pid"
    code=$?
  else
    stop "$pid"
    code=124  # still running a minute after the close
  fi
  local note="on $display, resized to${steps:- nothing}"
  if [[ -z $window ]]; then
    note="on $display, no window appeared"
  fi
  # A run that did not reach both sizes did not test what it is for.
  if [[ $steps != " 500x400 900x700" ]] && ((code == 0)); then
    code=1
  fi
  report "$name" "$log" "$code" $((SECONDS - begin)) "$note"
}

# The program's window in the compositor's tree, as wide as `size` says if
# given (sway keeps a floating window's height within its own limits).
sway_window() {  # size
  swaymsg -t get_tree |
    jq -e --argjson width "${1:-0}" '.. | select(.app_id? == "varnholt-demo") |
      select($width == 0 or .rect.width == $width)' >/dev/null
}

# Under sway, which draws the frames itself: the Wayland back end alone,
# without libdecor, resized twice and closed as the user would close it.
wayland_window() {
  local name=wayland-window log=$logs/wayland-window.log
  if ! wl_start --compositor sway --log "$logs/sway.log"; then
    echo "$me: $name: FAILED: sway did not start ($logs/sway.log)"
    failed=1
    return
  fi
  local begin=$SECONDS code=0 steps="" criteria='[app_id="varnholt-demo"]'
  "${memcheck[@]}" --log-file="$log" "$demo" --backend wayland --size 640x480 \
    2>"$logs/$name.stderr" &
  local pid=$!
  started+=("$pid")
  if await 60 sway_window; then
    for size in 500x400 900x700; do
      swaymsg "$criteria floating enable, resize set ${size%x*} ${size#*x}" >/dev/null
      await 10 sway_window "${size%x*}" && steps+=" $size"
      sleep 1  # time to repaint at the new size, under valgrind
    done
    swaymsg "$criteria kill" >/dev/null
  fi
  if await 60 exited "$pid"; then
    wait "$pid"
    code=$?
  else
    stop "$pid"
    code=124
  fi
  if [[ $steps != " 500x400 900x700" ]] && ((code == 0)); then
    code=1
  fi
  report "$name" "$log" "$code" $((SECONDS - begin)) "under sway, resized to${steps:- nothing}"
  wl_stop
}

offscreen offscreen-screenshot --screenshot "$scratch/shot.png"
[[ -s $scratch/shot.png ]] || { echo "$me: offscreen-screenshot: FAILED: no screenshot"; failed=1; }
offscreen offscreen-maximized --show maximized
real_window
wayland_window
((failed == 0)) || exit 1
