"""What the pedal's knobs do in closed form, from the numbers they are designed with:
the tone sections (peaking filters) and the Level taper. Independent of the plug-in's code."""

import math

import numpy as np

# Centre (Hz), bandwidth (octaves) and the knob's gain exponent x (A = 10^x, centre gain A^2).
TONE_SECTIONS = {
    "Low": (200.0, 2.0, lambda v: (v * 40.0 - 10.0) / 40.0),
    "Mid": (1200.0, 3.0, lambda v: (v * 36.0 - 18.0) / 40.0),
    "High": (6000.0, 3.0, lambda v: (v * 36.0 - 18.0) / 40.0),
}


def tone_response(knob, value, frequencies, rate):
    """Complex response of the knob's peaking section at the given frequencies."""
    centre, octaves, exponent = TONE_SECTIONS[knob]
    w0 = 2.0 * math.pi * centre / rate
    alpha = math.sin(w0) * math.sinh(math.log(2.0) / 2.0 * octaves * w0 / math.sin(w0))
    a = 10.0 ** exponent(value)
    b_coefs = [1.0 + alpha * a, -2.0 * math.cos(w0), 1.0 - alpha * a]
    a_coefs = [1.0 + alpha / a, -2.0 * math.cos(w0), 1.0 - alpha / a]
    z1 = np.exp(-2j * np.pi * np.asarray(frequencies) / rate)
    return np.polyval(b_coefs[::-1], z1) / np.polyval(a_coefs[::-1], z1)


def tone_centre_gain_db(knob, value):
    """A peaking section's gain at its centre: A^2, in dB."""
    return 40.0 * TONE_SECTIONS[knob][2](value)


def level_gain(value):
    """The Level knob's exponential taper, 0 at the bottom."""
    return 1.0 - (1.0 - math.exp((1.0 - value * 0.5) * -3.0)) / (1.0 - math.exp(-3.0))
