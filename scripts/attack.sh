#!/usr/bin/env bash
# The attack battery: a seeded random host and 1000 instance cycles against
# the AddressSanitizer/UBSan/LeakSanitizer build; a three-thread stress and
# the editor window's own thread against the ThreadSanitizer build. Any
# sanitizer report fails the run; the random host prints the failing seed for
# a replay:
#   build/native-asan/tests/attack/attack_random_host --seed N
# Usage: scripts/attack.sh   (after scripts/build.sh --tests)
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
t0=$SECONDS
status=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for build in build/native-asan build/native-tsan; do
  if ctest --test-dir "$build" -L attack -V >"$log" 2>&1; then
    # each program's last line gives its volumes and time
    grep -E '^[0-9]+: (random host|instance cycles|thread stress):' "$log" | sed 's/^[0-9]*: //'
  else
    status=1
    grep -vE '^(UpdateCTestConfiguration|Parse Config|Add coverage|Updating test list|Constructing|Checking test|Test project|test [0-9]+$)' \
      "$log" | tail -n 80
  fi
  grep -E 'tests passed|tests failed' "$log"
done
echo "attack battery: $((SECONDS - t0)) s"
exit $status
