#!/usr/bin/env bash
# The editor as Linux hosts show it (Ostrabel.so in an X11 window, natively)
# and as Windows hosts show it (Ostrabel_x64.dll in a Win32 window, under
# Wine): the same picture, pixel for pixel, for a few settings. Both PNG files
# are written by the same code with the same libpng and zlib releases, so the
# same pixels give the same bytes.
# Usage: tests/cross/compare-snapshots.sh   (after scripts/build.sh)
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
cd "$repo"
native_host=build/native/tools/host/ostrabel-host
native_plugin=build/native/src/ostrabel/Ostrabel.so
win64_host=build/win64/tools/host/ostrabel-host.exe
win64_plugin=build/win64/src/ostrabel/Ostrabel_x64.dll
out=build/cross-snapshots
rm -rf "$out"
mkdir -p "$out"

cases=(
  ""
  "Level=0.2 Drive=0.7 High=1 Effect=Off"
  "--press 113,248"
  "--about"
  "--scale 1.5 Drive=0.9"
  "--scale 2 --about"
)
passed=0
failed=0
for i in "${!cases[@]}"; do
  settings=${cases[$i]}
  # shellcheck disable=SC2086
  env -u DISPLAY "$native_host" snapshot "$native_plugin" "$out/linux-$i.png" $settings >/dev/null
  # shellcheck disable=SC2086
  scripts/wine-display.sh "$win64_host" snapshot "$win64_plugin" "$out/windows-$i.png" $settings >/dev/null
  if [[ -s $out/linux-$i.png ]] && cmp -s "$out/linux-$i.png" "$out/windows-$i.png"; then
    passed=$((passed + 1))
    echo "PASS snapshot ${settings:-(defaults)}"
  else
    failed=$((failed + 1))
    echo "FAIL snapshot ${settings:-(defaults)}: $out/linux-$i.png and $out/windows-$i.png differ"
  fi
done
echo "$passed passed, $failed failed"
((failed == 0))
