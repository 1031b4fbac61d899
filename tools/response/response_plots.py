"""Draws the pedal's response pictures from the plug-in itself, measured through ostrabel-host:
the tone controls, the transfer curve at three Drive settings and the spectrum of a 440 Hz sine.

    response_plots.py HOST PLUGIN OUTDIR             measure, check, draw into OUTDIR
    response_plots.py HOST PLUGIN OUTDIR --check DIR  the same into OUTDIR, then compare with DIR

Every measurement is checked against closed form before anything is drawn. The key numbers go
to response-numbers.txt beside the pictures; --check holds them and the pictures against DIR's."""

import argparse
import os
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.testing.compare import compare_images  # noqa: E402

import measurements  # noqa: E402
from measurements import CheckFailed  # noqa: E402
import design  # noqa: E402
from pedal import RATE, Pedal, db  # noqa: E402

PICTURES = ("response-tone.png", "response-transfer.png", "response-spectrum.png")
NUMBERS = "response-numbers.txt"
NUMBER_TOLERANCE_DB = 0.05
PICTURE_TOLERANCE = 2.0  # RMS of the pixel difference, 0 ... 255
SHADES = {0.0: "#3b7dd8", 0.5: "#222222", 1.0: "#d8553b"}
FREQUENCY_TICKS = [50, 100, 200, 500, 1000, 2000, 5000, 10000]


def frequency_axis(ax):
    ax.set_xscale("log")
    ax.set_xlim(30, 16000)
    ax.set_xticks(FREQUENCY_TICKS)
    ax.set_xticklabels([f"{f // 1000}k" if f >= 1000 else str(f) for f in FREQUENCY_TICKS])
    ax.set_xlabel("frequency (Hz)")
    ax.grid(True, which="major", color="#dddddd")


def draw_tone(path, frequencies, curves, fine, changes):
    fig, axes = plt.subplots(2, 3, figsize=(12, 7), sharey="row", gridspec_kw={"height_ratios": [3, 2]})
    shown = (frequencies >= 30) & (frequencies <= 16000)
    # Every fourth fine step is plenty on a log axis; the bass end keeps them all.
    fine_shown = np.flatnonzero((fine >= 30) & (fine <= 16000))
    fine_shown = fine_shown[(fine[fine_shown] < 200) | (fine_shown % 4 == 0)]
    for column, knob in enumerate(design.TONE_SECTIONS):
        centre = design.TONE_SECTIONS[knob][0]
        whole, change = axes[0][column], axes[1][column]
        for value in measurements.TONE_VALUES:
            whole.plot(frequencies[shown], db(curves[knob, value][shown]), color=SHADES[value], lw=1.6,
                       label=f"{knob} {value:g}")
            change.plot(fine[fine_shown], db(changes[knob, value][fine_shown]), color=SHADES[value], lw=1.6)
            designed = design.tone_response(knob, value, fine[fine_shown], RATE) / design.tone_response(
                knob, 0.5, fine[fine_shown], RATE)
            change.plot(fine[fine_shown], db(designed), color="white", lw=0.8, ls=(0, (2, 3)))
        for ax in (whole, change):
            ax.axvline(centre, color="#999999", lw=0.8, ls=":")
            frequency_axis(ax)
        whole.set_title(f"{knob} ({centre:g} Hz)")
        whole.set_xlabel("")
        whole.legend(loc="lower center", fontsize=9, frameon=False)
    axes[0][0].set_ylabel("whole pedal: gain (dB)")
    axes[1][0].set_ylabel("the knob's change (dB)")
    axes[1][0].set_ylim(-22, 22)
    axes[1][0].set_yticks([-18, -12, -6, 0, 6, 12, 18])
    fig.suptitle("Tone controls, measured with a quiet input (-90 dBFS), the other knobs at 0.5.\n"
                 "Below: each setting against 0.5, with the filter's design dotted over it", fontsize=11)
    fig.tight_layout()
    fig.savefig(path, dpi=90, metadata={"Software": None})
    plt.close(fig)


def draw_transfer(path, levels, curves):
    fig, ax = plt.subplots(figsize=(6.5, 5))
    ax.axvspan(-30, -10, color="#f3ead8", label="where a guitar played into an interface sits")
    ax.plot(levels, levels, color="#aaaaaa", lw=1, ls="--", label="bypass (output = input)")
    for drive, out in curves.items():
        ax.plot(levels, out, color=SHADES[drive], lw=1.8, label=f"Drive {drive:g}")
    ax.set_xlim(levels[0], levels[-1])
    ax.set_ylim(-90, 10)
    ax.set_xlabel("input level, 440 Hz sine (dBFS RMS)")
    ax.set_ylabel("output level (dBFS RMS)")
    ax.set_title("Transfer curve, 440 Hz sine: Level, Low, Mid, High at 0.5")
    ax.grid(True, color="#dddddd")
    ax.legend(loc="upper left", fontsize=9, frameon=False)
    fig.tight_layout()
    fig.savefig(path, dpi=90, metadata={"Software": None})
    plt.close(fig)


