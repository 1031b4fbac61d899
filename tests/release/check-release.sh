#!/usr/bin/env bash
# The release archives as a user gets them: made twice (the same bytes), each
# unpacked and its listing held against the expected one, the plug-in loaded
# from the unpacked copy (Ostrabel.so by the archive's own ostrabel-host, the
# 64-bit DLL under Wine; the 32-bit DLL is the build the guest tests run),
# install.sh into a scratch folder, the notes and licence texts, and every
# factory sound and the bank loaded and listened to.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
cd "$repo" || exit 1
here=$repo/tests/release
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "PASS $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}

scripts/release.sh >"$work/first.log" 2>&1 || { cat "$work/first.log"; echo "FAIL release.sh"; exit 1; }
zip=$(ls out/release/Ostrabel-*-windows.zip)
tgz=$(ls out/release/Ostrabel-*-linux-x86_64.tar.gz)
sha256sum "$zip" "$tgz" >"$work/sums"
scripts/release.sh >"$work/second.log" 2>&1 || { cat "$work/second.log"; echo "FAIL release.sh, second run"; exit 1; }
check "a second run makes the same bytes" sha256sum --quiet -c "$work/sums"

version=$(sed -n 's/^Ostrabel-\(.*\)-windows\.zip$/\1/p' <<<"${zip##*/}")
check "the archives carry the plug-in's version 2.3.0" test "$version" = 2.3.0
top=Ostrabel-$version

listing() { # the expected names, the version filled in
  sed "s/@VERSION@/$version/" "$here/$1" | LC_ALL=C sort
}
unzip -Z1 "$zip" | LC_ALL=C sort >"$work/zip-listing"
tar tzf "$tgz" | grep -v '/$' | LC_ALL=C sort >"$work/tar-listing"
check "the Windows archive holds what it should" diff -u <(listing windows-listing.txt) "$work/zip-listing"
check "the Linux archive holds what it should" diff -u <(listing linux-listing.txt) "$work/tar-listing"
check "tar entries belong to root, with fixed modes" \
  bash -c "tar tvzf '$tgz' | awk '\$2 != \"0/0\" || (\$1 != \"-rw-r--r--\" && \$1 != \"-rwxr-xr-x\" && \$1 != \"drwxr-xr-x\") { bad = 1 } END { exit bad }'"

mkdir -p "$work/windows" "$work/linux"
unzip -q "$zip" -d "$work/windows"
tar xzf "$tgz" -C "$work/linux"
win=$work/windows/$top
lin=$work/linux/$top

# The plug-in loads from the unpacked copy.
"$lin/ostrabel-host" info "$lin/Ostrabel.so" >"$work/so-info" 2>&1
check "Ostrabel.so loads in the archive's ostrabel-host" grep -q '^  version      20300' "$work/so-info"
scripts/wine.sh build/win64/tools/host/ostrabel-host.exe info "$win/x64/Ostrabel.dll" 2>&1 | tr -d '\r' >"$work/dll-info"
check "x64/Ostrabel.dll loads under Wine" grep -q '^  version      20300' "$work/dll-info"
check "x64/Ostrabel.dll and the Linux plug-in show a host the same" \
  diff <(sed 1,2d "$work/so-info") <(sed 1,2d "$work/dll-info")
check "x86/Ostrabel.dll passes the DLL checks" bash -c "tests/static/check-dll.sh '$win/x86/Ostrabel.dll' i386 >/dev/null"
check "the DLLs are the builds the Wine and guest tests run" \
  bash -c "cmp -s '$win/x64/Ostrabel.dll' dist/Ostrabel_x64.dll && cmp -s '$win/x86/Ostrabel.dll' dist/Ostrabel_x86.dll"

# install.sh into a scratch folder, twice.
sh "$lin/install.sh" "$work/vst" >"$work/install.log" 2>&1
check "install.sh says where it installed" grep -qx "installed $work/vst/Ostrabel.so" "$work/install.log"
check "the installed plug-in loads" bash -c "'$lin/ostrabel-host' info '$work/vst/Ostrabel.so' | grep -q '^  name         Ostrabel'"
check "a second install.sh replaces it" bash -c "sh '$lin/install.sh' '$work/vst' | grep -qx 'replaced $work/vst/Ostrabel.so'"
check "install.sh refuses two folders" bash -c "! sh '$lin/install.sh' a b 2>/dev/null"

# The notes and licences.
check "the notes name the version" grep -q "^Ostrabel $version for Windows" "$win/INSTALL.txt"
check "the Linux notes name the version" grep -q "^Ostrabel $version for Linux" "$lin/INSTALL.txt"
check "Windows text files end their lines with CR LF" \
  bash -c "! grep -L \$'\\r\$' '$win'/*.txt '$win'/licences/*.txt | grep -q ."
check "both archives carry the project's licence" \
  bash -c "tr -d '\r' <'$win/LICENSE.txt' | cmp -s - LICENSE && cmp -s '$lin/LICENSE.txt' LICENSE"
while read -r file phrase; do
  check "licences/$file is its licence" grep -q "$phrase" "$win/licences/$file"
done <<'EOF'
zlib.txt Jean-loup Gailly and Mark Adler
libpng.txt PNG Reference Library License version 2
libjpeg-turbo.txt Independent JPEG Group
mingw-w64.txt mingw-w64
gcc-runtime.txt GCC RUNTIME LIBRARY EXCEPTION
EOF
check "both archives hold the same factory sounds" diff -r "$win/presets" "$lin/presets"

# Every factory sound loads with its name and knobs and is as loud as the table says; the bank
# lists them as its programs.
build/native/tools/demo/make_guitar_clip "$work/guitar.wav" >/dev/null
check "the factory sounds and the bank" \
  /usr/bin/python3 tools/presets/presets.py check "$lin/ostrabel-host" "$lin/Ostrabel.so" "$lin/presets" "$work/guitar.wav"

# The README's table of the sounds is the table's knobs.
readme_rows() {
  grep -v '^#' presets/factory-sounds.txt | grep '|' | while IFS='|' read -r name knobs _; do
    read -ra k <<<"$knobs"
    name=${name%"${name##*[! ]}"}
    grep -qF "| $name | ${k[0]} | ${k[1]} | ${k[2]} | ${k[3]} | ${k[4]} |" README.md || echo "$name"
  done
}
check "the README lists every sound with the table's knobs" test -z "$(readme_rows)"

if ((failures)); then
  echo "release: $failures check(s) failed"
  exit 1
fi
echo "release: all checks passed"
