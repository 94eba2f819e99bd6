#!/usr/bin/env bash
# A headless Wayland compositor of the caller's own: weston, or sway run as
# an unprivileged user. Each session has a fresh runtime directory (mode
# 0700) and a configuration of its own; it is ready once the compositor
# really serves clients (weston: its shell has put the background, and the
# panel where there is one, on the output; sway: its IPC answers and its
# output is active), not merely once it runs. Whatever a session starts ends
# with the shell that started it, even one that is killed outright.
#
# Sourced, it gives
#   wl_start [OPTIONS]            the session; exports WAYLAND_DISPLAY and
#                                 XDG_RUNTIME_DIR (and SWAYSOCK for sway) and
#                                 sets wl_compositor_pid
#   wl_stop                       stops what it started, by PID, and removes
#                                 the runtime directory
#   wl_require NAME TOOL...       exit 1 unless every tool is there
# Call them in the script's own shell, not in a subshell or $(...). They
# return 0 once ready, 1 when it did not come up, 2 for bad options or a
# missing tool, with one line on standard error for each failure.
#
# Run, it serves one session to another program:
#   scripts/lib/wayland_session.sh serve [--fd N] [OPTIONS]
# writes "WAYLAND_DISPLAY XDG_RUNTIME_DIR COMPOSITOR_PID SWAYSOCK" (SWAYSOCK
# "-" for weston) on descriptor N (default: 1) once ready, and stops the
# session when it gets SIGTERM, SIGHUP or SIGINT or its parent dies (exit
# 0), or when the compositor ends by itself (exit 1). Exit 1 too when the
# session did not come up, 2 for bad arguments or a missing tool.
#
# OPTIONS:
#   --compositor weston|sway  which one (default weston)
#   --size WxH            the output's logical size (default 1024x768)
#   --scale N             the output's integer scale (default 1)
#   --second-output N     sway: a second output of the same logical size,
#                         right of the first, at scale N
#   --socket NAME         weston's socket (default wayland-0); sway names
#                         its own
#   --shell MODULE        weston's shell (default desktop-shell.so)
#   --no-panel            desktop-shell without its panel
#   --background RRGGBB   desktop-shell's background (default 204060)
#   --log FILE            the compositor's output (default: none)
#   --protocol-log        every message between the compositor and its
#                         clients into that output (WAYLAND_DEBUG=server)
#   --timeout SECONDS     how long it may take to be ready (default 10)
#
# Started by root, sway runs as uid and gid 65534 (it is not meant to run as
# root), so its runtime directory is made where that user can reach it and
# holds all it reads, its configuration and its HOME: nothing of root's.
# Clients running as root reach its socket all the same.

# shellcheck source-path=SCRIPTDIR source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

wl_pids=()  # what this shell started, oldest first
wl_compositor_pid=0
wl_dir=""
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
        [[ ${2:-} == weston || ${2:-} == sway ]] ||
          { wl_fail "--compositor takes weston or sway"; return 2; }
        compositor=$2
        shift
        ;;
      --size)
        [[ ${2:-} =~ ^[1-9][0-9]{0,4}x[1-9][0-9]{0,4}$ ]] ||
          { wl_fail "--size takes WIDTHxHEIGHT, as 1024x768"; return 2; }
        size=$2
        shift
        ;;
      --scale)
        [[ ${2:-} =~ ^[1-8]$ ]] || { wl_fail "--scale takes a whole number from 1 to 8"; return 2; }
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
  if [[ $compositor == sway ]]; then
    local option
    for option in socket shell panel background; do
      [[ ${!option} == default ]] || { wl_fail "sway takes no --${option/panel/no-panel}"; return 2; }
    done
  elif [[ -n $second ]]; then
    wl_fail "weston's headless back end takes no --second-output"
    return 2
  fi
}

wl_stop() {
  local i
  for ((i = ${#wl_pids[@]} - 1; i >= 0; i--)); do session_end "${wl_pids[i]}"; done
  wl_pids=()
  wl_compositor_pid=0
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
  if ((EUID == 0)); then
    user=(--reuid="$wl_guest" --regid="$wl_guest" --clear-groups)
    chown -R "$wl_guest:$wl_guest" "$wl_dir" || { wl_fail "cannot give $wl_dir to uid $wl_guest"; return 1; }
  fi
  wl_spawn "$log" "${user[@]}" -- \
    PATH="$PATH" HOME="$wl_dir" XDG_RUNTIME_DIR="$wl_dir" SWAYSOCK="$wl_dir/ipc.sock" WAYLAND_DEBUG="$debug" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_HEADLESS_OUTPUTS=$((${second:+1} + 1)) \
    sway --config "$wl_dir/config"
  wl_compositor_pid=${wl_pids[-1]}
  wl_wait sway wl_sway_ready || return
  WAYLAND_DISPLAY=$(wl_sway_socket)
  export WAYLAND_DISPLAY XDG_RUNTIME_DIR=$wl_dir SWAYSOCK=$wl_dir/ipc.sock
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
  if [[ $compositor == sway ]] && ((EUID == 0)) &&
    ! setpriv --reuid="$wl_guest" --regid="$wl_guest" --clear-groups test -x "$parent" 2>/dev/null; then
    parent=/tmp
  fi
  echo "$parent"
}

wl_start() {
  local compositor=weston size=1024x768 scale=1 socket=default shell=default panel=default
  local background=default log=/dev/null timeout=10 debug="" second=""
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
  echo "usage: scripts/lib/wayland_session.sh serve [--fd N] [--compositor weston|sway]" \
    "[--size WxH] [--scale N] [--second-output N] [--socket NAME] [--shell MODULE] [--no-panel]" \
    "[--background RRGGBB] [--log FILE] [--protocol-log] [--timeout SECONDS]" >&2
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
  printf '%s %s %s %s\n' "$WAYLAND_DISPLAY" "$XDG_RUNTIME_DIR" "$wl_compositor_pid" \
    "${SWAYSOCK:--}" >&"$fd" || exit 1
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
