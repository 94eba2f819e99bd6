#!/usr/bin/env bash
# scripts/package-test.sh on a machine where the user had installed a
# varnholt-demo package before: afterwards that very package is installed
# again, its files as they were, whether apt keeps a copy of it (the test
# then removes it, checks its own, and puts the user's back) or not (the
# test leaves it alone). The user's package here is the build's own made
# older, with a file of its own, so that the one found after is told from
# the test's.
#   package_kept_test.sh BUILD_DIR
# Needs root. Exit 77, skipped, when a varnholt-demo is installed already:
# this test installs one of its own.
set -uo pipefail

me=package_kept_test
package=varnholt-demo
fail() {
  echo "$me: $*" >&2
  exit 1
}
[[ $# -eq 1 ]] || { echo "usage: package_kept_test.sh BUILD_DIR" >&2; exit 2; }
build=$(realpath -e "$1" 2>/dev/null) || { echo "$me: no build directory '$1'" >&2; exit 2; }
tester=$(cd "$(dirname "$0")/../.." && pwd)/scripts/package-test.sh
((EUID == 0)) || { echo "$me: skipped: needs root, to install packages" >&2; exit 77; }
installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; }
if installed; then
  echo "$me: skipped: a $package is installed here already, and this test installs its own" >&2
  exit 77
fi

scratch=$(mktemp -d)
cached=""  # the copy this test put in apt's cache
cleanup() {
  if installed && [[ $(dpkg-query -W -f='${Version}' "$package") == 0.9 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq "$package" >/dev/null 2>&1 ||
      echo "$me: could not remove $package: remove it by hand" >&2
  fi
  if [[ -n $cached ]]; then rm -f "$cached"; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The user's package: the build's, as version 0.9, with a file of its own.
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null 2>&1) ||
  fail "cpack could not build the package"
debs=("$scratch/out/${package}_"*.deb)
[[ -f ${debs[0]} ]] || fail "cpack made no package"
tree=$scratch/user
dpkg-deb -R "${debs[0]}" "$tree" || fail "cannot unpack ${debs[0]}"
sed -i 's/^Version: .*/Version: 0.9/' "$tree/DEBIAN/control"
marker=usr/share/doc/$package/installed-before
echo "the user's own" >"$tree/$marker"
(cd "$tree" && md5sum "$marker") >>"$tree/DEBIAN/md5sums"
arch=$(dpkg-deb -f "${debs[0]}" Architecture)
user_deb=$scratch/${package}_0.9_$arch.deb
dpkg-deb -b --root-owner-group "$tree" "$user_deb" >/dev/null || fail "cannot build the user's package"

failures=0
check() {  # case, what the package test must have said
  local name=$1 said=$2 output code=0
  output=$("$tester" "$build" 2>&1) || code=$?
  local problem=""
  ((code == 0)) || problem="the package test ended with $code"
  [[ $output == *"$said"* ]] || problem+="${problem:+; }it did not say '$said'"
  if ! installed; then
    problem+="${problem:+; }$package is not installed after it"
  else
    [[ $(dpkg-query -W -f='${Version}' "$package") == 0.9 ]] ||
      problem+="${problem:+; }the version installed is not the user's"
    [[ -f /$marker ]] || problem+="${problem:+; }the user's own file is gone"
    dpkg --verify "$package" >/dev/null 2>&1 || problem+="${problem:+; }its files are not as installed"
    apt-mark showmanual "$package" | grep -qx "$package" ||
      problem+="${problem:+; }it is no longer marked as installed by hand"
  fi
  if [[ -n $problem ]]; then
    echo "$me: $name: $problem; what the package test printed:" >&2
    echo "  ${output//$'\n'/$'\n'  }" >&2
    failures=$((failures + 1))
  else
    echo "$me: $name: the user's $package is installed after, as before"
  fi
}

install_user_package() {  # deb
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$1" >/dev/null 2>&1 ||
    fail "apt-get could not install $1"
}

install_user_package "$user_deb"
check "installed from a file apt keeps no copy of" "is left as it is"

# What apt keeps of a package it downloaded.
copy=/var/cache/apt/archives/${package}_0.9_$arch.deb
[[ ! -e $copy ]] || fail "$copy is there already"
cp "$user_deb" "$copy" || fail "cannot put a copy in apt's cache"
cached=$copy
install_user_package "$copy"
check "installed by apt, which keeps a copy" "installed again"
((failures == 0))
