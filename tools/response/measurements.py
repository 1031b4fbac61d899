"""The three measurements the pictures show, each checked against what it must be before it
is drawn. A failed check raises CheckFailed with what was measured and what was expected."""

import numpy as np

import design
from pedal import RATE, db, rms, sine, transfer, white_noise

TONE_VALUES = (0.0, 0.5, 1.0)
DRIVES = (0.0, 0.5, 1.0)
SMALL_SIGNAL_DBFS = -90.0  # every clipper near the middle of its curve, where it is nearly straight
SPECTRUM_FREQUENCY = 440.0
SPECTRUM_AMPLITUDE = 0.25  # a guitar's pick attack into an interface, about -12 dBFS peak
STEP_SECONDS = 0.25  # each level of the transfer sweep; the last half is measured


class CheckFailed(Exception):
    pass


def expect_near(what, measured, expected, tolerance):
    if not abs(measured - expected) <= tolerance:
        raise CheckFailed(f"{what}: measured {measured:.4f}, expected {expected:.4f} (within {tolerance})")


def tone_curves(pedal, checks):
    """Small-signal response of the whole pedal for each tone knob at 0, 0.5 and 1, and the change
    each setting makes against 0.5 (finer frequency steps)."""
    noise = white_noise(11.0, SMALL_SIGNAL_DBFS)
    reference = pedal.render(noise)
    frequencies, h_reference = transfer(noise, reference)
    # Above 10 kHz the cabinet leaves the output 100 dB down, where the output file's float
    # samples no longer hold a ratio to a hundredth of a dB.
    band = (frequencies >= 30.0) & (frequencies <= 10000.0)
    curves, changes = {}, {}
    for knob in design.TONE_SECTIONS:
        for value in TONE_VALUES:
            out = reference if value == 0.5 else pedal.render(noise, **{knob: value})
            curves[knob, value] = transfer(noise, out)[1]
            # Everything before and after the tone section is the same in both renders, so the
            # ratio of the two outputs is the section's change alone, known in closed form. Long
            # windows: the bass end slopes steeply, and a short window's smearing would bend it.
            fine, ratio = transfer(reference, out, 65536)
            fine_band = (fine >= 30.0) & (fine <= 10000.0)
            expected = design.tone_response(knob, value, fine, RATE) / design.tone_response(knob, 0.5, fine, RATE)
            changes[knob, value] = ratio
            worst = np.max(np.abs(db(ratio[fine_band]) - db(expected[fine_band])))
            # The window's edges leave a scatter of a few hundredths of a dB from bin to bin.
            expect_near(f"{knob}={value} against its peaking section, worst dB over 30 Hz-10 kHz", worst, 0.0, 0.1)
            centre = design.TONE_SECTIONS[knob][0]
            at_centre = db(ratio[np.argmin(np.abs(fine - centre))])
            want = design.tone_centre_gain_db(knob, value) - design.tone_centre_gain_db(knob, 0.5)
            expect_near(f"{knob}={value} change at {centre:g} Hz, dB", at_centre, want, 0.05)
            checks.append(f"{knob}={value:g}: {at_centre:+.2f} dB at {centre:g} Hz (closed form {want:+.2f})")
    # The small-signal curve must not depend on the level: 10 dB quieter gives the same response.
    quieter = 10.0 ** (-10.0 / 20.0) * noise
    _, h_quieter = transfer(quieter, pedal.render(quieter))
    worst = np.max(np.abs(db(h_quieter[band]) - db(h_reference[band])))
    expect_near("small-signal response at -90 and -100 dBFS, worst dB", worst, 0.0, 0.1)
    checks.append(f"small-signal response the same 10 dB quieter (worst {worst:.3f} dB)")
    return frequencies, curves, fine, changes


def level_steps():
    """Input levels (dBFS RMS) of the transfer sweep, quietest first."""
    return np.arange(-100.0, 1.0, 2.0)


def stepped_sine(levels):
    frames = int(STEP_SECONDS * RATE)
    steps = [sine(SPECTRUM_FREQUENCY, np.sqrt(2.0) * 10.0 ** (level / 20.0), frames) for level in levels]
    return np.concatenate(steps), frames


