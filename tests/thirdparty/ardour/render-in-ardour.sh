#!/usr/bin/env bash
# Renders a clip through the plug-in inside Ardour (Debian's package, headless:
# its Lua session tool on the dummy audio backend) and holds the export against
# `ostrabel-host render` of the same clip and settings.
#   render-in-ardour.sh PLUGIN OSTRABEL_HOST RENDER_CHECK BLOCK on|off
# on: the pedal with a few knob settings; off: the foot switch off, where the
# export must be exactly the sum of the two inputs on both channels.
# OSTRABEL_KEEP_WORK=1 keeps the work folder (sessions, the host's logs, exports).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
plugin=$1 ostrabel_host=$2 render_check=$3 block=$4 effect=$5

lua_tool=/usr/bin/ardour7-lua
scanner=/usr/lib/ardour7/ardour-vst-scanner
[[ -x $lua_tool && -x $scanner ]] || {
  echo "Ardour 7 is not installed (scripts/setup.sh installs it)" >&2
  exit 1
}

rate=48000
lead=4800      # silence before the clip: the plug-in runs on it in both hosts
frames=43200
attempts=3     # exports the host itself crashes in are retried this often
parameter_names=(Level Drive Low Mid High Effect)
settings=(Level=0.6 Drive=0.8 Low=0.4 Mid=0.7 High=0.55)
if [[ $effect == on ]]; then settings+=(Effect=On); else settings+=(Effect=Off); fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ostrabel-ardour.XXXXXX")
[[ -n ${OSTRABEL_KEEP_WORK:-} ]] || trap 'rm -rf "$work"' EXIT
# The host keeps its configuration, caches and scan results under these.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$XDG_CONFIG_HOME/ardour7/export" "$work/vst"

# The plug-in's folder is the host's only Linux VST folder.
cp "$plugin" "$work/vst/Ostrabel.so"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-lxvst" value="$work/vst"/>
  </Config>
</Ardour>
EOF
# Float WAV, no dithering or normalising: the host's "BWAV 32float" format.
preset_id=5c0f3a2e-7d41-4b6e-9a8f-0e2d1c3b4a51
cat >"$XDG_CONFIG_HOME/ardour7/export/ostrabel-float.preset" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$preset_id" name="Ostrabel float">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="timespan" enabled="1"/>
  </ExportFilename>
</ExportPreset>
EOF

# The host loads only plug-ins its scanner has indexed.
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -q -f "$work/vst/Ostrabel.so" || {
  echo "the host's scanner rejected the plug-in" >&2
  exit 1
}
# Its scanner stamps the index with the plug-in's own time, but the host takes
# only an index strictly newer than the plug-in as current.
touch -d "@$(($(stat -c %Y "$work/vst/Ostrabel.so") + 2))" "$XDG_CACHE_HOME"/ardour7/vst/*.v2i

# The clip (the host plays it as one region starting at the lead), and the
# same clip after the lead for our own host.
"$render_check" signal "$work/clip.wav" $frames 0 &&
  "$render_check" split "$work/clip.wav" "$work/clip-left.wav" "$work/clip-right.wav" &&
  "$render_check" signal "$work/input.wav" $frames $lead || exit 1

# Ardour's Lua call takes the parameter's index: the plug-in's order, Level to Effect.
indexed=()
for s in "${settings[@]}"; do
  name=${s%%=*} value=${s#*=}
  [[ $value == On ]] && value=1
  [[ $value == Off ]] && value=0
  for i in "${!parameter_names[@]}"; do
    [[ ${parameter_names[$i]} == "$name" ]] && indexed+=("$i=$value")
  done
done

# Ardour processes through the float callback, so ours does too.
"$ostrabel_host" render "$plugin" "$work/input.wav" "$work/ours.wav" --block "$block" --path float \
  "${settings[@]}" >/dev/null || exit 1

# Judged by the exported file: Ardour may crash in its own teardown after a
# complete export (a double free at exit) and, on a busy machine, during one.
exported=""
for ((attempt = 1; attempt <= attempts; attempt++)); do
  session=$work/session$attempt out=$work/export$attempt
  mkdir -p "$out"
  timeout 300 "$lua_tool" "$here/render_session.lua" "$session" "$block" "$work/clip-left.wav" \
    "$work/clip-right.wav" $lead $frames $preset_id "$out" "${indexed[@]}" >"$work/ardour$attempt.log" 2>&1
  status=$?
  file=$(find "$out" -name '*.wav' | head -n 1)
  if [[ -n $file && $("$render_check" frames "$file") == $((lead + frames)) ]]; then
    exported=$file
    ((status == 0)) || echo "attempt $attempt: Ardour exited with status $status after a complete export"
    break
  fi
  echo "attempt $attempt: no complete export (Ardour exited with status $status); its log ends:"
  grep -v 'Ignored format' "$work/ardour$attempt.log" | tail -n 5 | sed 's/^/    /'
done
[[ -n $exported ]] || {
  echo "no complete export in $attempts attempts"
  exit 1
}

# The lead is where the anti-denormal noise differs (it depends on how often
# the process has reset an instance); that noise can also flip the float
# rounding of an output sample near zero, so with the pedal on a sample may be
# one float step from ours. Bypassed, nothing is rounded: exact.
echo "Ardour (export on attempt $attempt of $attempts), block $block, effect $effect, against ostrabel-host render:"
if [[ $effect == on ]]; then
  "$render_check" compare "$work/ours.wav" "$exported" $lead 1
else
  "$render_check" sum "$work/input.wav" "$work/sum.wav" &&
    "$render_check" compare "$work/ours.wav" "$exported" 0 &&
    echo "and against the sum of the two inputs:" &&
    "$render_check" compare "$work/sum.wav" "$exported" 0
fi
