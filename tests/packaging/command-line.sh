#!/usr/bin/env bash
# --help and --version answer without any display; a mistyped option is a usage error (exit 2).
#   command-line.sh PATH/TO/quillory
set -uo pipefail
quillory=$1
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

help=$("$quillory" --help 2>&1); code=$?
(( code == 0 )) || fail "--help exited $code: $help"
[[ "$help" == "Usage: quillory "* ]] || fail "--help printed: $help"

version=$("$quillory" --version 2>&1); code=$?
(( code == 0 )) || fail "--version exited $code: $version"
[[ "$version" =~ ^Quillory\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $version"

out=$("$quillory" --no-such-option 2>/dev/null); code=$?
err=$("$quillory" --no-such-option 2>&1 >/dev/null)
(( code == 2 )) || fail "an unknown option exited $code"
[[ -z "$out" ]] || fail "an unknown option printed to standard output: $out"
[[ "$err" == *"no-such-option"*"--help"* ]] || fail "an unknown option said: $err"

(( failures == 0 )) && echo "command line: --help, --version and an unknown option behave without a display"
exit $(( failures > 0 ))
