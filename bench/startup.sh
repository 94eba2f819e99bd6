#!/usr/bin/env bash
# Exec to the first painted frame under Xvfb with openbox, and peak memory:
# varnholt-demo against the floor program and xlogo, all at 768x576,
# interleaved round by round.
#
#   bench/startup.sh [BUILD_DIR] [ROUNDS]     (defaults: build, 30)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-30}
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/x_session.sh
source "$here/../scripts/lib/x_session.sh"

timer=$build/bench/varnholt-damage-timer
declare -A command=(
  [floor]="$build/bench/varnholt-floor"
  [demo]="$build/varnholt-demo --backend x11 --size 768x576 --show normal"
  [xlogo]="xlogo -geometry 768x576"
)
order=(floor demo xlogo)
x_require startup.sh "$timer" "$build/bench/varnholt-floor" "$build/varnholt-demo" xlogo Xvfb \
  openbox xprop xmessage
[[ $rounds =~ ^[1-9][0-9]*$ ]] || { echo "startup.sh: ROUNDS must be a positive number" >&2; exit 2; }

work=$(mktemp -d)
trap 'x_stop; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
x_start --screen 1280x1024x24 --openbox --log "$work/x.log"

# One line per run: name frame_us first_us hwm_kib.
measure() {
  local name=$1 line
  # shellcheck disable=SC2086  # the commands are word lists
  line=$("$timer" ${command[$name]}) || { echo "startup.sh: $name: no frame" >&2; return 1; }
  sed -E "s/.*frame_us=([0-9]+) first_us=([0-9]+) .*hwm_kib=([0-9]+).*/$name \1 \2 \3/" <<<"$line"
}

# A first round to fill the page cache, not counted; then each round starts
# with another program, so that none always follows the same one.
for name in "${order[@]}"; do measure "$name" >/dev/null; done
for ((round = 0; round < rounds; ++round)); do
  for ((k = 0; k < ${#order[@]}; ++k)); do
    measure "${order[(round + k) % ${#order[@]}]}"
  done
done >"$work/runs"

summary() {  # column, scale, unit
  awk -v c="$1" '{print $1, $c}' "$work/runs" | awk -f "$here/lib/stats.awk" |
    awk -v s="$2" -v u="$3" '{printf "  %-6s median %7.2f %s  (min %.2f, max %.2f, n %d)\n",
                               $1, $2 / s, u, $3 / s, $4 / s, $5}'
}
median() {  # name, column
  awk -v n="$1" -v c="$2" '$1 == n {print $1, $c}' "$work/runs" | awk -f "$here/lib/stats.awk" |
    awk '{print $2}'
}
check() {  # label, numerator, denominator, limit
  awk -v l="$1" -v a="$2" -v b="$3" -v m="$4" 'BEGIN {
    r = a / b; printf "  %-28s %.3f  (target <= %s)  %s\n", l, r, m, r <= m ? "holds" : "MISSED" }'
}

echo "exec to the last pixel of the first frame, 768x576, $rounds rounds:"
summary 2 1000 ms
echo "exec to the first pixel in the window:"
summary 3 1000 ms
echo "peak resident memory (VmHWM):"
summary 4 1024 MiB
echo "ratios of medians:"
check "frame: demo / floor" "$(median demo 2)" "$(median floor 2)" 1.1
check "frame: demo / xlogo" "$(median demo 2)" "$(median xlogo 2)" 0.85
check "memory: demo / floor" "$(median demo 4)" "$(median floor 4)" 1.25
