#!/usr/bin/env bash
# The pedal's response pictures in docs/, measured from the plug-in through
# ostrabel-host (tools/response/): the tone controls, the transfer curve at
# three Drive settings and the spectrum of a 440 Hz sine, with their key
# numbers in docs/response-numbers.txt. Every measurement is checked against
# closed form before anything is drawn.
#
#   scripts/response-plots.sh           redraw docs/response-*
#   scripts/response-plots.sh --check   draw elsewhere, then hold the pictures and
#                                       numbers against the committed ones
# Expects dist/ built (scripts/build.sh).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
plot=(/usr/bin/python3 tools/response/response_plots.py dist/ostrabel-host dist/Ostrabel.so)
case ${1:-} in
  "") "${plot[@]}" docs ;;
  --check)
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    "${plot[@]}" "$out" --check docs
    ;;
  *)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac
