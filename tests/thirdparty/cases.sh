#!/usr/bin/env bash
# ostrabel-host against VST 2.4 plug-ins from Debian packages, and its preset
# files against Ostrabel. One case per run:
#   tests/thirdparty/cases.sh CASE HOST AUDIO_CHECK [OSTRABEL]
# CASE is info:PACKAGE, render:PACKAGE, a row name of the closed-form table
# below, or one of the error cases; HOST should be the sanitizer build.
set -uo pipefail
case_name=$1 host=$2 check=$3 ostrabel=${4:-}
vst=/usr/lib/vst
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Leaks inside the plug-ins (some unload libraries of their own) are theirs; every
# overrun, use after free or undefined behaviour still ends the run with an error.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

fail() {
  echo "FAIL: $*"
  exit 1
}

# run_host LOG ARGS...: runs the host; fails on a sanitizer report whatever the exit status.
run_host() {
  local log=$1
  shift
  timeout 120 "$host" "$@" >"$log" 2>&1
  local status=$?
  if grep -qE 'AddressSanitizer|runtime error:|LeakSanitizer' "$log"; then
    cat "$log"
    fail "sanitizer report: $host $*"
  fi
  return $status
}

# The VST 2.4 plug-in files of a package: its shared libraries under the VST folder.
package_files() {
  dpkg -L "$1" 2>/dev/null | grep -E "^$vst/.*\.so$" | sort -u
}

# Files that export an entry point, by the symbol table rather than by asking the host.
exports_entry() {
  nm -D --defined-only "$1" 2>/dev/null | awk '$3 == "VSTPluginMain" || $3 == "main" { found = 1 } END { exit !found }'
}

need_package() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' ||
    fail "the Debian package $1 is missing (scripts/setup.sh installs it)"
}

"$check" make "$work/mono.wav" 1 12000 48000 || fail "cannot make the mono input"
"$check" make "$work/stereo.wav" 2 12000 48000 || fail "cannot make the stereo input"

# info on every plug-in file of a package; the package's other libraries are refused clearly.
info_package() {
  need_package "$1"
  local plugins=0 others=0 f
  while read -r f; do
    if exports_entry "$f"; then
      run_host "$work/log" info "$f" || { cat "$work/log"; fail "info $f"; }
      grep -q '^  audio path' "$work/log" || fail "info $f printed no report"
      plugins=$((plugins + 1))
    else
      run_host "$work/log" info "$f" && fail "info accepted $f, which exports no entry point"
      grep -q 'is not a VST 2.4 plug-in' "$work/log" || { cat "$work/log"; fail "unclear refusal of $f"; }
      others=$((others + 1))
    fi
  done < <(package_files "$1")
  ((plugins > 0)) || fail "no plug-in files found in $1"
  echo "$1: info on $plugins VST 2.4 plug-in files; $others other libraries refused"
}

# render with default options through every effect of a package (instruments are refused).
render_package() {
  need_package "$1"
  local effects=0 instruments=0 f
  while read -r f; do
    exports_entry "$f" || continue
    run_host "$work/info" info "$f" || fail "info $f"
    if grep -q '^  flags .*synth' "$work/info"; then
      run_host "$work/log" render "$f" "$work/stereo.wav" "$work/out.wav" && fail "render accepted the instrument $f"
      grep -q 'MIDI input is not supported yet' "$work/log" || { cat "$work/log"; fail "unclear refusal of $f"; }
      instruments=$((instruments + 1))
      continue
    fi
    local outputs
    outputs=$(awk '/^  channels/ { print $4 }' "$work/info")
    run_host "$work/log" render "$f" "$work/stereo.wav" "$work/out.wav" || { cat "$work/log"; fail "render $f"; }
    "$check" check "$work/stereo.wav" "$work/out.wav" "$outputs" || fail "render $f"
    effects=$((effects + 1))
  done < <(package_files "$1")
  echo "$1: rendered through $effects effects; $instruments instruments refused"
}

# Closed-form cases: NAME | PLUGIN | INPUT | CHANNELS OUT | GAIN (empty: finite only) | OPTIONS
closed_forms() {
  cat <<'TABLE'
mono-main-only-gain      | ZamEQ2-vst.so                       | mono   | 1  | 0.50118723362727224 | Master Gain=0.25
stereo-main-only         | 3BandEQ-vst.so                      | stereo | 2  | 1 |
mono-file-to-every-input | 3BandEQ-vst.so                      | mono   | 2  | 1 |
mono-float-only          | lsp-plugins/comp-delay-mono.so      | mono   | 1  | 1 |
stereo-file-to-mono      | lsp-plugins/comp-delay-mono.so      | stereo | 1  | 1 |
stereo-bypassed          | lsp-plugins/compressor-stereo.so    | stereo | 2  | 1 | bypass=1
many-outputs             | lsp-plugins/crossover-stereo.so     | stereo | 18 |   |
many-outputs-first-two   | lsp-plugins/crossover-stereo.so     | stereo | 2  |   | --outputs stereo
three-inputs             | ZamCompX2-vst.so                    | stereo | 2  |   |
TABLE
}

