#!/usr/bin/env bash
# A Windows host we did not write: LMMS 1.2 (Debian's i386 build, whose VST
# effect runs Windows plug-ins through a 32-bit Wine bridge) renders projects
# through Ostrabel_x86.dll inside the emulated guest, headless (-r), on the
# guest's own X server (the bridge makes a window of its own even then, and
# hangs without a display).
#  - Every render must equal `ostrabel-host render --calls lmms` of the same
#    clip through Ostrabel.so bit for bit; with the foot switch off it must
#    also be the float sum of the clip's two channels on both sides.
#  - The editor: LMMS renders headless without opening it (its bridge makes
#    no effEditOpen then), so the driven project is also opened in LMMS's
#    window, with the effect's editor shown, and the guest's screen is read
#    back: the window the bridge opened must show the pedal's picture, the
#    shipped artwork put together for those knob values.
# Usage: tests/thirdparty/lmms/render-in-lmms.sh   (after scripts/build.sh --tests)
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)
repo=$(cd "$here/../../.." && pwd -P)
cd "$repo"
native_host=build/native/tools/host/ostrabel-host
native_plugin=build/native/src/ostrabel/Ostrabel.so
render_check=build/native/tests/thirdparty/ardour/render_check
capture_check=build/native/tests/window/pedal_capture_check
share=build/win32/lmms-share
rm -rf "$share"
mkdir -p "$share"
cp build/win32/src/ostrabel/Ostrabel_x86.dll "$share/" || exit 1

rate=44100
bar=88200     # the song: one bar at 120 BPM in 4/4, which the clip fills
frames=88064  # what LMMS renders of it: the whole periods of 256 frames within the bar
names=(Level Drive Low Mid High Effect)
# name | Level Drive Low Mid High Effect | the program LMMS stored ("" for none)
# LMMS selects the stored program before it sets the stored values, so with a
# program the pedal sounds as driven (the other order would give Init's sound).
cases=(
  "defaults|0.5 0.5 0.5 0.5 0.5 1|"
  "bypass|0.5 0.5 0.5 0.5 0.5 0|"
  "driven|0.3 0.9 0.5 0.5 0.5 1|"
  "program|0.3 0.9 0.5 0.5 0.5 1|3"
)
shown_case=driven

# LMMS plays the whole clip; ostrabel-host gets the part LMMS renders. (A clip
# that ends with the render's last period does not reach the plug-in whole.)
"$render_check" signal "$share/clip.wav" $bar 0 $rate &&
  "$render_check" head "$share/clip.wav" "$share/rendered-clip.wav" $frames || exit 1

# An LMMS project as LMMS saves one: a sample track playing the clip from the
# first bar through the effect chain's VST effect, the plug-in's values stored
# as index:name:value, and the current program.
write_project() {  # write_project FILE VALUES PROGRAM EDITOR_SHOWN(0|1)
  local values=($2) program=$3 shown=$4 i stored=""
  for i in "${!names[@]}"; do stored+=" param$i=\"$i:${names[$i]}:${values[$i]}\""; done
  [[ -n $program ]] && stored+=" program=\"$program\""
  cat >"$1" <<XML
<?xml version="1.0"?>
<!DOCTYPE lmms-project>
<lmms-project version="1.0" creator="LMMS" creatorversion="1.2.2" type="song">
  <head timesig_numerator="4" timesig_denominator="4" bpm="120" mastervol="100" masterpitch="0"/>
  <song>
    <trackcontainer type="song">
      <track type="2" name="Guitar" muted="0" solo="0">
        <sampletrack vol="100" pan="0" fxch="0">
          <fxchain numofeffects="1" enabled="1">
            <effect on="1" name="vsteffect" wet="1" autoquit="1" gate="0">
              <vsteffectcontrols plugin="/tmp/run/Ostrabel_x86.dll" guivisible="$shown" numparams="${#names[@]}"$stored/>
              <key>
                <attribute name="file" value="/tmp/run/Ostrabel_x86.dll"/>
              </key>
            </effect>
          </fxchain>
        </sampletrack>
        <sampletco pos="0" len="192" muted="0" src="/tmp/run/clip.wav"/>
      </track>
    </trackcontainer>
    <fxmixer>
      <fxchannel num="0" name="Master" volume="1" muted="0">
        <fxchain numofeffects="0" enabled="0"/>
      </fxchannel>
    </fxmixer>
    <timeline lp0pos="0" lp1pos="192" lpstate="0"/>
    <controllers/>
  </song>
</lmms-project>
XML
}

