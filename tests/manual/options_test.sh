#!/usr/bin/env bash
# The manual page's OPTIONS section names exactly the options --help lists,
# with the same one-letter forms, in the same order.
#   options_test.sh BINARY PAGE
set -euo pipefail

fail() { echo "options_test: $*" >&2; exit 1; }
[[ $# -eq 2 ]] || fail "usage: options_test.sh BINARY PAGE"
binary=$1 page=$2
[[ -x $binary ]] || fail "no program at '$binary'"
[[ -r $page ]] || fail "cannot read the manual page '$page'"

help=$("$binary" --help) || fail "'$binary --help' failed"
# Each option's names: "--name", or "-x, --name" where it has a letter too.
from_help=$(sed -nE 's/^  ((-[a-z], )?--[a-z][a-z-]*).*/\1/p' <<<"$help")
# An option's entry is a .TP whose tag starts with the bold option names.
from_page=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" |
  sed -nE 's/^\\fB\\-([a-z])\\fR, \\fB\\-\\-([a-z][a-z\\-]*)\\fR.*/-\1, --\2/p
            s/^\\fB\\-\\-([a-z][a-z\\-]*)\\fR.*/--\1/p' | sed 's/\\-/-/g')

[[ -n $from_help ]] || fail "'$binary --help' lists no options"
if [[ $from_help != "$from_page" ]]; then
  echo "options_test: --help and the manual page's OPTIONS differ (< --help, > page):" >&2
  diff <(echo "$from_help") <(echo "$from_page") >&2 || true
  exit 1
fi
