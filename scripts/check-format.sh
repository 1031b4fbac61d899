#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says.
# Exits non-zero on any difference and prints the command that fixes it.
# Usage: scripts/check-format.sh [FILE...]   (default: every C++ file of the tree)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.cc' '*.hpp')
fi
((${#files[@]})) || exit 0
if ! clang-format --style=file:"$repo/.clang-format" --dry-run --Werror "${files[@]}" 2>/tmp/ostrabel-format.$$; then
  grep -E '^[^ ].*(warning|error):' /tmp/ostrabel-format.$$ | cut -d: -f1,2 | sort -u | head -n 40
  rm -f /tmp/ostrabel-format.$$
  echo "format: these files differ from the house style; fix them with:"
  echo "  git ls-files '*.cpp' '*.h' | xargs clang-format -i"
  exit 1
fi
rm -f /tmp/ostrabel-format.$$
echo "format: ${#files[@]} files in the house style"
