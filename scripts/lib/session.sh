#!/usr/bin/env bash
# What the display sessions share, sourced by x_session.sh and
# wayland_session.sh: each passes its own name, which its lines speak in.

# Ends the script with exit 1 unless every tool is there; `name` speaks.
session_require() {  # name, tools...
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
  done
}

session_have() {  # name, tools...
  local name=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    echo "$name: $tool is not installed (scripts/install-deps.sh --test)" >&2
    return 2
  done
}

session_micros() {
  echo "${EPOCHREALTIME//[!0-9]/}"
}

session_see() {  # log
  [[ $1 == /dev/null ]] || echo " (see $1)"
}

session_truncate() {  # name, log
  { : >"$2"; } 2>/dev/null || { echo "$1: cannot write the log $2" >&2; return 2; }
}

# SIGCONT too, for a stopped process; SIGKILL if it is still there 5 s on.
session_end() {  # pid
  local pid=$1 i
  kill -TERM "$pid" 2>/dev/null || true
  kill -CONT "$pid" 2>/dev/null || true
  for ((i = 0; i < 500; ++i)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# serve's own option, --fd N (default 1), taken out of the rest, which are
# the session's: sets session_fd and session_options. Calls `usage` for a
# bad one, and exits 2 when the descriptor is not open for writing.
session_serve_options() {  # name, usage, options...
  local name=$1 usage=$2
  shift 2
  session_fd=1
  session_options=()
  while (($#)); do
    case $1 in
      --fd)
        [[ ${2:-} =~ ^[0-9]+$ ]] || "$usage"
        session_fd=$2
        shift 2
        ;;
      -h | --help) "$usage" ;;
      *)
        session_options+=("$1")
        shift
        ;;
    esac
  done
  if ! { true >&"$session_fd"; } 2>/dev/null; then
    echo "$name: descriptor $session_fd is not open for writing" >&2
    exit 2
  fi
}