def step_levels(out, frames, count):
    return np.array([20.0 * np.log10(rms(out[i * frames + frames // 2:(i + 1) * frames])) for i in range(count)])


def transfer_curves(pedal, small_signal_at_440, checks):
    """Output level against input level for a 440 Hz sine at Drive 0, 0.5 and 1."""
    levels = level_steps()
    signal, frames = stepped_sine(levels)
    curves = {drive: step_levels(pedal.render(signal, Drive=drive), frames, len(levels)) for drive in DRIVES}
    # The clippers bend from the start (their curve has a |c|·c term), so the quietest step sits
    # a little under the straight line the small-signal response draws, not on it.
    gain = curves[0.5][0] - levels[0]
    expect_near("Drive=0.5: quiet gain at 440 Hz against the small-signal response, dB", gain, small_signal_at_440, 0.3)
    checks.append(f"quietest step of the transfer curve: gain at 440 Hz {gain:+.2f} dB "
                  f"(small-signal response {small_signal_at_440:+.2f} dB)")
    # Level works after the clippers: its taper shows unchanged however hard they clip.
    louder = step_levels(pedal.render(signal, Drive=1.0, Level=1.0), frames, len(levels))
    want = 20.0 * np.log10(design.level_gain(1.0) / design.level_gain(0.5))
    for index in (0, len(levels) - 1):
        expect_near(f"Level 1 against 0.5 at {levels[index]:g} dBFS, dB", louder[index] - curves[1.0][index], want, 0.01)
    checks.append(f"Level 1 against 0.5: {louder[-1] - curves[1.0][-1]:+.3f} dB at full drive (taper {want:+.3f})")
    return levels, curves


def spectrum(pedal, checks):
    """Spectrum of a 440 Hz sine through the default setting, and its harmonics' levels."""
    settle = RATE // 2
    out = pedal.render(sine(SPECTRUM_FREQUENCY, SPECTRUM_AMPLITUDE, settle + RATE))[settle:]
    window = np.hanning(RATE)
    # Scaled so that a full-scale sine reads 0 dB; 1 Hz bins put every harmonic on a bin.
    levels = db(np.fft.rfft(window * out) * 2.0 / np.sum(window))
    frequencies = np.fft.rfftfreq(RATE, 1.0 / RATE)
    harmonics = {n: float(levels[int(n * SPECTRUM_FREQUENCY)]) for n in range(1, 23)}
    loudest = float(frequencies[np.argmax(levels)])
    expect_near("frequency of the loudest line, Hz", loudest, SPECTRUM_FREQUENCY, 0.5)
    # The clippers are odd functions of their input and every other stage is linear: a sine
    # comes out with odd harmonics only.
    even = max(harmonics[n] for n in harmonics if n % 2 == 0)
    if even > harmonics[1] - 100.0:
        raise CheckFailed(f"even harmonics at {even - harmonics[1]:.1f} dB against the fundamental; "
                          "symmetric clipping makes none")
    for n in (3, 5, 7):
        if harmonics[n] < harmonics[1] - 60.0:
            raise CheckFailed(f"harmonic {n} at {harmonics[n] - harmonics[1]:.1f} dB: the pedal should distort")
    # The clippers run at the sample rate, so harmonics above half of it fold back: every line is
    # an odd harmonic or one folded back, nothing else.
    folded = {abs(((n * int(SPECTRUM_FREQUENCY) + RATE // 2) % RATE) - RATE // 2) for n in range(1, 4001, 2)}
    lines = [i for i in range(1, len(levels) - 1)
             if levels[i] > -100.0 and levels[i] >= levels[i - 1] and levels[i] >= levels[i + 1]]
    strays = [int(frequencies[i]) for i in lines if int(frequencies[i]) not in folded]
    if strays:
        raise CheckFailed(f"lines at {strays[:5]} Hz are neither odd harmonics of 440 Hz nor folded ones")
    checks.append(f"440 Hz sine: odd harmonics only (even ones below {even - harmonics[1]:.0f} dB); "
                  f"{len(lines)} lines above -100 dBFS, each an odd harmonic or one folded back")
    return frequencies, levels, harmonics
