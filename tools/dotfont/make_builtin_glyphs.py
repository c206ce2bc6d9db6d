#!/usr/bin/env python3
"""Prints the glyph table of the dot-matrix display's built-in font.

Usage: make_builtin_glyphs.py FONT.bdf > glyphs.inc

FONT.bdf is the public-domain 6 x 13 fixed terminal font in BDF form (on Debian:
xfonts-base's 6x13.pcf.gz, converted with pcf2bdf). Each Windows-1252 code from 32
to 255 becomes one row: first column, last column, 12 row bytes (bit k = column k),
the glyph shifted one column right and its baseline under row 9 of the 7 x 12 cell.
The digits, the full stop and the minus keep the display's own rows. The output
goes between the braces of BuiltInGlyphs in widgets/dotfont_builtin.cpp.
"""
import sys

WINDOWS_1252_HIGH = [0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6, 0x2030, 0x160, 0x2039,
                     0x152, 0x8D, 0x17D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                     0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178]

OWN_GLYPHS = {
    '0': "00 1C 22 22 22 22 22 22 22 1C 00 00", '1': "00 08 0E 08 08 08 08 08 08 3E 00 00",
    '2': "00 1C 22 20 20 10 08 04 02 3E 00 00", '3': "00 1C 22 20 20 18 20 20 22 1C 00 00",
    '4': "00 10 18 18 14 14 12 3E 10 38 00 00", '5': "00 3E 02 02 02 1E 20 20 22 1C 00 00",
    '6': "00 18 04 02 02 1E 22 22 22 1C 00 00", '7': "00 3E 22 20 10 10 08 08 04 04 00 00",
    '8': "00 1C 22 22 22 1C 22 22 22 1C 00 00", '9': "00 1C 22 22 22 3C 20 20 10 0C 00 00",
    '.': "00 00 00 00 00 00 00 00 00 08 00 00", '-': "00 00 00 00 00 00 3E 00 00 00 00 00",
}

# Characters that span the whole cell whatever their dots.
FULL_WIDTH = (0x20, 0x2A, 0x2B)


def parse_bdf(path):
    glyphs = {}
    lines = open(path, encoding='latin-1').read().split('\n')
    i = 0
    while i < len(lines):
        if lines[i].startswith('STARTCHAR'):
            encoding, box, bits = None, None, []
            i += 1
            while not lines[i].startswith('ENDCHAR'):
                line = lines[i]
                if line.startswith('ENCODING'):
                    encoding = int(line.split()[1])
                elif line.startswith('BBX'):
                    box = list(map(int, line.split()[1:]))
                elif line.startswith('BITMAP'):
                    i += 1
                    while not lines[i].startswith('ENDCHAR'):
                        bits.append(int(lines[i], 16))
                        i += 1
                    break
                i += 1
            glyphs[encoding] = (box, bits)
        i += 1
    return glyphs


def cell_rows(glyphs, code_point):
    rows = [0] * 12
    if code_point not in glyphs:
        return rows
    (width, height, x_offset, y_offset), bits = glyphs[code_point]
    width_bits = (width + 7) // 8 * 8
    for j, row_bits in enumerate(bits):
        row = 9 - (y_offset + height - 1 - j)
        for bit in range(width):
            column = x_offset + bit + 1
            if row_bits & (1 << (width_bits - 1 - bit)) and 0 <= row < 12 and 0 <= column < 7:
                rows[row] |= 1 << column
    return rows


def main():
    glyphs = parse_bdf(sys.argv[1])
    for code in range(32, 256):
        code_point = WINDOWS_1252_HIGH[code - 0x80] if 0x80 <= code <= 0x9F else code
        character = chr(code) if code < 128 else None
        if character in OWN_GLYPHS:
            rows = [int(x, 16) for x in OWN_GLYPHS[character].split()]
        else:
            rows = cell_rows(glyphs, code_point)
        used = 0
        for row in rows:
            used |= row
        if code in FULL_WIDTH or used == 0:
            first, last = 0, 6
        else:
            first = min(k for k in range(7) if used >> k & 1)
            last = max(k for k in range(7) if used >> k & 1)
        printable = (33 <= code < 127 and code != 0x5C) or code_point >= 0xA0
        label = f' {chr(code_point)}' if printable else ''
        values = ', '.join([str(first), str(last)] + ['0x%02X' % row for row in rows])
        print(f'    {{{values}}}, // {code:3d}{label}')


if __name__ == '__main__':
    main()
