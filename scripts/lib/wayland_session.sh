#!/usr/bin/env bash
# A headless Wayland compositor of the caller's own: weston, sway, KWin,
# GNOME Shell, phoc or cage. Each session has a fresh runtime directory
# (mode 0700), a configuration of its own and, for KWin and GNOME Shell, a
# D-Bus session bus of its own (and, for GNOME Shell, a stand-in system
# bus): nothing is shared with another session, so sessions may run side by
# side. It is ready once the compositor really serves clients (weston: its
# shell has put the background, and the panel where there is one, on the
# output; sway: its IPC answers and its output is active; KWin: its
# screenshot service answers; GNOME Shell: it has started up, at its scale;
# phoc and cage: an output can be captured), not merely once it runs.
# Whatever a session starts ends with the shell that started it, even one
# that is killed outright.
#
# Sourced, it gives
#   wl_start [OPTIONS]            the session; exports WAYLAND_DISPLAY and
#                                 XDG_RUNTIME_DIR (SWAYSOCK for sway,
#                                 DBUS_SESSION_BUS_ADDRESS for KWin and GNOME
#                                 Shell) and sets wl_compositor_pid
#   wl_stop                       stops what it started, by PID, and removes
#                                 the runtime directory
#   wl_require NAME TOOL...       exit 1 unless every tool is there
# Call them in the script's own shell, not in a subshell or $(...). They
# return 0 once ready, 1 when it did not come up, 2 for bad options or a
# missing tool, with one line on standard error for each failure.
#
# Run, it serves one session to another program:
#   scripts/lib/wayland_session.sh serve [--fd N] [OPTIONS]
# writes "WAYLAND_DISPLAY XDG_RUNTIME_DIR COMPOSITOR_PID SWAYSOCK BUS" (SWAYSOCK
# "-" but for sway, BUS, the session bus's address, "-" but for KWin and
# GNOME Shell) on descriptor N (default: 1) once ready, and stops the
# session when it gets SIGTERM, SIGHUP or SIGINT or its parent dies (exit
# 0), or when the compositor ends by itself (exit 1). Exit 1 too when the
# session did not come up, 2 for bad arguments or a missing tool.
#
# OPTIONS:
#   --compositor weston|sway|kwin|gnome|phoc|cage
#                         which one (default weston)
#   --size WxH            the output's logical size (default 1024x768; cage
#                         takes its headless output's own, 1280x720)
#   --scale N             the output's scale (default 1): a whole number, or
#                         for KWin one such as 1.5, which it offers as a
#                         fractional scale; cage takes none
#   --second-output N     sway: a second output of the same logical size,
#                         right of the first, at scale N
#   --socket NAME         weston's socket (default wayland-0); sway names
#                         its own
#   --shell MODULE        weston's shell (default desktop-shell.so)
#   --no-panel            desktop-shell without its panel
#   --background RRGGBB   desktop-shell's background (default 204060)
#   --server-frames       cage: tell clients that it draws their frames (it
#                         draws none); without it cage asks them to draw
#                         their own
#   --log FILE            the compositor's output (default: none)
#   --protocol-log        every message between the compositor and its
#                         clients into that output (WAYLAND_DEBUG=server)
#   --timeout SECONDS     how long it may take to be ready (default 10)
#
# Started by root, sway, GNOME Shell, phoc and cage run as uid and gid 65534
# (they are not meant to run as root), so their runtime directory is made
# where that user can reach it and holds all they read, their configuration
# and their HOME: nothing of root's. Clients running as root reach their
# socket all the same. KWin runs as a copy of its binary, without the file
# capability the packaged one carries, which a container refuses to exec.

# shellcheck source-path=SCRIPTDIR source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

wl_pids=()  # what this shell started, oldest first
wl_compositor_pid=0
wl_dir=""
wl_session_bus=""  # KWin's and GNOME Shell's
wl_report_fd=""  # serve's descriptor, which the compositor does not get
wl_guest=65534  # sway's user when this shell is root's

wl_fail() {
  echo "wayland_session: $*" >&2
}

# Ends the script with exit 1 unless every tool is there; `name` speaks.
wl_require() { session_require "$@"; }  # name, tools...

