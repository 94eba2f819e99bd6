#!/usr/bin/env bash
# A storm of resizes under Xvfb with openbox: 500 `xdotool windowsize`
# calls in a row on varnholt-demo's window, then how soon after the last one
# the window shows the right picture, pixel for pixel against the offscreen
# screenshot of the final size, and how many paints the storm cost.
#
#   bench/resize_storm.sh [BUILD_DIR] [RESIZES]     (defaults: build, 500)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
resizes=${2:-500}
# shellcheck source-path=SCRIPTDIR/.. source=scripts/lib/x_session.sh
source "$here/../scripts/lib/x_session.sh"

demo=$build/varnholt-demo
x_require resize_storm.sh "$demo" Xvfb openbox xprop xmessage xdotool xwininfo xev import compare \
  stdbuf
[[ $resizes =~ ^[1-9][0-9]*$ ]] || { echo "resize_storm.sh: RESIZES must be a positive number" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  x_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
x_start --screen 1280x1024x24 --openbox --log "$work/x.log"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
client_size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }

"$demo" --backend x11 --size 640x480 --show normal --trace 2>"$work/trace" &
pids+=($!)
window=$(timeout 5 xdotool search --sync --onlyvisible --name '^Varnholt demo$' | head -1) ||
  { echo "resize_storm.sh: the window did not appear" >&2; exit 1; }
stdbuf -oL xev -id "$window" -event structure >"$work/events" 2>/dev/null &
pids+=($!)
sleep 0.5  # the first frame, and xev listening
before=$(grep -c 'BeginPaint' "$work/trace" || true)

# Sizes sweep both axes and never repeat one after another.
for ((i = 1; i <= resizes; ++i)); do
  xdotool windowsize "$window" $((400 + i * 37 % 600)) $((300 + i * 53 % 400))
done
last=$(now_ms)
wanted=$((400 + resizes * 37 % 600))x$((300 + resizes * 53 % 400))

# Shots until one is right, for at most a second; each is stamped when its
# capture has finished, so it was taken no later than that.
right=""
while (($(now_ms) - last < 1000)); do
  import -window "$window" "$work/shot.png"
  taken=$(($(now_ms) - last))
  size=$(client_size "$window")
  [[ -f $work/ref-$size.png ]] ||
    "$demo" --offscreen --size "$size" --screenshot "$work/ref-$size.png" 2>/dev/null
  differ=$(compare -metric AE "$work/shot.png" "$work/ref-$size.png" null: 2>&1 || true)
  if [[ $differ == 0 ]]; then right=$taken; break; fi
done
sleep 0.3  # let the last paints be traced

paints=$(($(grep -c 'BeginPaint' "$work/trace") - before))
configures=$(grep -c '^ConfigureNotify' "$work/events" || true)
sizes=$(grep -o 'width [0-9]*, height [0-9]*' "$work/events" | uniq | wc -l)
redundant=$(grep 'BeginPaint' "$work/trace" | tail -n "$paints" | grep -o '(0, 0)-([0-9]*, [0-9]*)' |
  uniq -d -c | awk '{n += $1 - 1} END {print n + 0}')

echo "resize storm: $resizes xdotool windowsize calls, the last to $wanted; the window ends at $size"
if [[ -n $right ]]; then
  echo "  right picture (0 pixels differ) in a shot finished ${right} ms after the last call (target <= 100 ms): $( ((right <= 100)) && echo holds || echo MISSED)"
else
  echo "  no shot within 1 s showed the right picture (last: $differ pixels differ): MISSED"
fi
echo "  ConfigureNotify events the window got: $configures, with $sizes changes of size"
echo "  paints during the storm: $paints ($(awk -v p="$paints" -v s="$sizes" 'BEGIN {printf "%.2f", p / s}') per change of size), of which $redundant repeated the size before"
echo "  at most one paint per batch of events: $( ((paints <= sizes && redundant == 0)) && echo holds || echo MISSED)"
