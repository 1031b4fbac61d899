#!/usr/bin/env bash
# The 32-bit DLL's editor in a real window: boots the emulated guest with an X
# server (Xvfb) and runs the editor window tests against Ostrabel_x86.dll under
# 32-bit Wine's X11 driver there.
# Usage: tests/cross/guest-window-tests.sh   (after scripts/build.sh --tests)
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
cd "$repo"
share=build/win32/guest-window-share
rm -rf "$share"
mkdir -p "$share/img"
cp build/win32/tests/window/window_tests.exe build/win32/src/ostrabel/Ostrabel_x86.dll "$share/" || exit 1
cp src/ostrabel/img/*.png "$share/img/" || exit 1

# The programs run from the guest's own disk (images mapped from the share
# lose pages); a crash prints its backtrace instead of waiting on a dialog.
cat >"$share/run-window.sh" <<'GUEST'
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
mkdir -p /tmp/run && cp -r /work/*.exe /work/*.dll /work/img /tmp/run/ && cd /tmp/run || exit 1
timeout 600 wine window_tests.exe --plugin=Ostrabel_x86.dll --artwork=img >/work/window_tests.out 2>&1
echo $? >/work/window_tests.rc
GUEST
t0=$SECONDS
OSTRABEL_GUEST_XVFB=1280x1024x24 scripts/guest/run.sh "$share" sh /work/run-window.sh
guest_rc=$?
echo "guest: ran in $((SECONDS - t0)) s (exit $guest_rc)"
tr -d '\r' <"$share/window_tests.out" 2>/dev/null | grep -E '^\[  (PASSED|FAILED) |^\[==========\]|Failure' -A3 |
  sed 's/^/     /'
if [[ $(cat "$share/window_tests.rc" 2>/dev/null) == 0 ]]; then
  echo "PASS 32-bit editor window tests"
else
  echo "FAIL 32-bit editor window tests"
  exit 1
fi