# One guest boot renders every project, then shows the editor. The plug-in
# runs from the guest's own disk (mapped from the 9p share, every section past
# its first 252 KB reads as zeros). Wine is started once before LMMS: LMMS gives
# its bridge a fixed 30 s, which a cold Wine start under emulation can miss.
# LMMS's settings: no sound card, no start-up dialog, the plug-in's editor in
# a window of its own, effects kept running through silence.
{
  cat <<'GUEST'
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
mkdir -p /tmp/run /root/lmms/projects /root/lmms/samples /root/lmms/presets /root/lmms/plugins/vst
cp /work/Ostrabel_x86.dll /work/clip.wav /work/*.mmp /tmp/run/ && cd /tmp/run || exit 1
cat >/root/.lmmsrc.xml <<'XML'
<?xml version="1.0"?>
<!DOCTYPE lmms-config-file>
<lmms version="1.2.2">
  <app configured="1" openlastproject="0" nommpz="1" disablebackup="1"/>
  <mixer audiodev="Dummy (no sound output)" mididev="Dummy MIDI" framesperaudiobuffer="256"/>
  <paths workingdir="/root/lmms/" vstdir="/tmp/run/"/>
  <ui vstembedmethod="none" disableautoquit="1" enableautosave="0" enablerunningautosave="0"/>
</lmms>
XML
wineserver -p && wine cmd /c exit 0
GUEST
  for c in "${cases[@]}"; do
    name=${c%%|*}
    write_project "$share/$name.mmp" "$(cut -d'|' -f2 <<<"$c")" "${c##*|}" 0
    # Without its bridge in time LMMS renders the dry clip and says so: then once more.
    echo "for try in 1 2; do timeout 300 lmms --allowroot -r $name.mmp -o /work/$name.wav -f wav -s $rate -x 1 -a -l" \
      ">/work/$name.log 2>&1; grep -q 'could not be loaded' /work/$name.log || break; done"
  done
  write_project "$share/editor.mmp" "$(printf '%s\n' "${cases[@]}" | grep "^$shown_case|" | cut -d'|' -f2)" "" 1
  # LMMS's window with the project open; the screen every 6 s for 90 s, the last three kept.
  cat <<'GUEST'
lmms --allowroot editor.mmp >/work/editor.log 2>&1 &
for i in $(seq 1 15); do
  sleep 6
  xwd -root -silent >/tmp/screen-$i.xwd
  rm -f /tmp/screen-$((i - 3)).xwd
done
kill $!
mv /tmp/screen-*.xwd /work/
GUEST
} >"$share/run-lmms.sh"
t0=$SECONDS
OSTRABEL_GUEST_XVFB=1024x768x24 OSTRABEL_GUEST_TIMEOUT=1500 scripts/guest/run.sh "$share" sh /work/run-lmms.sh
guest_rc=$?
echo "guest: ran in $((SECONDS - t0)) s (exit $guest_rc)"

passed=0
failed=0
verdict() {  # verdict EXIT_STATUS TEXT
  if (($1 == 0)); then passed=$((passed + 1)); echo "PASS $2"; else failed=$((failed + 1)); echo "FAIL $2"; fi
}
for c in "${cases[@]}"; do
  name=${c%%|*}
  values=($(cut -d'|' -f2 <<<"$c"))
  program=${c##*|}
  settings=()
  for i in "${!names[@]}"; do settings+=("${names[$i]}=${values[$i]}"); done
  "$native_host" render "$native_plugin" "$share/rendered-clip.wav" "$share/$name-expected.wav" --calls lmms \
    ${program:+--program "$program"} "${settings[@]}" >/dev/null || { verdict 1 "$name: ostrabel-host render failed"; continue; }
  if [[ ! -s $share/$name.wav ]] || grep -q 'could not be loaded' "$share/$name.log"; then
    verdict 1 "$name: LMMS rendered nothing through the plug-in; its log:"
    tr -d '\r' <"$share/$name.log" 2>/dev/null | grep -v '^|' | tail -n 20 | sed 's/^/     /'
    continue
  fi
  figures=$("$render_check" compare "$share/$name-expected.wav" "$share/$name.wav")
  verdict $? "$name: LMMS against ostrabel-host: $figures"
  if [[ $name == bypass ]]; then
    "$render_check" sum "$share/rendered-clip.wav" "$share/sum.wav"
    figures=$("$render_check" compare "$share/sum.wav" "$share/$name.wav")
    verdict $? "$name: LMMS against the float sum of the clip's channels: $figures"
  fi
done

# The newest screen that shows the pedal passes; otherwise the newest says why.
shown=$(printf '%s\n' "${cases[@]}" | grep "^$shown_case|" | cut -d'|' -f2)
found=1 figures=""
for i in $(seq 15 -1 1); do
  screen=$share/screen-$i.xwd
  [[ -f $screen ]] || continue
  # shellcheck disable=SC2086
  this=$("$capture_check" "$screen" src/ostrabel/img "${screen%.xwd}.png" $shown) && found=0
  [[ -n $figures ]] || figures=$this
  ((found == 0)) && figures=$this && break
done
verdict $found "the editor LMMS's bridge opened ($shown_case): ${figures:-no screen captured}"
echo "LMMS: $passed passed, $failed failed"
((failed == 0))
