"""Ostrabel's factory sounds as standard VST program files and one bank, from the table
presets/factory-sounds.txt, written and checked through ostrabel-host.

    presets.py write HOST PLUGIN OUTDIR        one .fxp per sound and the bank of all of them
    presets.py match HOST PLUGIN CLIP          the Level that gives each sound its loudness
    presets.py check HOST PLUGIN DIR CLIP      each file loads with its name and knobs and sounds
                                               as loud as the table says; the bank lists the names"""

import os
import re
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "response"))
import wav_float  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "presets", "factory-sounds.txt")
KNOBS = ("Level", "Drive", "Low", "Mid", "High")
BANK = "Ostrabel Factory.fxb"
PROGRAMS = 16
NAME_LENGTH = 23  # a program name's room in the VST interface, less its terminator
LOUDNESS_TOLERANCE_DB = 0.5


class Sound:
    def __init__(self, slot, name, knobs, loudness, purpose):
        self.slot, self.name, self.knobs, self.loudness, self.purpose = slot, name, knobs, loudness, purpose

    def file_name(self):
        return f"{self.slot + 1:02d} {self.name}.fxp"

    def settings(self):
        return [f"{knob}={value:g}" for knob, value in zip(KNOBS, self.knobs)] + ["Effect=On"]


def read_table(path=TABLE):
    sounds = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = [field.strip() for field in line.split("|")]
            knobs = [float(v) for v in fields[1].split()] if len(fields) == 4 else []
            if len(knobs) != len(KNOBS) or not all(0.0 <= v <= 1.0 for v in knobs):
                raise SystemExit(f"{path}:{number}: want name | {' '.join(KNOBS)} | loudness | purpose")
            if not 0 < len(fields[0]) <= NAME_LENGTH:
                raise SystemExit(f"{path}:{number}: a name of 1 to {NAME_LENGTH} characters")
            sounds.append(Sound(len(sounds), fields[0], knobs, float(fields[2]), fields[3]))
    if len(sounds) != PROGRAMS:
        raise SystemExit(f"{path}: {len(sounds)} sounds; the bank holds {PROGRAMS}")
    return sounds


def host(command, *args):
    return subprocess.run([command, *args], check=True, capture_output=True, text=True).stdout


def write(ostrabel_host, plugin, outdir):
    os.makedirs(outdir, exist_ok=True)
    sounds = read_table()
    slots = []
    for sound in sounds:
        path = os.path.join(outdir, sound.file_name())
        host(ostrabel_host, "save-fxp", plugin, path, "--form", "params", *sound.settings(), "--name", sound.name)
        slots += ["--fxp-at", str(sound.slot), path]
    host(ostrabel_host, "save-fxb", plugin, os.path.join(outdir, BANK), "--form", "params", *slots)
    print(f"presets: wrote {len(sounds)} program files and {BANK} into {outdir}")
    return 0


def k_weighted_energy(samples, rate):
    """Energy through the loudness-metering weighting (a high shelf and a high-pass), at 48 kHz."""
    if rate != 48000:
        raise SystemExit(f"the loudness weighting is given for 48000 Hz, not {rate}")
    shelf = ([1.53512485958697, -2.69169618940638, 1.19839281085285], [1.0, -1.69065929318241, 0.73248077421585])
    high_pass = ([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])
    spectrum = np.abs(np.fft.rfft(samples)) ** 2
    z1 = np.exp(-2j * np.pi * np.fft.rfftfreq(len(samples), 1.0 / rate))
    for b, a in (shelf, high_pass):
        spectrum *= np.abs(np.polyval(b[::-1], z1) / np.polyval(a[::-1], z1)) ** 2
    return float(np.sum(spectrum))


class Listener:
    """Renders the clip through the plug-in and says how loud it came out against bypass."""

    def __init__(self, ostrabel_host, plugin, clip, workdir):
        self.host, self.plugin, self.clip, self.out = ostrabel_host, plugin, clip, os.path.join(workdir, "out.wav")
        self.bypass = self.energy("Effect=Off")

    def energy(self, *state):
        host(self.host, "render", self.plugin, self.clip, self.out, *state)
        samples, rate = wav_float.read(self.out)
        return k_weighted_energy(samples[0], rate)

    def loudness(self, *state):
        return 10.0 * np.log10(self.energy(*state) / self.bypass)


def match(ostrabel_host, plugin, clip):
    with tempfile.TemporaryDirectory() as work:
        listener = Listener(ostrabel_host, plugin, clip, work)
        for sound in read_table():
            low, high = 0.0, 1.0
            for _ in range(14):  # Level's loudness rises with the knob: halve the range to 0.0001
                middle = (low + high) / 2.0
                settings = [f"Level={middle:g}"] + sound.settings()[1:]
                low, high = (middle, high) if listener.loudness(*settings) < sound.loudness else (low, middle)
            print(f"{sound.name:<18}| {(low + high) / 2.0:.3f} {' '.join(f'{v:.2f}' for v in sound.knobs[1:])} | "
                  f"{sound.loudness:+g} | {sound.purpose}")
    return 0


def program_report(text):
    """Parameter values and program names from ostrabel-host info."""
    values = {m.group(1): float(m.group(2)) for m in re.finditer(r"^    \d+  (\w+)\s+([0-9.]+)", text, re.M)}
    names = re.findall(r"^    (\d+)  (.*)$", text[text.index("  programs"):], re.M)
    current = int(re.search(r"programs\s+\d+ \(current (\d+)\)", text).group(1))
    return values, [name for _, name in names], current


def check(ostrabel_host, plugin, directory, clip):
    sounds = read_table()
    problems = []
    with tempfile.TemporaryDirectory() as work:
        listener = Listener(ostrabel_host, plugin, clip, work)
        for sound in sounds:
            path = os.path.join(directory, sound.file_name())
            values, names, current = program_report(host(ostrabel_host, "info", plugin, "--fxp", path))
            got = [values[knob] for knob in KNOBS] + [values["Effect"]]
            if names[current] != sound.name or any(abs(a - b) > 0.0005 for a, b in zip(got, sound.knobs + [1.0])):
                problems.append(f"{sound.file_name()}: loads as \"{names[current]}\" with {got}")
            loudness = listener.loudness("--fxp", path)
            if abs(loudness - sound.loudness) > LOUDNESS_TOLERANCE_DB:
                problems.append(f"{sound.file_name()}: {loudness:+.2f} dB against bypass, the table says "
                                f"{sound.loudness:+g}")
            print(f"presets: {sound.file_name():<26} {' '.join(f'{v:.3f}' for v in got)}  {loudness:+.2f} dB")
    _, names, current = program_report(host(ostrabel_host, "info", plugin, "--fxb", os.path.join(directory, BANK)))
    if names != [sound.name for sound in sounds] or current != 0:
        problems.append(f"{BANK}: programs {names}, current {current}")
    for problem in problems:
        print(f"presets: wrong: {problem}", file=sys.stderr)
    if not problems:
        print(f"presets: {len(sounds)} program files load with their names, knobs and loudness; "
              f"{BANK} lists them as its programs")
    return 1 if problems else 0


def main(argv):
    commands = {"write": (write, 3), "match": (match, 3), "check": (check, 4)}
    if len(argv) < 2 or argv[1] not in commands or len(argv) - 2 != commands[argv[1]][1]:
        print(__doc__, file=sys.stderr)
        return 2
    return commands[argv[1]][0](*argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