closed_form() {
  local row name plugin input channels gain options
  row=$(closed_forms | awk -F'|' -v OFS='|' -v n="$1" '{ gsub(/^ +| +$/, "", $1) } $1 == n')
  [[ -n $row ]] || return 1
  IFS='|' read -r name plugin input channels gain options <<<"$row"
  plugin=$(echo $plugin) input=$(echo $input) channels=$(echo $channels) gain=$(echo $gain)
  options=$(echo "$options" | sed 's/^ *//; s/ *$//')
  local args=(render "$vst/$plugin" "$work/$input.wav" "$work/out.wav")
  if [[ $options == --* ]]; then
    # shellcheck disable=SC2206 # option words
    args+=($options)
  elif [[ -n $options ]]; then
    args+=("$options")  # one NAME=VALUE, which may hold spaces
  fi
  run_host "$work/log" "${args[@]}" || { cat "$work/log"; fail "$name: ${args[*]}"; }
  "$check" check "$work/$input.wav" "$work/out.wav" "$channels" $gain || fail "$name"
  echo "$name: $(tail -n 1 "$work/log")"
}

case $case_name in
  info:*) info_package "${case_name#info:}" ;;
  render:*) render_package "${case_name#render:}" ;;
  missing-path)
    run_host "$work/log" render "$vst/3BandEQ-vst.so" "$work/stereo.wav" "$work/out.wav" --path double &&
      fail "render took --path double from a plug-in without a double path"
    grep -q 'no double-precision audio path' "$work/log" || { cat "$work/log"; fail "unclear message"; }
    [[ ! -e $work/out.wav ]] || fail "an output file was written"
    cat "$work/log"
    ;;
  not-a-plugin)
    run_host "$work/log" info "$work/mono.wav" && fail "info accepted a WAV file"
    grep -q 'cannot load' "$work/log" || { cat "$work/log"; fail "unclear message"; }
    cat "$work/log"
    ;;
  ostrabel-preset-files)
    # Files written here load into a fresh instance with the same fingerprint, bit for bit.
    state=(--program 3 Drive=0.77 High=0.2 Effect=On)
    expected=$("$host" session "$ostrabel" --frames 20000 "${state[@]}") || fail "session"
    for form in params chunk; do
      for kind in fxp fxb; do
        file="$work/saved-$form.$kind"
        "$host" "save-$kind" "$ostrabel" "$file" --form "$form" "${state[@]}" || fail "save-$kind --form $form"
        got=$("$host" session "$ostrabel" --frames 20000 "--$kind" "$file") || fail "session --$kind ($form)"
        [[ $got == "$expected" ]] || fail "$kind ($form form): $got, expected $expected"
        echo "$kind ($form form): $got"
      done
    done
    # A bank put together from named program files holds each in its program; the current one stays.
    "$host" save-fxp "$ostrabel" "$work/first.fxp" --form params Drive=0.1 --name "First Sound" || fail "save-fxp --name"
    "$host" save-fxp "$ostrabel" "$work/second.fxp" --form params Drive=0.9 --name "Second Sound" || fail "save-fxp"
    "$host" save-fxb "$ostrabel" "$work/both.fxb" --form params --program 4 \
      --fxp-at 2 "$work/first.fxp" --fxp-at 7 "$work/second.fxp" || fail "save-fxb --fxp-at"
    "$host" info "$ostrabel" --fxb "$work/both.fxb" >"$work/info" || fail "info --fxb"
    grep -qx '  programs     16 (current 4)' "$work/info" || fail "the bank's current program is not 4"
    if ! grep -qx '    2  First Sound' "$work/info" || ! grep -qx '    7  Second Sound' "$work/info" ||
      [[ $(grep -c '^    [0-9]*  Init$' "$work/info") != 14 ]]; then
      cat "$work/info"
      fail "the bank's programs"
    fi
    [[ $("$host" session "$ostrabel" --frames 20000 --fxp "$work/second.fxp") == \
      $("$host" session "$ostrabel" --frames 20000 Drive=0.9) ]] || fail "the program file's sound"
    echo "a bank of named program files lists them as its programs"
    ;;
  *) closed_form "$case_name" || fail "no case named $case_name" ;;
esac
