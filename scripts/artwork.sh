#!/usr/bin/env bash
# The editor's artwork, painted by tools/artwork (a small cairo program).
# Usage:
#   scripts/artwork.sh                 regenerate src/ostrabel/img/*.png (every piece at 1x, 1.5x, 2x)
#   scripts/artwork.sh --check         regenerate into a temporary folder and
#                                      compare with the committed PNGs, pixel for pixel
#   scripts/artwork.sh --preview FILE [--about] [--scale 1|1.5|2] [--zoom N]
#                                      the assembled pedal, for looking at
# Needs the packages scripts/setup.sh installs (cairo, FreeType, the URW fonts).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
build=build/artwork
img=src/ostrabel/img

mkdir -p build
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S tools/artwork -B "$build" >build/artwork.configure.log 2>&1 || {
    tail -n 20 build/artwork.configure.log >&2
    exit 1
  }
fi
cmake --build "$build" -j "${OSTRABEL_JOBS:-2}" >build/artwork.build.log 2>&1 || {
  grep -E 'error' build/artwork.build.log | head -n 20 >&2
  exit 1
}

# pixman picks SIMD paths by processor; its plain C paths give the same pixels
# everywhere. It says so on stdout, which is dropped here.
paint() {
  local status=0
  PIXMAN_DISABLE="mmx sse2 ssse3" "$build/ostrabel-artwork" "$@" | grep -v '^pixman: Disabled' || status=${PIPESTATUS[0]}
  return "$status"
}

case "${1:-}" in
  "")
    paint "$img"
    echo "artwork: $(ls "$img"/*.png | wc -l) files written to $img"
    ;;
  --check)
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
    paint "$out"
    passed=0
    failed=0
    for painted in "$out"/*.png; do
      piece=$(basename "$painted")
      if [[ ! -f $img/$piece ]]; then
        failed=$((failed + 1))
        echo "artwork: $piece is painted but not committed"
      elif "$build/png-pixels-equal" "$img/$piece" "$painted"; then
        passed=$((passed + 1))
      else
        failed=$((failed + 1))
        echo "artwork: $piece regenerates differently from the committed file"
      fi
    done
    for committed in "$img"/*.png; do
      if [[ ! -f $out/$(basename "$committed") ]]; then
        failed=$((failed + 1))
        echo "artwork: $(basename "$committed") is committed but no longer painted"
      fi
    done
    echo "artwork: $passed passed, $failed failed"
    ((failed == 0))
    ;;
  --preview)
    shift
    paint --preview "$@"
    ;;
  *)
    sed -n '2,9p' "$0" >&2
    exit 2
    ;;
esac
