#!/usr/bin/env python3
"""Writes the chart's four mouse cursors as 32 x 32 PNG files (16 x 16 art, each
pixel doubled) into charting/cursors/. Run once after changing the art; the
PNG files are committed and built into the charting library as Qt resources."""
import pathlib
import struct
import zlib

LENS = [
    "....kkkk........",
    "..kkwwwwkk......",
    ".kwwwwwwwwk.....",
    ".kwwwwwwwwk.....",
    "kwwwwwwwwwwk....",
    "kwwwwwwwwwwk....",
    "kwwwwwwwwwwk....",
    "kwwwwwwwwwwk....",
    ".kwwwwwwwwk.....",
    ".kwwwwwwwwk.....",
    "..kkwwwwkkk.....",
    "....kkkk.kkk....",
    "..........kkk...",
    "...........kkk..",
    "............kkk.",
    ".............kk.",
]

def overlay(base, marks):
    rows = [list(r) for r in base]
    for y, x in marks:
        rows[y][x] = "k"
    return ["".join(r) for r in rows]

# Inside the lens: a window (zoom window), a plus (zoom by dragging), and a
# window with an arrow up (zoom window that keeps the directions).
WINDOW = [(3, x) for x in range(3, 9)] + [(8, x) for x in range(3, 9)] + [(y, 3) for y in range(3, 9)] + [(y, 8) for y in range(3, 9)]
PLUS = [(y, 5) for y in range(3, 9)] + [(y, 6) for y in range(3, 9)] + [(5, x) for x in range(3, 9)] + [(6, x) for x in range(3, 9)]
ARROW = [(y, 5) for y in range(4, 8)] + [(y, 6) for y in range(4, 8)] + [(5, 4), (5, 7)]

HAND = [
    ".......kk.......",
    "...kk.kwwkkk....",
    "..kwwkkwwkwwk...",
    "..kwwkkwwkwwk.k.",
    "...kwwkwwkwwkkwk",
    "...kwwkwwkwwkwwk",
    ".kk.kwwwwwwwkwwk",
    "kwwkkwwwwwwwwwwk",
    "kwwwkwwwwwwwwwk.",
    ".kwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwk.",
    "..kwwwwwwwwwwk..",
    "...kwwwwwwwwwk..",
    "....kwwwwwwwk...",
    ".....kwwwwwwk...",
    ".....kwwwwwwk...",
]

CURSORS = {
    "CURHAND": HAND,
    "CURZOOMW": overlay(LENS, WINDOW),
    "CURZOOMD": overlay(LENS, PLUS),
    "CURZOOMP": overlay(LENS, WINDOW + ARROW),
}

COLOURS = {".": (0, 0, 0, 0), "k": (0, 0, 0, 255), "w": (255, 255, 255, 255)}

def png(art):
    rows = []
    for line in art:
        row = b"".join(bytes(COLOURS[c]) * 2 for c in line)
        rows += [row, row]
    raw = b"".join(b"\0" + r for r in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", 32, 32, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")

folder = pathlib.Path(__file__).resolve().parents[2] / "charting" / "cursors"
folder.mkdir(exist_ok=True)
for name, art in CURSORS.items():
    (folder / f"{name}.png").write_bytes(png(art))
