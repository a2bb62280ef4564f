#!/usr/bin/env python3
"""Draws editor/fendra-editor.ico: a blue rounded tile with a white "F" and a gold gem (an affix),
at 16, 24, 32 and 48 pixels (32-bit with alpha) and 256 pixels (PNG, as Windows keeps its large
icons; Explorer shows it in its large views and on high-DPI screens). Run again after changing the drawing:
    python3 scripts/make-icon.py"""
import os
import struct
import zlib

BLUE = (0x1F, 0x5F, 0x8B)
EDGE = (0x12, 0x3C, 0x5A)
WHITE = (0xFF, 0xFF, 0xFF)
GOLD = (0xF2, 0xB8, 0x2E)


def colour_at(x, y):
    """The colour at (x, y) of the unit square, or None outside the tile."""
    r = 0.18  # corner radius
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if d > r:
        return None
    # The "F": a stem and two bars.
    if 0.28 <= x <= 0.40 and 0.20 <= y <= 0.80:
        return WHITE
    if 0.28 <= x <= 0.72 and 0.20 <= y <= 0.31:
        return WHITE
    if 0.28 <= x <= 0.62 and 0.45 <= y <= 0.55:
        return WHITE
    # The gem: a diamond at the lower right.
    if abs(x - 0.72) + abs(y - 0.70) <= 0.13:
        return GOLD
    if d > r - 0.04:
        return EDGE
    return BLUE


def image(size, samples=4):
    """BGRA rows, top row first."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            n = samples * samples
            if hits:
                row += bytes([acc[2] // hits, acc[1] // hits, acc[0] // hits, 255 * hits // n])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def bmp_entry(size):
    rows = image(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(reversed(rows))  # bottom-up
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # alpha decides; the AND mask is all opaque
    return header + pixels + mask


def png_entry(size):
    """A PNG of the RGBA image: how a 256-pixel icon entry is stored."""
    rows = image(size, samples=2)
    raw = b"".join(b"\0" + bytes(v for i in range(0, len(r), 4) for v in (r[i + 2], r[i + 1], r[i], r[i + 3]))
                   for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    sizes = [16, 24, 32, 48, 256]
    entries = [png_entry(s) if s >= 256 else bmp_entry(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, entries):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(entries)
    path = os.path.join(os.path.dirname(__file__), "..", "editor", "fendra-editor.ico")
    with open(path, "wb") as f:
        f.write(out)
    print(f"{os.path.normpath(path)}: {len(out)} bytes")


if __name__ == "__main__":
    main()