# Sets the caller's locals from the options.
wl_options() {
  while (($#)); do
    case $1 in
      --compositor)
        [[ ${2:-} =~ ^(weston|sway|kwin|gnome|phoc|cage)$ ]] ||
          { wl_fail "--compositor takes weston, sway, kwin, gnome, phoc or cage"; return 2; }
        compositor=$2
        shift
        ;;
      --size)
        [[ ${2:-} =~ ^[1-9][0-9]{0,4}x[1-9][0-9]{0,4}$ ]] ||
          { wl_fail "--size takes WIDTHxHEIGHT, as 1024x768"; return 2; }
        size=$2
        size_given=yes
        shift
        ;;
      --scale)
        [[ ${2:-} =~ ^[1-8](\.[0-9]{1,3})?$ ]] ||
          { wl_fail "--scale takes a number from 1 to 8, as 2 or 1.5"; return 2; }
        scale=$2
        shift
        ;;
      --socket)
        [[ ${2:-} =~ ^[A-Za-z0-9][A-Za-z0-9._-]{0,63}$ ]] ||
          { wl_fail "--socket takes a name of letters, digits, '.', '_' and '-'"; return 2; }
        socket=$2
        shift
        ;;
      --shell)
        [[ ${2:-} =~ ^[a-z0-9-]+\.so$ ]] || { wl_fail "--shell takes a module, as kiosk-shell.so"; return 2; }
        shell=$2
        shift
        ;;
      --second-output)
        [[ ${2:-} =~ ^[1-8]$ ]] || { wl_fail "--second-output takes a scale from 1 to 8"; return 2; }
        second=$2
        shift
        ;;
      --no-panel) panel=no ;;
      --server-frames) frames=server ;;
      --protocol-log) debug=server ;;
      --background)
        [[ ${2:-} =~ ^[0-9A-Fa-f]{6}$ ]] || { wl_fail "--background takes RRGGBB, as 204060"; return 2; }
        background=$2
        shift
        ;;
      --log)
        [[ -n ${2:-} ]] || { wl_fail "--log takes a file"; return 2; }
        log=$2
        shift
        ;;
      --timeout)
        [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { wl_fail "--timeout takes a whole number of seconds"; return 2; }
        timeout=$2
        shift
        ;;
      *)
        wl_fail "unknown option: $1"
        return 2
        ;;
    esac
    shift
  done
  if [[ $compositor != weston ]]; then
    local option
    for option in socket shell panel background; do
      [[ ${!option} == default ]] ||
        { wl_fail "$compositor takes no --${option/panel/no-panel}"; return 2; }
    done
  fi
  if [[ -n $second && $compositor != sway ]]; then
    wl_fail "only sway takes --second-output"
    return 2
  fi
  if [[ $scale == *.* && $compositor != kwin ]]; then
    wl_fail "only kwin takes a fractional --scale"
    return 2
  fi
  if [[ $compositor == cage && ($scale != 1 || $size_given == yes) ]]; then
    wl_fail "cage takes no --size or --scale: its headless output is 1280x720 at scale 1"
    return 2
  fi
  if [[ $frames == server && $compositor != cage ]]; then
    wl_fail "only cage takes --server-frames"
    return 2
  fi
}

