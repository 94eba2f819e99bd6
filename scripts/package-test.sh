#!/usr/bin/env bash
# Usage: scripts/package-test.sh BUILD_DIR
# Builds the Debian package from BUILD_DIR (a configured, built tree), checks
# that it asks for the versions of the libraries that the program needs, and
# checks it as a user would meet it: installed on this machine with apt-get,
# the program on PATH, its manual page, icons, desktop entry and metadata in
# place and valid, lintian without errors (warnings are printed), an
# offscreen screenshot from the installed program that shows the documented
# picture; then removed, with none of its files left. The package is never
# left installed, whatever fails, and a varnholt-demo installed before is
# there again after: put back from apt's cache, where apt keeps the very
# package it installed; with no such copy at hand it is left alone, and the
# install and removal are not checked (one line says so). Needs root, or
# sudo. Exit 0 when all passed, 1 when a check failed, 2 for bad arguments or
# a missing tool.
set -euo pipefail

me="package-test"
# What the clean-up removes: never to be set again.
readonly package=varnholt-demo
metainfo_id=org.varnholt.demo
fail() {
  echo "$me: $*" >&2
  exit 1
}
usage() {
  echo "usage: scripts/package-test.sh BUILD_DIR" >&2
  exit 2
}
[[ $# -eq 1 ]] || usage
build=$(realpath -e "$1" 2>/dev/null) || { echo "$me: no build directory '$1'" >&2; exit 2; }
[[ -f $build/CPackConfig.cmake ]] || { echo "$me: $build is not a configured build" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
for tool in cpack apt-get dpkg dpkg-deb dpkg-query lintian man desktop-file-validate appstreamcli compare; do
  command -v "$tool" >/dev/null || { echo "$me: $tool is missing (scripts/install-deps.sh --test)" >&2; exit 2; }
done

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "$me: needs root, or sudo, to install the package" >&2; exit 2; }
  as_root=(sudo)
fi

# Runs a command with its output kept in the scratch log, shown if it fails.
quietly() {
  "$@" >"$scratch/log" 2>&1 || { cat "$scratch/log" >&2; return 1; }
}
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; }
remove() { quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package"; }
apt_install() { quietly "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"; }

# The package apt installed, as it keeps it in its cache, if the files it
# holds are the ones installed: their checksums, as dpkg recorded them.
cached_copy() {
  local version arch deb
  version=$(dpkg-query -W -f='${Version}' "$package") || return 1
  arch=$(dpkg-query -W -f='${Architecture}' "$package") || return 1
  deb=/var/cache/apt/archives/${package}_${version//:/%3a}_${arch}.deb
  [[ -f $deb ]] || return 1
  cmp -s <(dpkg-deb -I "$deb" md5sums 2>/dev/null | sort) \
    <(sort "$(dpkg-query --control-path "$package" md5sums 2>/dev/null)" 2>/dev/null) || return 1
  echo "$deb"
}

scratch=$(mktemp -d)
before=""       # the copy of the package installed before, to put back
before_mark=""  # apt's mark of it: manual or auto
cleanup() {
  if [[ -n $before ]]; then
    if apt_install --reinstall --allow-downgrades "$before" &&
      quietly "${as_root[@]}" apt-mark "$before_mark" "$package"; then
      echo "$me: the $package installed before is installed again" >&2
    else
      echo "$me: could not put back the $package installed before: apt-get install $before" >&2
    fi
  elif [[ -z $kept ]] && installed; then
    remove || echo "$me: could not remove $package: remove it by hand" >&2
  fi
  rm -rf "$scratch"
}
kept=""  # set: a package installed before that stays, and nothing is installed
trap cleanup EXIT

if installed; then
  if copy=$(cached_copy); then
    before=$copy
    before_mark=$(apt-mark showauto "$package" | grep -qx "$package" && echo auto || echo manual)
    echo "$me: the $package installed before is removed for the test, and put back after" >&2
    remove || { before=""; kept=yes; fail "could not remove the $package installed before"; }
  else
    kept=yes
    echo "$me: $(dpkg-query -W -f='${Package} ${Version}' "$package") is installed here, and apt keeps" \
      "no copy to put it back with: it is left as it is, and the install and removal are not" \
      "checked (remove it to check them)" >&2
  fi
fi

echo "== building the package"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[[ -n $version ]] || fail "no package version in $build/CPackConfig.cmake"
quietly cmake --build "$build" || fail "the build in $build failed"
(cd "$scratch" && quietly cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out") ||
  fail "cpack could not build the package"
debs=("$scratch/out/${package}_${version}"_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no ${package}_${version}_*.deb"
deb=${debs[0]}

echo "== dependencies"
# The libraries loaded with dlopen, which dpkg-shlibdeps cannot see, each
# with the list of the functions the program calls in it: the package must
# ask for the oldest version that has all of them, by the library's symbols
# file (by its shlibs file where it has none), as dpkg-shlibdeps does for a
# linked library. A version of 0, the library's first, asks for none.
declare -A loaded=(
  [libx11-6]=platform/display/x11/libx11_names.h
  [libxext6]=platform/display/x11/libxext_names.h
  [libpng16-16]=platform/display/png/libpng_names.h
  [libdecor-0-0]=platform/display/wayland/libdecor_names.h
)
needed_version() {  # package list
  local symbols oldest=0 name found
  if ! symbols=$(dpkg-query --control-show "$1" symbols 2>/dev/null); then
    dpkg-query --control-show "$1" shlibs | sed -n '1s/^[^ ]* [^ ]* [^ ]* (>= \(.*\))$/\1/p'
    return
  fi
  while read -r name; do
    found=$(awk -v n="$name" '$1 ~ "^" n "@" {print $2; exit}' <<<"$symbols")
    [[ -n $found ]] || fail "$1's symbols file has no $name, which $2 lists"
    if dpkg --compare-versions "$found" gt "$oldest"; then oldest=$found; fi
  done < <(sed -n 's/^VARNHOLT_LIB[A-Z0-9]*(\([A-Za-z0-9_]*\))$/\1/p' "$source_dir/$2")
  echo "$oldest"
}
dpkg-deb -f "$deb" Depends Recommends
IFS=, read -ra entries <<<"$(dpkg-deb -f "$deb" Depends), $(dpkg-deb -f "$deb" Recommends)"
entries=("${entries[@]# }")
for library in "${!loaded[@]}"; do
  needed=$(needed_version "$library" "${loaded[$library]}") || exit 1
  [[ -n $needed ]] || fail "neither a symbols nor a shlibs file of $library gives a version"
  want=$library
  [[ $needed == 0 ]] || want="$library (>= $needed)"
  printf '%s\n' "${entries[@]}" | grep -Fxq -- "$want" ||
    fail "the package does not ask for '$want', which ${loaded[$library]} needs"
done
# Every other library, linked, is versioned by dpkg-shlibdeps; the plugin's
# interface is in its name.
for entry in "${entries[@]}"; do
  name=${entry%% *}
  [[ -v loaded[$name] || $name == libdecor-0-plugin-* || $entry == *"(>= "*")" ]] ||
    fail "the package asks for '$entry' without a version"
done

echo "== lintian"
lintian_out=$(lintian --fail-on error "$deb" 2>&1) || {
  grep -v 'running with root privileges' <<<"$lintian_out" >&2
  fail "lintian found the errors above"
}
grep -v 'running with root privileges' <<<"$lintian_out" || true

if [[ -n $kept ]]; then
  echo "$me: passed, but for the install and removal"
  exit 0
fi

echo "== installing"
apt_install "$deb" || fail "apt-get could not install $deb"
installed || fail "$package is not installed after apt-get install"
mapfile -t files < <(dpkg -L "$package")

echo "== the installed files"
[[ $(command -v varnholt-demo) == /usr/bin/varnholt-demo ]] ||
  fail "varnholt-demo on PATH is '$(command -v varnholt-demo)', not /usr/bin/varnholt-demo"
[[ $(varnholt-demo --version) == "varnholt-demo $version" ]] ||
  fail "varnholt-demo --version does not say 'varnholt-demo $version'"
page=$(man -w varnholt-demo 2>/dev/null) || fail "man -w finds no page for varnholt-demo"
[[ $page == /usr/share/man/man1/varnholt-demo.1.gz ]] || fail "man -w finds '$page', not the package's page"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man cannot show $page"
[[ -z $warnings ]] || fail "the manual page has roff warnings: ${warnings//$'\n'/; }"
expected=(
  /usr/bin/varnholt-demo
  "$page"
  "/usr/share/doc/$package/copyright"
  "/usr/share/doc/$package/changelog.gz"
  "/usr/share/icons/hicolor/scalable/apps/$package.svg"
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$package.png")
done
desktop=/usr/share/applications/$package.desktop
metainfo=/usr/share/metainfo/$metainfo_id.metainfo.xml
expected+=("$desktop" "$metainfo")
for file in "${expected[@]}"; do
  [[ -f $file ]] || fail "$file is not installed (does /etc/dpkg/dpkg.cfg.d exclude it?)"
done
extra=()
for file in "${files[@]}"; do
  [[ -d $file ]] && continue
  printf '%s\n' "${expected[@]}" | grep -Fxq -- "$file" || extra+=("$file")
done
[[ ${#extra[@]} -eq 0 ]] || fail "the package holds files that are not the program's: ${extra[*]}"
hints=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: ${hints//$'\n'/; }"
[[ -z $hints ]] || fail "desktop-file-validate: ${hints//$'\n'/; }"
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  fail "appstreamcli validate --no-net: $(grep -v '^$' "$scratch/appstream.log" | tr '\n' ' ')"

echo "== a screenshot from the installed program"
varnholt-demo --offscreen --screenshot "$scratch/shot.png" || fail "the installed program's offscreen run failed"
differing=$(compare -metric AE "$scratch/shot.png" "$source_dir/docs/varnholt-demo.png" null: 2>&1) || true
[[ $differing == 0 ]] || fail "the installed program's screenshot is not docs/varnholt-demo.png ($differing pixels differ)"

echo "== removing"
remove || fail "apt-get could not remove $package"
! installed || fail "$package is still installed after apt-get remove"
left=()
for file in "${files[@]}"; do
  if [[ -e $file && ! -d $file ]] || [[ $file == /usr/share/doc/$package && -e $file ]]; then left+=("$file"); fi
done
[[ ${#left[@]} -eq 0 ]] || fail "apt-get remove left ${left[*]}"

echo "$me: all passed"
