#!/usr/bin/env bash
# The format check must fail on a misformatted line and pass once it is fixed.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'int  Sum(int a,int b){return a+b;}\n' >"$tmp/misformatted.cpp"
if "$repo/scripts/check-format.sh" "$tmp/misformatted.cpp" >/dev/null; then
  echo "format check passed a misformatted line" >&2
  exit 1
fi
clang-format --style=file:"$repo/.clang-format" -i "$tmp/misformatted.cpp"
"$repo/scripts/check-format.sh" "$tmp/misformatted.cpp" >/dev/null
echo "format check: fails on a misformatted line, passes once fixed"
