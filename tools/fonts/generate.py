"""Makes the four font tables of the graphics layer and their glyph sheets.

usage: generate.py BDF_DIR REPO_DIR

BDF_DIR holds 6x13.bdf, 7x13B.bdf and 9x15.bdf, converted from the
misc-fixed PCF files of Debian's xfonts-base. Writes graphics/data/font_*.cpp
and docs/fonts/*.png under REPO_DIR. The output depends only on the inputs.
"""

import os
import sys
import textwrap
import unicodedata

import bdf
import boxdraw
import sheet

FIRST_CODE, LAST_CODE = 32, 255
ART = "graphics/data/fonts/terminal_6x8.txt"


class Font:
    def __init__(self, name, width, height, code_page, description, sources):
        self.name = name
        self.width, self.height = width, height
        self.bands = (height + 7) // 8
        self.code_page = code_page
        self.description = description
        self.sources = sources
        self.glyphs = {}  # code -> grid of width x 8 * bands
        self.chars = {}   # code -> character shown, for comments and sheets

    def blank(self):
        return [[0] * self.width for _ in range(self.bands * 8)]


def place(cell, source, left, top):
    """Copies the dark pixels of source into cell at (left, top), clipped."""
    for r, row in enumerate(source):
        for c, bit in enumerate(row):
            y, x = top + r, left + c
            if bit and 0 <= y < len(cell) and 0 <= x < len(cell[0]):
                cell[y][x] = 1
    return cell


def decode(code, code_page):
    """The character of a code, or None where the code page has none."""
    try:
        char = bytes([code]).decode(code_page)
    except UnicodeDecodeError:
        return None
    if unicodedata.category(char) == "Cc":
        return None
    return char


# --- the 6 x 8 font: our own dot-matrix glyphs ---

def read_art(path):
    entries = {}
    kind = key = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("# ") or line == "#":
                continue
            words = line.split()
            if words[0] in ("glyph", "short", "accent"):
                kind, key = words[0], chr(int(words[1][2:], 16))
                entries[(kind, key)] = []
            else:
                entries[(kind, key)].append([int(ch == "#") for ch in line])
    return entries


def compose(art, char):
    """An accented letter from its base letter (a short capital for capitals)
    and a two-row accent above it."""
    parts = unicodedata.normalize("NFD", char)
    if len(parts) != 2:
        return None
    base, mark = parts
    accent = art.get(("accent", mark))
    if base == "i":
        base = "\u0131"  # the accent takes the place of the dot
    letter = art.get(("short", base)) or art.get(("glyph", base))
    if accent is None or letter is None or any(any(row) for row in letter[:2]):
        return None
    return accent + letter[2:]


def terminal_6x8(src, repo):
    font = Font("font_terminal_6x8", 6, 8, "cp850", "6 x 8 terminal font, code page 850",
                "our own 5 x 7 dot-matrix glyphs (graphics/data/fonts/terminal_6x8.txt, "
                "public domain), accented letters composed from its letters and accents; "
                "box drawing, shades and blocks drawn from their geometry")
    art = read_art(os.path.join(repo, ART))
    geometry = boxdraw.Geometry(6, 8, 3, 3, 1, 1, 1, 1)
    for code in range(FIRST_CODE, LAST_CODE + 1):
        char = "\u2302" if code == 127 else decode(code, font.code_page)
        cell = font.blank()
        if code == 255 or char is None or char == "\u00a0":
            font.glyphs[code], font.chars[code] = cell, None
            continue
        drawn = boxdraw.glyph(geometry, char)
        if drawn is not None:
            cell = drawn
        else:
            rows = art.get(("glyph", char)) or compose(art, char)
            if rows is None:
                sys.exit(f"{font.name}: no glyph for {code} {char!r}")
            place(cell, rows, 1, 0)
        font.glyphs[code], font.chars[code] = cell, char
    return font


# --- the fonts taken from misc-fixed ---

def from_source(font, source, left, top, special, double_columns=False, geometry=None):
    for code in range(FIRST_CODE, LAST_CODE + 1):
        if code in special:
            char, cell = special[code]
            font.glyphs[code], font.chars[code] = cell, char
            continue
        char = decode(code, font.code_page)
        cell = font.blank()
        if char is None or char == "\u00a0":
            font.glyphs[code], font.chars[code] = cell, None
            continue
        drawn = boxdraw.glyph(geometry, char) if geometry else None
        if drawn is not None:
            cell = drawn
        else:
            grid = source.glyph(ord(char))
            if grid is None:
                sys.exit(f"{font.name}: no glyph for {code} {char!r}")
            if double_columns:
                grid = [[bit for bit in row for _ in range(2)] for row in grid]
            place(cell, grid, left, top)
        font.glyphs[code], font.chars[code] = cell, char
    return font


def solid_block(font):
    cell = font.blank()
    for y in range(3, 12):
        for x in range(1, 7):
            cell[y][x] = 1
    return cell


