#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing)
# needs and that this machine lacks. Needs root, or sudo, only when
# something is missing.
set -euo pipefail

# The default build is the program and what it installs; the tests and
# the benchmarks (which take valgrind's callgrind.h, Cairo and DAMAGE) are
# built by the test command.
build=(cmake g++ make pkg-config libx11-dev libxext-dev libpng-dev
       libwayland-dev wayland-protocols libdecor-0-dev)
test=(libgtest-dev libbenchmark-dev libcairo2-dev libxdamage-dev valgrind
      clang libclang-rt-14-dev clang-format shellcheck procps
      xvfb openbox xdotool wmctrl x11-utils x11-xserver-utils x11-apps imagemagick
      weston sway kwin-wayland gnome-shell phoc cage grim jq util-linux dbus-daemon libglib2.0-bin
      python3-gi libdecor-0-0 libdecor-0-plugin-1-cairo python3 dbus-x11
      dpkg-dev file lintian man-db desktop-file-utils appstream
      emscripten chromium googletest)

wanted=("${build[@]}")
if [[ "${1:-}" == "--test" ]]; then wanted+=("${test[@]}"); fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps: needs root to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
echo "install-deps: installing ${missing[*]}" >&2
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
