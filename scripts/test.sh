#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test:
#   the artwork regenerated against the committed PNGs, the response pictures
#   measured again and held against docs/, the house style,
#   native unit, end-to-end and editor window tests (X11 under Xvfb), the same
#   under AddressSanitizer/UBSan/LeakSanitizer,
#   the sanitizer build's ostrabel-host against third-party plug-ins,
#   the 64-bit DLL's end-to-end and editor window tests under Wine (the window
#   ones on a private X screen), the DLLs' static checks, native against
#   Windows renders bit for bit and editor pictures pixel for pixel, the
#   32-bit DLL's tests (its editor window included) inside the emulated guest,
#   the release archives (made twice, unpacked, installed, the factory sounds
#   loaded), the 32-bit DLL rendering inside LMMS in the guest, and the
#   plug-in rendering inside Ardour.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
t0=$SECONDS
jobs=${OSTRABEL_JOBS:-2}

"$repo/scripts/setup.sh" || exit 1
"$repo/scripts/build.sh" --tests || exit 1

status=0
run() {  # run NAME COMMAND...: runs one suite, remembers a failure
  local t=$SECONDS
  echo "== $1"
  shift
  if "$@"; then
    echo "== passed ($((SECONDS - t)) s)"
  else
    echo "== FAILED ($((SECONDS - t)) s)"
    status=1
  fi
}

run "artwork regenerates to the committed pixels" scripts/artwork.sh --check
run "response pictures match the plug-in's sound" scripts/response-plots.sh --check
run "native tests" ctest --test-dir build/native --output-on-failure -j "$jobs" -LE thirdparty
run "sanitizer tests" ctest --test-dir build/native-asan --output-on-failure -j "$jobs" -LE "attack|vstplugins"
run "third-party plug-ins through ostrabel-host" ctest --test-dir build/native-asan --output-on-failure -j "$jobs" -L vstplugins
# Hostile hosts: a seeded random host and instance cycles under AddressSanitizer,
# UBSan and LeakSanitizer, three threads at once under ThreadSanitizer.
run "attack battery" scripts/attack.sh
run "64-bit DLL under Wine" ctest --test-dir build/win64 --output-on-failure
run "32-bit DLL" ctest --test-dir build/win32 --output-on-failure -LE guest
run "native and Windows builds agree" tests/cross/compare-sessions.sh
run "the editor: Ostrabel.so and the 64-bit DLL show the same pixels" tests/cross/compare-snapshots.sh
run "32-bit DLL in the emulated guest" tests/cross/guest-tests.sh
run "32-bit DLL's editor window in the emulated guest" tests/cross/guest-window-tests.sh
run "release archives, their install steps and the factory sounds" tests/release/check-release.sh
run "LMMS renders through the 32-bit DLL in the guest" tests/thirdparty/lmms/render-in-lmms.sh
# One at a time: each starts a whole DAW, and the host is sensitive to load.
run "Ardour renders like ostrabel-host" ctest --test-dir build/native --output-on-failure -L thirdparty

echo "test: all suites done in $((SECONDS - t0)) s"
if ((status)); then echo "test: FAILED"; else echo "test: all passed"; fi
exit $status
