#!/usr/bin/env bash
# An Xvfb of the caller's own, with openbox on it if asked. The server picks
# a free display number itself; the session is ready once the window
# manager has taken a probe window in hand (given it WM_STATE), not merely
# once it runs. Whatever a session starts ends with the shell that started
# it, even one that is killed outright.
#
# Sourced, it gives
#   x_start [OPTIONS]             the session; exports DISPLAY and sets
#                                 x_server_pid and x_manager_pid (0: none)
#   x_start_openbox [--log FILE] [--timeout SECONDS]
#                                 openbox alone, on the $DISPLAY there is
#   x_stop                        stops what they started, by PID
#   x_require NAME TOOL...        exit 1 unless every tool is there
# Call them in the script's own shell, not in a subshell or $(...). They
# return 0 once ready, 1 when it did not come up, 2 for bad options or a
# missing tool, with one line on standard error for each failure.
#
# Run, it serves one session to another program:
#   scripts/lib/x_session.sh serve [--fd N] [OPTIONS]
# writes "DISPLAY SERVER_PID MANAGER_PID" (0 without openbox) on descriptor
# N (default: 1) once ready, and stops the session when it gets SIGTERM,
# SIGHUP or SIGINT or its parent dies (exit 0), or when the server ends by
# itself (exit 1). Exit 1 too when the session did not come up, 2 for bad
# arguments or a missing tool.
#
# OPTIONS:
#   --screen WxHxD        the screen (default 1280x1024x24)
#   --no-shm              without the MIT-SHM extension
#   --no-composite        without the Composite extension (and so without
#                         the 32-bit visual it adds)
#   --no-backing-store    without backing store
#   --openbox             with openbox as the window manager
#   --log FILE            the server's and openbox's output (default: none)
#   --timeout SECONDS     how long each may take to be ready (default 10)

# shellcheck source-path=SCRIPTDIR source=session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

x_pids=()  # what this shell started, oldest first
x_server_pid=0
x_manager_pid=0
x_dir=""
x_report_fd=""  # serve's descriptor, which the server and openbox do not get

x_fail() {
  echo "x_session: $*" >&2
}

# Ends the script with exit 1 unless every tool is there; `name` speaks.
x_require() { session_require "$@"; }  # name, tools...

# Sets the caller's locals from the options; `manager` takes only those
# that concern openbox.
x_options() {  # server|manager, options...
  local kind=$1
  shift
  while (($#)); do
    case $kind:$1 in
      server:--screen)
        [[ ${2:-} =~ ^[1-9][0-9]*x[1-9][0-9]*x[1-9][0-9]*$ ]] ||
          { x_fail "--screen takes WIDTHxHEIGHTxDEPTH, as 1280x1024x24"; return 2; }
        screen=$2
        shift
        ;;
      server:--no-shm) shm=no ;;
      server:--no-composite) composite=no ;;
      server:--no-backing-store) backing=no ;;
      server:--openbox) manager=yes ;;
      *:--log)
        [[ -n ${2:-} ]] || { x_fail "--log takes a file"; return 2; }
        log=$2
        shift
        ;;
      *:--timeout)
        [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { x_fail "--timeout takes a whole number of seconds"; return 2; }
        timeout=$2
        shift
        ;;
      *)
        x_fail "unknown option: $1"
        return 2
        ;;
    esac
    shift
  done
}

x_stop() {
  local i
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do session_end "${x_pids[i]}"; done
  x_pids=()
  x_server_pid=0
  x_manager_pid=0
  if [[ -n $x_dir ]]; then rm -rf "$x_dir"; fi
  x_dir=""
}

# In the background, with its output to `log`; it gets SIGTERM when this
# shell ends, however that happens.
x_spawn() {  # log, command...
  local log=$1
  shift
  if [[ -n $x_report_fd ]]; then
    setpriv --pdeathsig TERM "$@" {x_report_fd}>&- </dev/null >>"$log" 2>&1 &
  else
    setpriv --pdeathsig TERM "$@" </dev/null >>"$log" 2>&1 &
  fi
  x_pids+=("$!")
}