def from_bytes(font, data):
    """A glyph given as its table bytes, band 0 first."""
    cell = font.blank()
    for band in range(font.bands):
        for x in range(font.width):
            byte = data[band * font.width + x]
            for k in range(8):
                cell[band * 8 + k][x] = byte >> k & 1
    return cell


FIXEDSYS_A = [0x00, 0xE0, 0xF0, 0x18, 0x18, 0xF0, 0xE0, 0x00,
              0x00, 0x0F, 0x0F, 0x01, 0x01, 0x0F, 0x0F, 0x00]
FIXEDSYS_DEGREE = [0x00, 0x18, 0x3C, 0x24, 0x24, 0x3C, 0x18, 0x00] + [0x00] * 8


def fixedsys_8x15(src):
    font = Font("font_fixedsys_8x15", 8, 15, "latin-1",
                "8 x 15 font, ISO 8859-1 with the single quotes of Windows-1252 at 145 and 146",
                "misc-fixed 7x13B (public domain), one column right and one row down")
    source = bdf.BdfFont(os.path.join(src, "7x13B.bdf"))
    block = solid_block(font)
    special = {code: ("\u2588", block) for code in [127] + list(range(128, 160))}
    for code in (129, 141, 143, 144, 157):
        special[code] = (None, font.blank())
    for code, char in ((145, "\u2018"), (146, "\u2019")):
        special[code] = (char, place(font.blank(), source.glyph(ord(char)), 1, 1))
    special[65] = ("A", from_bytes(font, FIXEDSYS_A))
    special[176] = ("\u00b0", from_bytes(font, FIXEDSYS_DEGREE))
    return from_source(font, source, 1, 1, special)


def lucida_10x16(src):
    font = Font("font_lucida_10x16", 10, 16, "cp1252", "10 x 16 font, Windows-1252",
                "misc-fixed 9x15 (public domain), one blank column and row added")
    source = bdf.BdfFont(os.path.join(src, "9x15.bdf"))
    special = {127: ("\u25a1", place(font.blank(), source.glyph(0x25A1), 0, 0))}
    return from_source(font, source, 0, 0, special)


def terminal_12x16(src):
    font = Font("font_terminal_12x16", 12, 16, "cp850", "12 x 16 terminal font, code page 850",
                "misc-fixed 6x13 (public domain), every column doubled, one row down; "
                "box drawing, shades and blocks drawn from their geometry")
    source = bdf.BdfFont(os.path.join(src, "6x13.bdf"))
    house = [[bit for bit in row for _ in range(2)] for row in source.glyph(0x2302)]
    special = {127: ("\u2302", place(font.blank(), house, 0, 1)), 255: (None, font.blank())}
    geometry = boxdraw.Geometry(12, 16, 4, 7, 2, 1, 2, 2)
    return from_source(font, source, 0, 1, special, double_columns=True, geometry=geometry)


# --- output ---

def glyph_bytes(font, cell):
    data = []
    for band in range(font.bands):
        for x in range(font.width):
            byte = 0
            for k in range(8):
                y = band * 8 + k
                if y < font.height and cell[y][x]:
                    byte |= 1 << k
            data.append(byte)
    return data


def describe(code, char):
    if code == 32:
        return f"{code:3d} space"
    if char is None:
        return f"{code:3d} (blank)"
    if unicodedata.category(char).startswith(("Z", "C")):
        return f"{code:3d} U+{ord(char):04X}"
    return f"{code:3d} '{char}'"


def write_table(font, path):
    size = font.width * font.bands
    lines = [
        f"// {font.name}: {font.description}.",
        *textwrap.wrap(f"Glyphs: {font.sources}.", 96, initial_indent="// ", subsequent_indent="// "),
        "// Generated by tools/fonts/generate from those sources, do not edit.",
        "// Each row: the bytes of one glyph, band 0 first, one byte per column, bit 0",
        "// the top row of the band.",
        '#include "graphics/lcd.h"',
        "",
        f"const uint8_t {font.name}[sizeof {font.name}] = {{",
        f"    {size}, {font.width}, {font.height}, // glyph size, width, height",
    ]
    for code in range(FIRST_CODE, LAST_CODE + 1):
        data = glyph_bytes(font, font.glyphs[code])
        hexes = ", ".join(f"0x{b:02X}" for b in data)
        lines.append(f"    {hexes}, // {describe(code, font.chars[code])}")
    lines.append("};")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    src, repo = sys.argv[1], sys.argv[2]
    fonts = [terminal_6x8(src, repo), fixedsys_8x15(src), lucida_10x16(src), terminal_12x16(src)]
    os.makedirs(os.path.join(repo, "docs/fonts"), exist_ok=True)
    for font in fonts:
        write_table(font, os.path.join(repo, "graphics/data", font.name + ".cpp"))
        sheet.write(font, glyph_bytes, os.path.join(repo, "docs/fonts", font.name + ".png"), fonts[0])


if __name__ == "__main__":
    main()