def draw_spectrum(path, frequencies, levels, harmonics):
    fig, ax = plt.subplots(figsize=(12, 4))
    shown = frequencies <= 10000
    ax.plot(frequencies[shown], levels[shown], color="#888888", lw=0.7,
            label="spectrum; the small lines between the harmonics are higher ones folded back at 48 kHz")
    odd = [n for n in harmonics if n % 2 == 1]
    ax.plot([n * measurements.SPECTRUM_FREQUENCY for n in odd], [harmonics[n] for n in odd], "o", color="#d8553b",
            ms=4, label="odd harmonics of 440 Hz (no even ones: the clipping is symmetric)")
    for n in (1, 3, 5, 7, 9, 11):
        ax.annotate("440 Hz" if n == 1 else f"{n}×", (n * measurements.SPECTRUM_FREQUENCY, harmonics[n]),
                    textcoords="offset points", xytext=(0, 7), ha="center", fontsize=9, color="#d8553b")
    ax.set_xlim(0, 10000)
    ax.set_ylim(-140, max(harmonics.values()) + 15)
    ax.set_xlabel("frequency (Hz)")
    ax.set_ylabel("level (dBFS)")
    ax.set_title("A 440 Hz sine at -12 dBFS peak through the default setting (48 kHz)")
    ax.grid(True, color="#dddddd")
    ax.legend(loc="upper right", fontsize=9, frameon=True, framealpha=0.9)
    fig.tight_layout()
    fig.savefig(path, dpi=90, metadata={"Software": None})
    plt.close(fig)


def key_numbers(frequencies, tone, levels, transfer, harmonics):
    numbers = {}
    for f in (100, 200, 500, 1200, 3000, 6000):
        at = np.argmin(np.abs(frequencies - f))
        for (knob, value), curve in tone.items():
            numbers[f"tone.{knob}={value:g}.{f}Hz"] = float(db(curve[at]))
    for drive, out in transfer.items():
        for level in (-80, -60, -40, -20, 0):
            numbers[f"transfer.Drive={drive:g}.in{level}dBFS"] = float(out[np.argmin(np.abs(levels - level))])
    for n in (1, 3, 5, 7, 9):
        numbers[f"spectrum.harmonic{n}"] = harmonics[n]
    return numbers


def write_numbers(path, numbers):
    with open(path, "w") as f:
        f.write("# Key numbers of the response pictures (dB), measured through the plug-in\n")
        for name, value in numbers.items():
            f.write(f"{name} {value:.3f}\n")


def read_numbers(path):
    with open(path) as f:
        return {name: float(value) for name, value in (line.split() for line in f if not line.startswith("#"))}


def compare(outdir, reference):
    problems = []
    ours, theirs = read_numbers(os.path.join(outdir, NUMBERS)), read_numbers(os.path.join(reference, NUMBERS))
    if ours.keys() != theirs.keys():
        problems.append(f"{NUMBERS}: the numbers measured differ from the committed ones in name")
    for name in ours.keys() & theirs.keys():
        if abs(ours[name] - theirs[name]) > NUMBER_TOLERANCE_DB:
            problems.append(f"{name}: measured {ours[name]:.3f} dB, committed {theirs[name]:.3f} dB")
    for picture in PICTURES:
        result = compare_images(os.path.join(reference, picture), os.path.join(outdir, picture), PICTURE_TOLERANCE)
        if result:
            problems.append(f"{picture}: {result}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("host")
    parser.add_argument("plugin")
    parser.add_argument("outdir")
    parser.add_argument("--check", metavar="DIR")
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    checks = []
    with tempfile.TemporaryDirectory() as work:
        pedal = Pedal(args.host, args.plugin, work)
        try:
            frequencies, tone, fine, changes = measurements.tone_curves(pedal, checks)
            at_440 = float(db(tone["Mid", 0.5][np.argmin(np.abs(frequencies - 440.0))]))
            levels, transfer = measurements.transfer_curves(pedal, at_440, checks)
            spectrum_frequencies, spectrum_levels, harmonics = measurements.spectrum(pedal, checks)
        except CheckFailed as failure:
            print(f"response: a measurement is wrong, nothing drawn: {failure}", file=sys.stderr)
            return 1
    for line in checks:
        print(f"response: checked {line}")
    draw_tone(os.path.join(args.outdir, PICTURES[0]), frequencies, tone, fine, changes)
    draw_transfer(os.path.join(args.outdir, PICTURES[1]), levels, transfer)
    draw_spectrum(os.path.join(args.outdir, PICTURES[2]), spectrum_frequencies, spectrum_levels, harmonics)
    write_numbers(os.path.join(args.outdir, NUMBERS), key_numbers(frequencies, tone, levels, transfer, harmonics))
    print(f"response: {pedal.renders} renders; wrote {', '.join(PICTURES)}, {NUMBERS} into {args.outdir}")
    if args.check:
        problems = compare(args.outdir, args.check)
        for problem in problems:
            print(f"response: differs from {args.check}: {problem}", file=sys.stderr)
        if problems:
            return 1
        print(f"response: pictures and numbers match {args.check}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
