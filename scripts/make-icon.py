#!/usr/bin/env python3
"""Draws the program's icon: a blue rounded tile with a white "F" and a gold gem (an affix).
Writes editor/fendra-editor.ico (16, 24, 32 and 48 pixels, 32-bit with alpha, and 256 pixels as PNG,
as Windows keeps its large icons for Explorer's large views and high-DPI screens) and, for the
Linux desktop, the same sizes as PNG plus a scalable SVG in packaging/icons/hicolor/. Run again
after changing the drawing:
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


def png(size):
    """A PNG (8-bit RGBA), written the same byte for byte on every run."""
    raw = b"".join(b"\0" + bytes(p for i in range(0, len(row), 4)
                                   for p in (row[i + 2], row[i + 1], row[i], row[i + 3]))
                   for row in image(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hexcolour(c):
    return "#%02x%02x%02x" % c


def svg():
    """The drawing of colour_at on a 48-unit square."""
    def u(v):
        return f"{v * 48:g}"
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <rect x="0" y="0" width="48" height="48" rx="{u(0.18)}" fill="{hexcolour(EDGE)}"/>
  <rect x="{u(0.04)}" y="{u(0.04)}" width="{u(0.92)}" height="{u(0.92)}" rx="{u(0.14)}" fill="{hexcolour(BLUE)}"/>
  <path fill="{hexcolour(WHITE)}" d="M{u(0.28)} {u(0.20)}H{u(0.72)}V{u(0.31)}H{u(0.40)}V{u(0.45)}H{u(0.62)}V{u(0.55)}H{u(0.40)}V{u(0.80)}H{u(0.28)}Z"/>
  <path fill="{hexcolour(GOLD)}" d="M{u(0.72)} {u(0.57)}L{u(0.85)} {u(0.70)}L{u(0.72)} {u(0.83)}L{u(0.59)} {u(0.70)}Z"/>
</svg>
"""


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(f"{os.path.normpath(path)}: {len(data)} bytes")


def main():
    root = os.path.join(os.path.dirname(__file__), "..")
    sizes = [16, 24, 32, 48, 256]
    entries = [png(s) if s >= 256 else bmp_entry(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, entries):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(entries)
    write(os.path.join(root, "editor", "fendra-editor.ico"), out)
    # The hicolor theme, where desktops look for Icon=fendra-editor.
    hicolor = os.path.join(root, "packaging", "icons", "hicolor")
    for s in sizes:
        write(os.path.join(hicolor, f"{s}x{s}", "apps", "fendra-editor.png"), png(s))
    write(os.path.join(hicolor, "scalable", "apps", "fendra-editor.svg"), svg().encode())


if __name__ == "__main__":
    main()
