# Sourced by the bench scripts: an Xvfb of their own on a free display
# number, with openbox if asked, both stopped by PID when the script ends.

x_pids=()

# Ends the script with exit 1 unless every tool is there; `name` speaks.
x_require() {
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
  done
}

x_stop() {
  local pid
  for pid in "${x_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${x_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  x_pids=()
}

# Polls `command` every 10 ms for up to 5 s while process `pid` lives.
x_await() {
  local pid=$1
  shift
  local i
  for ((i = 0; i < 500; ++i)); do
    kill -0 "$pid" 2>/dev/null || return 1
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.01
  done
  return 1
}

# Ours, not another server that took the number meanwhile: its lock file
# names our PID.
x_owns() {
  local number=$1 pid=$2
  [[ -r /tmp/.X$number-lock && "$(tr -d ' \n' <"/tmp/.X$number-lock")" == "$pid" ]] &&
    xdpyinfo -display ":$number"
}

# x_start WIDTHxHEIGHT [openbox]: starts the server, and the window manager
# if asked, and exports DISPLAY. Logs go to $x_logs (default: /dev/null).
x_start() {
  local geometry=$1 manager=${2:-}
  local log=${x_logs:-/dev/null}
  local number pid
  for ((number = 40; number < 400; ++number)); do
    [[ -e /tmp/.X11-unix/X$number || -e /tmp/.X$number-lock ]] && continue
    Xvfb ":$number" -screen 0 "${geometry}x24" -nolisten tcp -noreset >>"$log" 2>&1 &
    pid=$!
    if x_await "$pid" x_owns "$number" "$pid"; then
      x_pids+=("$pid")
      export DISPLAY=":$number"
      break
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [[ -n ${DISPLAY:-} && $DISPLAY == ":$number" ]] || { echo "$0: cannot start Xvfb" >&2; return 1; }
  if [[ $manager == openbox ]]; then
    openbox --sm-disable >>"$log" 2>&1 &
    pid=$!
    x_pids+=("$pid")
    x_await "$pid" wmctrl -m && x_await "$pid" x_manages ||
      { echo "$0: openbox did not start" >&2; return 1; }
  fi
}

# openbox names itself before it manages windows, and a window mapped in
# between is never shown: ready only once it has framed a probe window.
x_manages() {
  local probe i managed=1
  xlogo -geometry 16x16+0+0 >/dev/null 2>&1 &
  probe=$!
  for ((i = 0; i < 20; ++i)); do
    sleep 0.01
    [[ -n $(wmctrl -l) ]] && { managed=0; break; }
  done
  kill "$probe" 2>/dev/null
  wait "$probe" 2>/dev/null
  for ((i = 0; i < 100 && managed == 0; ++i)); do
    [[ -z $(wmctrl -l) ]] && break
    sleep 0.01
  done
  return $managed
}
