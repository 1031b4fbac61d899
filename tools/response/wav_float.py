"""32-bit float WAV files: what ostrabel-host render reads and writes losslessly."""

import struct

import numpy as np

_FLOAT = 3
_EXTENSIBLE = 0xFFFE


def write(path, samples, rate):
    """Writes a mono float file; samples in -1 ... 1."""
    data = np.asarray(samples, dtype="<f4").tobytes()
    fmt = struct.pack("<HHIIHH", _FLOAT, 1, rate, rate * 4, 4, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(data)) + data)


def read(path):
    """Returns (channels × frames array of float64, rate) of a float WAV file."""
    with open(path, "rb") as f:
        raw = f.read()
    if raw[:4] != b"RIFF" or raw[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, channels, rate, data = 12, None, None, None
    while pos + 8 <= len(raw):
        tag, size = raw[pos:pos + 4], struct.unpack("<I", raw[pos + 4:pos + 8])[0]
        body = raw[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            kind, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if kind == _EXTENSIBLE:
                kind = struct.unpack("<H", body[24:26])[0]
            if kind != _FLOAT or bits != 32:
                raise ValueError(f"{path}: not 32-bit float samples")
        elif tag == b"data":
            data = body
        pos += 8 + size + (size & 1)
    if channels is None or data is None:
        raise ValueError(f"{path}: no format or no samples")
    frames = np.frombuffer(data, dtype="<f4").astype(np.float64)
    return frames.reshape(-1, channels).T, rate
