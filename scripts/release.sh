#!/usr/bin/env bash
# Makes the release archives into out/release/, from dist/ (brought up to date
# first, incrementally):
#   Ostrabel-<version>-windows.zip         x64/ and x86/ DLLs, presets, notes,
#                                          licences, the editor picture
#   Ostrabel-<version>-linux-x86_64.tar.gz Ostrabel.so, ostrabel-host, install.sh,
#                                          presets, notes, licence, the picture
# The version is the one the plug-in reports. The archives are reproducible:
# names in a fixed order, fixed times (the last commit's), owners and modes, so
# a second run gives the same bytes. Expects the machine set up by scripts/setup.sh.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
cd "$repo"
export LC_ALL=C TZ=UTC

"$repo/scripts/build.sh"

# The version the plug-in reports to hosts, decimal major·10000 + minor·100 + revision.
packed=$(dist/ostrabel-host info dist/Ostrabel.so | awk '$1 == "version" { print $2; exit }')
[[ $packed =~ ^[0-9]+$ ]] || { echo "release: the plug-in reported no version" >&2; exit 1; }
version=$((packed / 10000)).$((packed / 100 % 100)).$((packed % 100))
top=Ostrabel-$version
stamp=$(git -C "$repo" log -1 --format=%ct 2>/dev/null || echo 1767225600)

out=$repo/out/release
stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/windows/$top" "$stage/linux/$top"
rm -f "$out"/Ostrabel-*-windows.zip "$out"/Ostrabel-*-linux-x86_64.tar.gz

# fill FILE: the release's version in place of @VERSION@.
fill() { sed "s/@VERSION@/$version/g" "$1"; }

# The upstream version of an unpacked Debian source package in .cache/src.
source_version() { # PACKAGE
  local v
  v=$(<"$repo/.cache/src/$1.version")
  v=${v#*:}
  v=${v%-*}
  echo "${v%.dfsg}"
}

# The sources a statically linked library was built from, as setup.sh unpacked them.
source_dir() { # PACKAGE
  local dirs=("$repo/.cache/src/$1-"*/)
  [[ ${#dirs[@]} == 1 && -d ${dirs[0]} ]] || { echo "release: no unpacked $1 in .cache/src (run scripts/setup.sh)" >&2; exit 1; }
  echo "${dirs[0]%/}"
}

package_version() { dpkg-query -W -f='${Version}' "$1"; }

common() { # DIR: what both archives hold
  scripts/presets.sh "$1/presets" >/dev/null
  cp LICENSE "$1/LICENSE.txt"
  cp docs/ostrabel-editor.png "$1/ostrabel-editor.png"
}

windows() {
  local d=$stage/windows/$top
  common "$d"
  mkdir -p "$d/x64" "$d/x86" "$d/licences"
  cp dist/Ostrabel_x64.dll "$d/x64/Ostrabel.dll"
  cp dist/Ostrabel_x86.dll "$d/x86/Ostrabel.dll"
  fill tools/release/INSTALL-windows.txt >"$d/INSTALL.txt"
  local zlib png jpeg gcc
  zlib=$(source_dir zlib) png=$(source_dir libpng1.6) jpeg=$(source_dir libjpeg-turbo)
  cp "$zlib/LICENSE" "$d/licences/zlib.txt"
  cp "$png/LICENSE" "$d/licences/libpng.txt"
  cat "$jpeg/LICENSE.md" "$jpeg/README.ijg" >"$d/licences/libjpeg-turbo.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$d/licences/mingw-w64.txt"
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$d/licences/gcc-runtime.txt"
  gcc=$(package_version gcc-mingw-w64-base)
  gcc=${gcc%%-*}
  {
    echo "Ostrabel $version for Windows: third-party components"
    echo
    echo "Both DLLs are linked statically with the libraries below, built from Debian"
    echo "12's packages. Each one's licence text is in the licences folder."
    echo
    local row='  %-30s %-28s %s\n'
    # shellcheck disable=SC2059 # one row format for the table
    {
      printf "$row" "zlib $(source_version zlib)" licences/zlib.txt "zlib licence"
      printf "$row" "libpng $(source_version libpng1.6)" licences/libpng.txt "PNG Reference Library License 2"
      printf "$row" "libjpeg-turbo $(source_version libjpeg-turbo)" licences/libjpeg-turbo.txt \
        "IJG licence, modified BSD licence"
      printf "$row" "MinGW-w64 runtime $(package_version mingw-w64-common | sed 's/-.*//')" licences/mingw-w64.txt \
        "MinGW-w64 runtime licences"
      printf "$row" "  (start-up code, winpthreads)" "" ""
      printf "$row" "GCC $gcc runtime libraries" licences/gcc-runtime.txt "GPL 3 with the GCC Runtime"
      printf "$row" "  (libgcc, libstdc++)" "" "Library Exception"
    }
    echo
    echo "The files in the licences folder are the libraries' own licence files, and"
    echo "Debian's copyright files for the MinGW-w64 and GCC packages."
  } | sed 's/ *$//' >"$d/THIRD-PARTY.txt"
  # Windows' own editors and viewers read these; lines end the Windows way.
  local text
  for text in "$d"/*.txt "$d"/licences/*.txt; do sed -i 's/\r*$/\r/' "$text"; done
}

linux() {
  local d=$stage/linux/$top
  common "$d"
  cp dist/Ostrabel.so dist/ostrabel-host tools/release/install.sh "$d/"
  fill tools/release/INSTALL-linux.txt >"$d/INSTALL.txt"
  cat >"$d/THIRD-PARTY.txt" <<EOF
Ostrabel $version for Linux: third-party components

Ostrabel.so and ostrabel-host contain no third-party code. They use the
system's shared libraries, which come with their own licences and are not
part of this archive: libpng, libjpeg-turbo, zlib, Xlib and the GNU C and C++
libraries (both), libsndfile and libXtst (ostrabel-host only).
EOF
}

# Fixed times and modes: executables 755, everything else 644, folders 755.
normalise() { # DIR
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  local f
  for f in Ostrabel.so ostrabel-host install.sh; do
    [[ -f $1/$top/$f ]] && chmod 755 "$1/$top/$f"
  done
  find "$1" -exec touch -h -d "@$stamp" {} +
}

windows
linux
normalise "$stage/windows"
normalise "$stage/linux"

zip_name=$out/$top-windows.zip
tar_name=$out/$top-linux-x86_64.tar.gz
# zip: the names sorted, no folder entries, no extra fields (owners, extended times).
(cd "$stage/windows" && find "$top" -type f | sort | zip -q -X -9 "$zip_name" -@)
tar --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner --format=gnu \
  -C "$stage/linux" -cf - "$top" | gzip -9 -n >"$tar_name"

rm -rf "$stage"
for f in "$zip_name" "$tar_name"; do
  printf 'release: %s  %s bytes  sha256 %s\n' "${f#"$repo"/}" "$(stat -c %s "$f")" "$(sha256sum "$f" | cut -c1-16)"
done