x_start() {
  local screen=1280x1024x24 shm=yes composite=yes backing=yes manager=no log=/dev/null timeout=10
  x_options server "$@" || return
  session_have x_session Xvfb setpriv || return
  if [[ $manager == yes ]]; then session_have x_session openbox xprop xmessage || return; fi
  if ((x_server_pid != 0)); then
    x_fail "this shell runs a session already"
    return 2
  fi
  session_truncate x_session "$log" || return
  x_dir=$(mktemp -d "${TMPDIR:-/tmp}/x-session.XXXXXX") || { x_fail "cannot make a scratch directory"; return 1; }

  # Xvfb writes the number it took to -displayfd once it listens.
  local ready
  exec {ready}>"$x_dir/display"
  local args=(-displayfd "$ready" -screen 0 "$screen" -nolisten tcp -noreset)
  if [[ $shm == no ]]; then args+=(-extension MIT-SHM); fi
  if [[ $composite == no ]]; then args+=(-extension Composite); fi
  if [[ $backing == no ]]; then args+=(-bs); fi
  x_spawn "$log" Xvfb "${args[@]}"
  x_server_pid=${x_pids[-1]}
  exec {ready}>&-

  local deadline=$(($(session_micros) + timeout * 1000000)) number=""
  until IFS= read -r number 2>/dev/null <"$x_dir/display" && [[ $number =~ ^[0-9]+$ ]]; do
    if ! kill -0 "$x_server_pid" 2>/dev/null; then
      x_fail "Xvfb ended before it took a display$(session_see "$log")"
      x_stop
      return 1
    fi
    if (($(session_micros) > deadline)); then
      x_fail "Xvfb took no display within $timeout s$(session_see "$log")"
      x_stop
      return 1
    fi
    sleep 0.01
  done
  if [[ $manager == yes ]] && ! x_manage ":$number" "$log" "$timeout"; then
    x_stop
    return 1
  fi
  export DISPLAY=:$number
}

x_start_openbox() {
  local log=/dev/null timeout=10
  x_options manager "$@" || return
  session_have x_session openbox setpriv xprop xmessage || return
  if [[ -z ${DISPLAY:-} ]]; then
    x_fail "no DISPLAY to start openbox on"
    return 2
  fi
  if ((x_manager_pid != 0)); then
    x_fail "this shell runs openbox already"
    return 2
  fi
  session_truncate x_session "$log" || return
  x_manage "$DISPLAY" "$log" "$timeout" && return
  session_end "$x_manager_pid"
  local kept=() pid
  for pid in "${x_pids[@]}"; do
    [[ $pid == "$x_manager_pid" ]] || kept+=("$pid")
  done
  x_pids=("${kept[@]}")
  x_manager_pid=0
  return 1
}

x_managed() {  # display, window name
  [[ $(DISPLAY=$1 xprop -name "$2" WM_STATE 2>/dev/null) == *"window state"* ]]
}

# openbox names itself before it takes windows in hand, and a window mapped
# in between stays unmanaged: each probe is a new window, given longer than
# the one before, until one gets WM_STATE.
x_manage() {  # display, log, timeout
  local display=$1 log=$2 timeout=$3
  x_spawn "$log" env DISPLAY="$display" openbox --sm-disable
  x_manager_pid=${x_pids[-1]}
  local deadline=$(($(session_micros) + timeout * 1000000)) patience=200000 attempt=0
  local name probe until managed=no
  while [[ $managed == no ]]; do
    if ! kill -0 "$x_manager_pid" 2>/dev/null; then
      x_fail "openbox ended before it managed a window on $display$(session_see "$log")"
      return 1
    fi
    if (($(session_micros) > deadline)); then
      x_fail "openbox managed no window on $display within $timeout s$(session_see "$log")"
      return 1
    fi
    name=x-session-probe-$$-$((++attempt))
    DISPLAY=$display xmessage -title "$name" -geometry 16x16+0+0 "" </dev/null >/dev/null 2>&1 &
    probe=$!
    until=$(($(session_micros) + patience))
    while (($(session_micros) < until)); do
      if x_managed "$display" "$name"; then
        managed=yes
        break
      fi
      sleep 0.02
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    patience=$((patience < 1000000 ? patience * 2 : 2000000))
  done
  # Gone from the client list too, for callers that count windows.
  local i
  for ((i = 0; i < 100; ++i)); do
    [[ $(DISPLAY=$display xprop -root -notype _NET_CLIENT_LIST 2>/dev/null) == *0x* ]] || break
    sleep 0.01
  done
}

x_serve_usage() {
  echo "usage: scripts/lib/x_session.sh serve [--fd N] [--screen WxHxD] [--no-shm]" \
    "[--no-composite] [--no-backing-store] [--openbox] [--log FILE] [--timeout SECONDS]" >&2
  exit 2
}

x_serve() {
  session_serve_options x_session x_serve_usage "$@"
  local fd=$session_fd
  trap 'exit 0' TERM HUP INT
  trap 'trap "" TERM HUP INT; x_stop' EXIT
  x_report_fd=$fd
  local status=0
  x_start "${session_options[@]}" || status=$?
  ((status == 0)) || exit "$status"
  printf '%s %s %s\n' "$DISPLAY" "$x_server_pid" "$x_manager_pid" >&"$fd" || exit 1
  exec {fd}>&-
  wait "$x_server_pid"
  x_fail "the server on $DISPLAY ended"
  exit 1
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  set -uo pipefail
  [[ ${1:-} == serve ]] || x_serve_usage
  shift
  # SIGTERM when the parent dies, so that the session goes with it.
  if [[ -z ${X_SESSION_WATCHED:-} ]]; then
    session_have x_session setpriv || exit 2
    X_SESSION_WATCHED=1 exec setpriv --pdeathsig TERM "$BASH" "${BASH_SOURCE[0]}" serve "$@"
  fi
  unset X_SESSION_WATCHED
  x_serve "$@"
fi
