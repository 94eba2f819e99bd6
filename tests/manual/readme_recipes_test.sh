#!/usr/bin/env bash
# README.md's recipes for a headless server (Xvfb, weston, sway, KWin, GNOME
# Shell), each run as
# README.md writes it: the program's window must appear on that server, and
# the recipe's screenshot show what it drew. The recipes start servers on
# fixed names (Xvfb's :5), so they run in network, mount and PID namespaces
# of their own, with a /tmp of their own: nothing another test or the user
# runs can meet them, and whatever they start ends with this script.
#   readme_recipes_test.sh BINARY README
# Needs root (the recipes are written for it); exit 77, skipped, without it.
set -uo pipefail

me=readme_recipes_test
fail() {
  echo "$me: $*" >&2
  exit 1
}
[[ $# -eq 2 ]] || { echo "usage: readme_recipes_test.sh BINARY README" >&2; exit 2; }
binary=$(realpath -e "$1" 2>/dev/null) || fail "no program at '$1'"
readme=$(realpath -e "$2" 2>/dev/null) || fail "no README at '$2'"

if [[ -z ${README_RECIPES_ALONE:-} ]]; then
  if ((EUID != 0)); then
    echo "$me: skipped: the recipes are written for root, and their namespaces need it" >&2
    exit 77
  fi
  for tool in unshare setsid Xvfb xdotool import weston weston-screenshooter sway swaymsg grim \
    setpriv convert kwin_wayland gnome-shell dbus-daemon gdbus; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --test)"
  done
  # --kill-child: the namespace goes with this script, however it ends.
  README_RECIPES_ALONE=1 exec unshare --pid --fork --kill-child --mount-proc --net --mount \
    "$BASH" "$0" "$binary" "$readme"
fi

# The first process of its namespace gets only the signals it handles.
trap 'exit 1' TERM INT HUP
# Both read before /tmp is another, where they may be.
text=$(<"$readme") || fail "cannot read $readme"
exec {program}<"$binary" || fail "cannot read $binary"
mount -t tmpfs -o mode=1777 tmpfs /tmp || fail "cannot mount a /tmp of its own"
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET SWAYSOCK XAUTHORITY
export TMPDIR=/tmp
work=$(mktemp -d /tmp/work.XXXXXX)
mkdir "$work/build"
{ cat <&"$program" >"$work/build/varnholt-demo" && chmod +x "$work/build/varnholt-demo"; } ||
  fail "cannot copy $binary"
exec {program}<&-
cd "$work" || fail "cannot enter $work"

# The block of README.md after "<!-- recipe: NAME -->".
block() {  # name
  awk -v marker="<!-- recipe: $1 -->" '
    $0 == marker { found = 1; next }
    found == 1 { if ($0 != "```sh") exit; found = 2; next }
    found == 2 && $0 == "```" { exit }
    found == 2 { print }' <<<"$text"
}

await() {  # seconds, command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# What the recipe's own mktemp made, for the blocks that use its $run.
recipe_run() {
  local dirs=(/tmp/tmp.*)
  [[ ${#dirs[@]} -eq 1 && -d ${dirs[0]} ]] && echo "${dirs[0]}"
}

# Whether a picture holds the red of figure 2's pen: the program drew it.
shows_figures() {  # png
  [[ $(convert "$1" -fill black +opaque '#FF0000' -format '%[fx:maxima]' info: 2>/dev/null) == 1 ]]
}

# Takes the screenshot, $shot_command, afresh in `folder`: whether it shows
# the figures.
screenshot_shows() {  # folder
  rm -f "$1"/*.png
  (cd "$1" && run=$(recipe_run) bash -c "$shot_command") >>"$1.log" 2>&1
  local shots=("$1"/*.png)
  [[ -f ${shots[0]} ]] && shows_figures "${shots[0]}"
}

x_window() { DISPLAY=:5 xdotool search --name '^Varnholt demo$' | grep .; }
weston_window() {
  [[ $(XDG_RUNTIME_DIR=$(recipe_run) WAYLAND_DISPLAY=wl-test weston-debug scene-graph 2>/dev/null) == \
    *"top-level window 'Varnholt demo' of varnholt-demo"* ]]
}
sway_window() {
  swaymsg -s "$(recipe_run)"/sway-ipc.*.sock -t get_tree 2>/dev/null | grep -q '"app_id": "varnholt-demo"'
}

# KWin's and GNOME Shell's own lists of windows, on the recipe's bus.
kwin_window() {
  DBUS_SESSION_BUS_ADDRESS=unix:path=$(recipe_run)/bus gdbus call --session --dest org.kde.KWin \
    --object-path /WindowsRunner --method org.kde.krunner1.Match '' 2>/dev/null | grep -q "'Varnholt demo'"
}
gnome_window() {
  [[ $(DBUS_SESSION_BUS_ADDRESS=unix:path=$(recipe_run)/bus \
    setpriv --reuid=nobody --regid=nogroup --clear-groups gdbus call --session \
    --dest org.gnome.Shell --object-path /org/gnome/Shell --method org.gnome.Shell.Eval \
    "global.get_window_actors().some(a => a.meta_window.get_title() == 'Varnholt demo')" \
    2>/dev/null) == "(true, 'true')" ]]
}

window_or_end() {  # window test, recipe's pid
  "$1" || ! kill -0 "$2" 2>/dev/null
}

program_of() {  # recipe's pid
  pgrep -P "$1" -x varnholt-demo
}

failures=0
# Runs recipe `name` in a session of its own, sees its window, takes the
# recipe's screenshot, closes the window (the recipe's close block, else
# `close`), and ends what the recipe started.
try() {  # name, window test, exit code expected, close...
  local name=$1 window=$2 expected=$3
  shift 3
  local recipe screenshot
  recipe=$(block "$name")
  screenshot=$(block "$name, screenshot")
  [[ -n $recipe && -n $screenshot ]] || fail "README.md has no recipe '$name' with its screenshot"
  printf '%s\n' "$recipe" >"$name.sh"
  setsid bash "$name.sh" >"$name.log" 2>&1 &
  local pid=$! problem=""
  if ! await 30 window_or_end "$window" "$pid" || ! "$window"; then
    problem="no window appeared"
  else
    # The window may be listed before its first frame is on the screen.
    mkdir "shot-$name"
    shot_command=$screenshot
    if ! await 10 screenshot_shows "shot-$name"; then
      local shots=("shot-$name"/*.png)
      if [[ ! -f ${shots[0]} ]]; then
        problem="its screenshot wrote no picture"
      else
        problem="its screenshot does not show the figures"
      fi
    fi
    local close
    close=$(block "$name, close")
    if [[ -n $close ]]; then
      run=$(recipe_run) bash -c "$close" >>"$name.log" 2>&1
    else
      "$@" "$pid" >>"$name.log" 2>&1
    fi
    if ! await 10 eval "! kill -0 $pid"; then
      problem+="${problem:+; }the program did not end when closed"
    else
      wait "$pid"
      local code=$?
      ((code == expected)) || problem+="${problem:+; }exit $code, not $expected"
    fi
  fi
  kill -TERM -- "-$pid" 2>/dev/null
  await 5 eval "! pgrep -g $pid" || kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf /tmp/tmp.*
  if [[ -n $problem ]]; then
    echo "$me: $name: $problem; what the recipe printed:" >&2
    sed 's/^/  /' "$name.log" >&2
    failures=$((failures + 1))
  else
    echo "$me: $name: the window appeared and the screenshot shows it"
  fi
}

close_x() { DISPLAY=:5 xdotool search --name '^Varnholt demo$' windowclose; }
end_program() { kill -TERM "$(program_of "$1")"; }

try xvfb x_window 0 close_x
# Weston offers no way to close a window from outside: the program is ended.
try weston weston_window 143 end_program
try sway sway_window 0
try kwin kwin_window 143 end_program
try gnome gnome_window 143 end_program
((failures == 0))
