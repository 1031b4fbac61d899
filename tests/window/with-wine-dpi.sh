#!/usr/bin/env bash
# Runs a Windows x86-64 program on a private display under Wine with the
# screen's DPI (Wine's LogPixels) set to DPI, and puts 96 back afterwards.
#
#   tests/window/with-wine-dpi.sh DPI program.exe [args...]
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
dpi=$1
shift
set_dpi() {
  local key
  for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    "$repo/scripts/wine-display.sh" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || return 1
  done
}
set_dpi "$dpi" || { echo "with-wine-dpi.sh: could not set Wine's DPI to $dpi" >&2; exit 125; }
"$repo/scripts/wine-display.sh" "$@"
status=$?
set_dpi 96
exit $status
