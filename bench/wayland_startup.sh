#!/usr/bin/env bash
# Exec to the compositor's taking the first buffer, and peak memory, under
# headless sway (server-side decorations) and headless weston (libdecor):
# varnholt-demo against the Wayland floor program, both at 768x576,
# interleaved round by round.
#
#   bench/wayland_startup.sh [BUILD_DIR] [ROUNDS] [PROGRAM...]
#
# Defaults: build, 30, and both programs, floor and demo; naming one runs
# it alone, without ratios.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-30}
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/wayland_session.sh
source "$here/../scripts/lib/wayland_session.sh"

timer=$build/bench/varnholt-wayland-timer
declare -A command=(
  [floor]="$build/bench/varnholt-wayland-floor 768x576"
  [demo]="$build/varnholt-demo --backend wayland --size 768x576 --show normal"
)
order=(floor demo)
if (($# > 2)); then order=("${@:3}"); fi
programs=()
for name in "${order[@]}"; do
  [[ -v "command[$name]" ]] || { echo "wayland_startup.sh: no program '$name' (floor, demo)" >&2; exit 2; }
  programs+=("${command[$name]%% *}")
done
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "wayland_startup.sh: ROUNDS must be a positive number" >&2; exit 2; }
wl_require wayland_startup.sh "$timer" "${programs[@]}" weston weston-debug sway swaymsg setpriv

work=$(mktemp -d)
trap 'wl_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# One line per run: compositor name buffer_us hwm_kib. What the programs
# say on every run (the demo's line on a window without frames) is shown
# only when a run fails.
measure() {
  local compositor=$1 name=$2 line
  # shellcheck disable=SC2086  # the commands are word lists
  line=$("$timer" "$compositor" ${command[$name]} 2>"$work/stderr") || {
    cat "$work/stderr" >&2
    echo "wayland_startup.sh: $name under $compositor: no first buffer" >&2
    return 1
  }
  sed -E "s/.*buffer_us=([0-9]+) hwm_kib=([0-9]+).*/$compositor $name \1 \2/" <<<"$line"
}

# A first round to fill the page cache, not counted; then each round starts
# with another program, so that none always follows the same one.
session() {  # compositor, wl_start options...
  local compositor=$1 name round k
  shift
  wl_start --compositor "$compositor" --size 1024x768 --log "$work/$compositor.log" "$@"
  # Floating, so that each window has the size it asks for, as under weston.
  [[ $compositor != sway ]] || swaymsg 'for_window [app_id=".*"] floating enable' >/dev/null
  for name in "${order[@]}"; do measure "$compositor" "$name" >/dev/null; done
  for ((round = 0; round < rounds; ++round)); do
    for ((k = 0; k < ${#order[@]}; ++k)); do
      measure "$compositor" "${order[(round + k) % ${#order[@]}]}"
    done
  done
  wl_stop
}
{
  session sway
  session weston --no-panel
} >"$work/runs"

summary() {  # compositor, column, scale, unit
  awk -v w="$1" -v c="$2" '$1 == w {print $2, $c}' "$work/runs" | awk -f "$here/lib/stats.awk" |
    awk -v s="$3" -v u="$4" '{printf "  %-6s median %7.2f %s  (min %.2f, max %.2f, n %d)\n",
                               $1, $2 / s, u, $3 / s, $4 / s, $5}'
}
median() {  # compositor, name, column
  awk -v w="$1" -v n="$2" -v c="$3" '$1 == w && $2 == n {print $2, $c}' "$work/runs" |
    awk -f "$here/lib/stats.awk" | awk '{print $2}'
}
check() {  # label, numerator, denominator, limit ("-": none)
  awk -v l="$1" -v a="$2" -v b="$3" -v m="$4" 'BEGIN {
    r = a / b
    if (m == "-") printf "  %-36s %.3f\n", l, r
    else printf "  %-36s %.3f  (target <= %s)  %s\n", l, r, m, r <= m ? "holds" : "MISSED" }'
}
# What the demo costs over the floor under weston, less what it costs under sway.
libdecor() {  # label, column, scale, unit
  awk -v l="$1" -v s="$3" -v u="$4" -v wd="$(median weston demo "$2")" \
    -v wf="$(median weston floor "$2")" -v sd="$(median sway demo "$2")" \
    -v sf="$(median sway floor "$2")" 'BEGIN {
    printf "  %-36s %+.2f %s\n", l, ((wd - wf) - (sd - sf)) / s, u }'
}

for compositor in sway weston; do
  echo "$compositor, 768x576, $rounds rounds: exec to the first buffer taken:"
  summary "$compositor" 3 1000 ms
  echo "  peak resident memory (VmHWM):"
  summary "$compositor" 4 1024 MiB
done
[[ " ${order[*]} " == *" floor "* && " ${order[*]} " == *" demo "* ]] || exit 0
echo "ratios of medians:"
check "sway start-up: demo / floor" "$(median sway demo 3)" "$(median sway floor 3)" 1.1
check "sway memory: demo / floor" "$(median sway demo 4)" "$(median sway floor 4)" 1.3
check "weston start-up: demo / floor" "$(median weston demo 3)" "$(median weston floor 3)" -
check "weston memory: demo / floor" "$(median weston demo 4)" "$(median weston floor 4)" -
echo "what libdecor costs: the demo over the floor under weston, less the same under sway:"
libdecor "start-up" 3 1000 ms
libdecor "peak memory" 4 1024 MiB
