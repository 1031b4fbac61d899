"""The plug-in as the pictures see it: signals rendered through ostrabel-host."""

import os
import subprocess

import numpy as np

import wav_float

RATE = 48000
DEFAULTS = {"Level": 0.5, "Drive": 0.5, "Low": 0.5, "Mid": 0.5, "High": 0.5}


class Pedal:
    def __init__(self, host, plugin, workdir):
        self.host, self.plugin, self.workdir = host, plugin, workdir
        self.renders = 0

    def render(self, signal, **settings):
        """The first output for a mono signal, the knobs at their defaults but for those given."""
        knobs = dict(DEFAULTS, **settings)
        self.renders += 1
        source = os.path.join(self.workdir, f"in{self.renders}.wav")
        result = os.path.join(self.workdir, f"out{self.renders}.wav")
        wav_float.write(source, signal, RATE)
        args = [f"{name}={value:g}" for name, value in knobs.items()] + ["Effect=On"]
        subprocess.run([self.host, "render", self.plugin, source, result, *args], check=True,
                       stdout=subprocess.DEVNULL)
        out, rate = wav_float.read(result)
        if rate != RATE or out.shape[1] != len(signal):
            raise RuntimeError(f"render gave {out.shape[1]} frames at {rate} Hz for {len(signal)} at {RATE}")
        os.remove(source)
        os.remove(result)
        return out[0]


def db(x):
    return 20.0 * np.log10(np.maximum(np.abs(x), 1e-300))


def rms(x):
    return float(np.sqrt(np.mean(np.square(x))))


def white_noise(seconds, rms_dbfs, seed=1):
    noise = np.random.default_rng(seed).standard_normal(int(seconds * RATE))
    return noise * 10.0 ** (rms_dbfs / 20.0) / rms(noise)


def sine(frequency, amplitude, frames):
    return amplitude * np.sin(2.0 * np.pi * frequency * np.arange(frames) / RATE)


def cross_spectra(x, y, segment=8192):
    """Averaged spectra over half-overlapping Hann windows: frequencies, Sxx, Sxy."""
    window = np.hanning(segment)
    sxx = np.zeros(segment // 2 + 1)
    sxy = np.zeros(segment // 2 + 1, dtype=complex)
    for start in range(0, len(x) - segment + 1, segment // 2):
        fx = np.fft.rfft(window * x[start:start + segment])
        fy = np.fft.rfft(window * y[start:start + segment])
        sxx += np.abs(fx) ** 2
        sxy += np.conj(fx) * fy
    return np.fft.rfftfreq(segment, 1.0 / RATE), sxx, sxy


def transfer(x, y, segment=8192):
    """The linear part of how y follows x: frequencies and the complex response."""
    frequencies, sxx, sxy = cross_spectra(x, y, segment)
    return frequencies, sxy / sxx
