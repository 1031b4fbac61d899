#!/usr/bin/env bash
# Runs a Windows x86-64 program under Wine with a display: a private Xvfb
# screen (1280 x 1024, 24-bit colour, so pixels read back exactly) and Wine's
# X11 driver, in the prefix scripts/wine.sh keeps for display runs.
#
#   scripts/wine-display.sh program.exe [args...]
#
# The program's exit code is passed through; 125 means no display could be had.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
command -v xvfb-run >/dev/null || { echo "wine-display.sh: xvfb-run is missing: run scripts/setup.sh" >&2; exit 125; }
export OSTRABEL_WINE_DISPLAY=1
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$repo/scripts/wine.sh" "$@"