wl_stop() {
  local i
  for ((i = ${#wl_pids[@]} - 1; i >= 0; i--)); do session_end "${wl_pids[i]}"; done
  wl_pids=()
  wl_compositor_pid=0
  wl_session_bus=""
  if [[ -n $wl_dir ]]; then rm -rf "$wl_dir"; fi
  wl_dir=""
}

# In the background, with its output to `log` and an environment of its
# own; it gets SIGTERM when this shell ends, however that happens (setpriv
# sets the death signal after it changes user, which would clear it).
wl_spawn() {  # log, setpriv options..., --, environment..., command...
  local log=$1 privileges=()
  shift
  while [[ $1 != -- ]]; do
    privileges+=("$1")
    shift
  done
  shift
  if [[ -n $wl_report_fd ]]; then
    setpriv "${privileges[@]}" --pdeathsig TERM env -i "$@" {wl_report_fd}>&- </dev/null >>"$log" 2>&1 &
  else
    setpriv "${privileges[@]}" --pdeathsig TERM env -i "$@" </dev/null >>"$log" 2>&1 &
  fi
  wl_pids+=("$!")
}

# Whether the compositor still runs; one line if not.
wl_running() {  # name, log
  kill -0 "$wl_compositor_pid" 2>/dev/null && return
  wl_fail "$1 ended before it was ready$(session_see "$2")"
  return 1
}

wl_weston_ini() {
  local colour=0xff$background
  printf '%s\n' "[core]" "idle-time=0" \
    "[shell]" "background-color=$colour" "panel-position=$([[ $panel == yes ]] && echo top || echo none)" \
    "locking=false" "animation=none" "close-animation=none" "startup-animation=none" \
    "focus-animation=none" "[input-method]" "path=" >"$wl_dir/weston.ini"
}

wl_scene() {
  XDG_RUNTIME_DIR=$wl_dir WAYLAND_DISPLAY=$socket weston-debug scene-graph 2>/dev/null
}

# Whether the scene's view of that description is on an output: weston
# lists a view as soon as the shell makes it, before its first buffer
# gives it a size and a place.
wl_on_output() {  # scene, description
  local block=${1#*"$2"}
  [[ $block != "$1" ]] || return 1
  block=${block%%View *}
  block=${block%%Layer *}
  [[ $block == *"outputs: "* ]]
}

# The desktop shell is a client of weston's own: until it has drawn, a
# window would land on an output with nothing under it, or beside a panel
# that takes its room only later.
wl_weston_ready() {
  local scene
  [[ -S $wl_dir/$socket ]] || return 1
  scene=$(wl_scene) || return 1
  [[ $scene == *"Output 0"* ]] || return 1
  [[ $shell == desktop-shell.so ]] || return 0
  wl_on_output "$scene" "background for output" || return 1
  [[ $panel == no ]] || wl_on_output "$scene" "panel for output"
}

wl_start_weston() {
  session_have wayland_session weston weston-debug || return
  wl_weston_ini
  wl_spawn "$log" -- PATH="$PATH" HOME="$wl_dir" XDG_RUNTIME_DIR="$wl_dir" WAYLAND_DEBUG="$debug" \
    weston --backend=headless-backend.so --use-pixman --debug --config="$wl_dir/weston.ini" \
    --socket="$socket" --shell="$shell" --width="${size%x*}" --height="${size#*x}" --scale="$scale"
  wl_compositor_pid=${wl_pids[-1]}
  wl_wait weston wl_weston_ready || return
  export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$wl_dir
  unset SWAYSOCK
}

wl_swaymsg() {
  SWAYSOCK=$wl_dir/ipc.sock swaymsg "$@" 2>/dev/null
}

# Sway names its socket itself: the first free wayland-N of its directory.
wl_sway_socket() {
  local path
  for path in "$wl_dir"/wayland-*; do
    [[ -S $path ]] && { echo "${path##*/}"; return; }
  done
  return 1
}

wl_sway_ready() {
  local active
  wl_swaymsg -t get_version >/dev/null || return 1
  active=$(wl_swaymsg -t get_outputs | grep -c '"active": true')
  ((active == ${second:+1} + 1)) || return 1
  wl_sway_socket >/dev/null
}

wl_start_sway() {
  session_have wayland_session sway swaymsg || return
  local width=${size%x*} height=${size#*x}
  {
    echo "xwayland disable"
    echo "output HEADLESS-1 resolution $((width * scale))x$((height * scale)) position 0 0 scale $scale"
    if [[ -n $second ]]; then
      echo "output HEADLESS-2 resolution $((width * second))x$((height * second)) position $width 0 scale $second"
    fi
  } >"$wl_dir/config"
  local user=()
  wl_as_guest || return
  wl_spawn "$log" "${user[@]}" -- \
    PATH="$PATH" HOME="$wl_dir" XDG_RUNTIME_DIR="$wl_dir" SWAYSOCK="$wl_dir/ipc.sock" WAYLAND_DEBUG="$debug" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=$((${second:+1} + 1)) \
    sway --config "$wl_dir/config"
  wl_compositor_pid=${wl_pids[-1]}
  wl_wait sway wl_sway_ready || return
  WAYLAND_DISPLAY=$(wl_sway_socket)
  export WAYLAND_DISPLAY XDG_RUNTIME_DIR=$wl_dir SWAYSOCK=$wl_dir/ipc.sock
}

# Sets the caller's `user` to setpriv's options for uid 65534 when this
# shell is root's, and gives that user the runtime directory.
wl_as_guest() {
  user=()
  ((EUID == 0)) || return 0
  user=(--reuid="$wl_guest" --regid="$wl_guest" --clear-groups)
  chown -R "$wl_guest:$wl_guest" "$wl_dir" || { wl_fail "cannot give $wl_dir to uid $wl_guest"; return 1; }
}

# A message bus of the session's own, at $wl_dir/NAME, that starts no
# services: what a compositor asks of one that is not there fails at once,
# and nothing outlives the session.
wl_bus() {  # name, setpriv options...
  local name=$1
  shift
  printf '%s\n' '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"' \
    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">' \
    "<busconfig><type>session</type><listen>unix:path=$wl_dir/$name</listen>" \
    '<auth>EXTERNAL</auth><policy context="default"><allow user="*"/>' \
    '<allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/>' \
    '</policy></busconfig>' >"$wl_dir/$name.conf"
  ((EUID != 0)) || chown "$wl_guest:$wl_guest" "$wl_dir/$name.conf"
  wl_spawn "$log" "$@" -- PATH="$PATH" dbus-daemon --config-file="$wl_dir/$name.conf" --nofork --nopidfile
  local pid=${wl_pids[-1]} deadline=$(($(session_micros) + timeout * 1000000))
  until [[ -S $wl_dir/$name ]]; do
    kill -0 "$pid" 2>/dev/null || { wl_fail "the $name message bus ended$(session_see "$log")"; return 1; }
    (($(session_micros) < deadline)) || { wl_fail "the $name message bus did not start"; return 1; }
    sleep 0.01
  done
}

wl_gdbus() {
  DBUS_SESSION_BUS_ADDRESS=$wl_session_bus gdbus call --session "$@" 2>/dev/null
}

wl_kwin_ready() {
  [[ -S $wl_dir/$socket ]] || return 1
  [[ $(wl_gdbus --dest org.kde.KWin --object-path /org/kde/KWin/ScreenShot2 \
    --method org.freedesktop.DBus.Introspectable.Introspect) == *CaptureArea* ]]
}

# The logical size is the output's; --scale makes the mode that times
# larger, a fractional one offered as such.
wl_start_kwin() {
  session_have wayland_session kwin_wayland dbus-daemon gdbus || return
  cp "$(command -v kwin_wayland)" "$wl_dir/kwin_wayland" || { wl_fail "cannot copy kwin_wayland"; return 1; }
  wl_bus bus || return
  wl_session_bus=unix:path=$wl_dir/bus
  wl_spawn "$log" -- PATH="$PATH" HOME="$wl_dir" XDG_RUNTIME_DIR="$wl_dir" WAYLAND_DEBUG="$debug" \
    DBUS_SESSION_BUS_ADDRESS="$wl_session_bus" KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 \
    "$wl_dir/kwin_wayland" --virtual --no-lockscreen --no-global-shortcuts --no-kactivities \
    --socket "$socket" --width "${size%x*}" --height "${size#*x}" --scale "$scale"
  wl_compositor_pid=${wl_pids[-1]}
  wl_wait kwin wl_kwin_ready || return
  export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$wl_dir DBUS_SESSION_BUS_ADDRESS=$wl_session_bus
  unset SWAYSOCK
}

# GNOME Shell's Eval, which its unsafe mode allows: true when `script`
# gives true.
wl_gnome_eval() {  # script
  [[ $(wl_gdbus --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1") == "(true, 'true')" ]]
}

wl_gnome_started() {
  [[ -S $wl_dir/$socket ]] && wl_gnome_eval '!Main.layoutManager._startingUp'
}

wl_gnome_state() {
  wl_gdbus --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig \
    --method org.gnome.Mutter.DisplayConfig.GetCurrentState
}

wl_gnome_scaled() {
  [[ $(wl_gnome_state) == *"[(0, 0, $scale.0, uint32 0, true,"* ]]
}

# Mutter's virtual monitor has the mode it was made with; its scale is set
# as the display settings set it.
wl_gnome_scale() {
  local state serial connector mode
  state=$(wl_gnome_state) || { wl_fail "GNOME Shell's display configuration does not answer"; return 1; }
  [[ $state =~ ^\(uint32\ ([0-9]+),\ \[\(\(\'([^\']+)\' ]] || { wl_fail "no monitor in $state"; return 1; }
  serial=${BASH_REMATCH[1]}
  connector=${BASH_REMATCH[2]}
  [[ $state =~ \[\(\'([0-9]+x[0-9]+@[0-9.]+)\' ]] || { wl_fail "no mode in $state"; return 1; }
  mode=${BASH_REMATCH[1]}
  wl_gdbus --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig \
    --method org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig "$serial" 1 \
    "[(0, 0, $scale.0, uint32 0, true, [('$connector', '$mode', @a{sv} {})])]" "@a{sv} {}" >/dev/null ||
    { wl_fail "GNOME Shell refused scale $scale"; return 1; }
  wl_wait gnome-shell wl_gnome_scaled
}

# A session mode of the user's without the overview, which GNOME Shell
# would open at start-up over every window, and without notifications,
# which would lie over them. Unsafe mode lets the tests ask the shell
# through Eval what it shows.
wl_start_gnome() {
  session_have wayland_session gnome-shell dbus-daemon gdbus || return
  mkdir -p "$wl_dir/share/gnome-shell/modes"
  echo '{"parentMode": "user", "hasOverview": false, "hasNotifications": false,' \
    '"showWelcomeDialog": false}' >"$wl_dir/share/gnome-shell/modes/varnholt-test.json"
  local user=()
  wl_as_guest || return
  wl_bus bus "${user[@]}" || return
  wl_session_bus=unix:path=$wl_dir/bus
  wl_bus system_bus "${user[@]}" || return
  wl_spawn "$log" "${user[@]}" -- PATH="$PATH" HOME="$wl_dir" XDG_RUNTIME_DIR="$wl_dir" \
    XDG_DATA_DIRS="$wl_dir/share:/usr/local/share:/usr/share" WAYLAND_DEBUG="$debug" \
    DBUS_SESSION_BUS_ADDRESS="$wl_session_bus" DBUS_SYSTEM_BUS_ADDRESS="unix:path=$wl_dir/system_bus" \
    gnome-shell --headless --wayland --no-x11 --unsafe-mode --mode=varnholt-test \
    --wayland-display "$socket" --virtual-monitor "$((${size%x*} * scale))x$((${size#*x} * scale))"
  wl_compositor_pid=${wl_pids[-1]}
  wl_wait gnome-shell wl_gnome_started || return
  if ((scale != 1)); then wl_gnome_scale || return; fi
  export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$wl_dir DBUS_SESSION_BUS_ADDRESS=$wl_session_bus
  unset SWAYSOCK
}

# A wlroots compositor has an output once grim can take it.
wl_wlroots_ready() {
  [[ -S $wl_dir/$socket ]] &&
    XDG_RUNTIME_DIR=$wl_dir WAYLAND_DISPLAY=$socket grim -t ppm - >/dev/null 2>&1
}

wl_start_phoc() {
  session_have wayland_session phoc grim || return
  local width=${size%x*} height=${size#*x}
  printf '%s\n' "[core]" "xwayland=false" "[output:HEADLESS-1]" \
    "mode=$((width * scale))x$((height * scale))" "scale=$scale" >"$wl_dir/phoc.ini"
  local user=()
  wl_as_guest || return
  wl_spawn "$log" "${user[@]}" -- PATH="$PATH" HOME="$wl_dir" XDG_RUNTIME_DIR="$wl_dir" \
    WAYLAND_DEBUG="$debug" WLR_BACKENDS=headless WLR_RENDERER=pixman GSETTINGS_BACKEND=memory \
    phoc -C "$wl_dir/phoc.ini"
  wl_compositor_pid=${wl_pids[-1]}
  wl_wait phoc wl_wlroots_ready || return
  export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$wl_dir
  unset SWAYSOCK
}

# Cage is a kiosk for one program and ends with it: that program waits for
# cage's end, as it gets SIGTERM then, and any client may connect meanwhile.
wl_start_cage() {
  session_have wayland_session cage grim || return
  local user=() options=()
  [[ $frames != server ]] || options=(-d)
  wl_as_guest || return
  wl_spawn "$log" "${user[@]}" -- PATH="$PATH" HOME="$wl_dir" XDG_RUNTIME_DIR="$wl_dir" \
    WAYLAND_DEBUG="$debug" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    cage "${options[@]}" -- setpriv --pdeathsig TERM sleep infinity
  wl_compositor_pid=${wl_pids[-1]}
  wl_wait cage wl_wlroots_ready || return
  export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$wl_dir
  unset SWAYSOCK
}

wl_wait() {  # name, test
  local name=$1 ready=$2 deadline=$(($(session_micros) + timeout * 1000000))
  until "$ready"; do
    wl_running "$name" "$log" || return 1
    if (($(session_micros) > deadline)); then
      wl_fail "$name was not ready within $timeout s$(session_see "$log")"
      return 1
    fi
    sleep 0.02
  done
}

# The directory sway's user must reach: below TMPDIR when it can, else
# below /tmp.
wl_scratch_parent() {
  local parent=${TMPDIR:-/tmp}
  if [[ $compositor =~ ^(sway|gnome|phoc|cage)$ ]] && ((EUID == 0)) &&
    ! setpriv --reuid="$wl_guest" --regid="$wl_guest" --clear-groups test -x "$parent" 2>/dev/null; then
    parent=/tmp
  fi
  echo "$parent"
}

wl_start() {
  local compositor=weston size=1024x768 scale=1 socket=default shell=default panel=default
  local background=default log=/dev/null timeout=10 debug="" second="" frames=client size_given=no
  wl_options "$@" || return
  session_have wayland_session setpriv || return
  [[ $socket != default ]] || socket=wayland-0
  [[ $shell != default ]] || shell=desktop-shell.so
  [[ $panel != default ]] || panel=yes
  [[ $background != default ]] || background=204060
  if ((wl_compositor_pid != 0)); then
    wl_fail "this shell runs a session already"
    return 2
  fi
  session_truncate wayland_session "$log" || return
  local parent
  parent=$(wl_scratch_parent)
  wl_dir=$(mktemp -d "$parent/wayland-session.XXXXXX") || { wl_fail "cannot make a runtime directory"; return 1; }
  if [[ $wl_dir =~ [[:space:]] ]]; then
    wl_fail "the runtime directory $wl_dir has white space in its path (set TMPDIR)"
    wl_stop
    return 2
  fi
  chmod 0700 "$wl_dir"
  local status=0
  "wl_start_$compositor" || status=$?
  ((status == 0)) || wl_stop
  return "$status"
}

wl_serve_usage() {
  echo "usage: scripts/lib/wayland_session.sh serve [--fd N]" \
    "[--compositor weston|sway|kwin|gnome|phoc|cage] [--size WxH] [--scale N] [--second-output N]" \
    "[--socket NAME] [--shell MODULE] [--no-panel] [--background RRGGBB] [--server-frames]" \
    "[--log FILE] [--protocol-log] [--timeout SECONDS]" >&2
  exit 2
}

wl_serve() {
  session_serve_options wayland_session wl_serve_usage "$@"
  local fd=$session_fd
  trap 'exit 0' TERM HUP INT
  trap 'trap "" TERM HUP INT; wl_stop' EXIT
  wl_report_fd=$fd
  local status=0
  wl_start "${session_options[@]}" || status=$?
  ((status == 0)) || exit "$status"
  printf '%s %s %s %s %s\n' "$WAYLAND_DISPLAY" "$XDG_RUNTIME_DIR" "$wl_compositor_pid" \
    "${SWAYSOCK:--}" "${wl_session_bus:--}" >&"$fd" || exit 1
  exec {fd}>&-
  wait "$wl_compositor_pid" 2>/dev/null
  wl_fail "the compositor on $WAYLAND_DISPLAY ended"
  exit 1
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -uo pipefail
  [[ ${1:-} == serve ]] || wl_serve_usage
  shift
  # SIGTERM when the parent dies, so that the session goes with it.
  if [[ -z ${WAYLAND_SESSION_WATCHED:-} ]]; then
    session_have wayland_session setpriv || exit 2
    WAYLAND_SESSION_WATCHED=1 exec setpriv --pdeathsig TERM "$BASH" "${BASH_SOURCE[0]}" serve "$@"
  fi
  unset WAYLAND_SESSION_WATCHED
  wl_serve "$@"
fi
