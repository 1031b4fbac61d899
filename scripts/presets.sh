#!/usr/bin/env bash
# The factory sounds of presets/factory-sounds.txt as VST preset files, written
# by ostrabel-host from dist/ (tools/presets/presets.py):
#
#   scripts/presets.sh [OUTDIR]     one .fxp per sound and the bank of all sixteen
#                                   (default out/presets)
#   scripts/presets.sh --match      the Level that gives each sound the table's
#                                   loudness, for the demo guitar clip
#   scripts/presets.sh --check DIR  each file loads with its name, knobs and
#                                   loudness; the bank lists them as programs
# Expects dist/ built (scripts/build.sh).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
presets=(/usr/bin/python3 tools/presets/presets.py)
plugin=(dist/ostrabel-host dist/Ostrabel.so)
clip() {
  mkdir -p out
  build/native/tools/demo/make_guitar_clip out/guitar.wav >/dev/null
  echo out/guitar.wav
}
case ${1:-} in
  --match) "${presets[@]}" match "${plugin[@]}" "$(clip)" ;;
  --check) "${presets[@]}" check "${plugin[@]}" "${2:?usage: $0 --check DIR}" "$(clip)" ;;
  -*)
    echo "usage: $0 [OUTDIR] | --match | --check DIR" >&2
    exit 2
    ;;
  *) "${presets[@]}" write "${plugin[@]}" "${1:-out/presets}" ;;
esac
