"""Glyph sheets: every code of a font in a labelled grid, scaled up.

The labels are drawn in our own 6 x 8 font, so that a sheet depends on the
font sources alone and not on the typeface a library ships."""

from PIL import Image, ImageDraw

COLUMNS = 16
LABEL_HEIGHT = 12
MARGIN = 6
TITLE_HEIGHT = 18
INK = (0, 0, 0)
PAPER = (255, 255, 255)
CELL = (214, 222, 206)  # the whole written cell, like the unlit glass
DARK = (24, 32, 48)


def label(draw, left, top, text, label_font):
    """Text in label_font at (left, top), one pixel a dot."""
    for n, byte in enumerate(text.encode(label_font.code_page)):
        for y, row in enumerate(label_font.glyphs[byte]):
            for x, bit in enumerate(row):
                if bit:
                    draw.point((left + n * label_font.width + x, top + y), fill=INK)


def write(font, glyph_bytes, path, label_font):
    scale = 6 if font.width <= 6 else 4
    rows_of_cell = font.bands * 8
    cell_w, cell_h = font.width * scale, rows_of_cell * scale
    pitch_x = max(cell_w, 24) + MARGIN
    pitch_y = cell_h + LABEL_HEIGHT + MARGIN
    codes = list(range(32, 256))
    grid_rows = (len(codes) + COLUMNS - 1) // COLUMNS
    image = Image.new("RGB", (MARGIN + COLUMNS * pitch_x, TITLE_HEIGHT + MARGIN + grid_rows * pitch_y), PAPER)
    draw = ImageDraw.Draw(image)
    label(draw, MARGIN, 5, f"{font.name}  {font.width} x {font.height}, {font.code_page}, codes 32..255",
          label_font)
    for n, code in enumerate(codes):
        left = MARGIN + (n % COLUMNS) * pitch_x
        top = TITLE_HEIGHT + MARGIN + (n // COLUMNS) * pitch_y
        label(draw, left, top + 2, str(code), label_font)
        y0 = top + LABEL_HEIGHT
        draw.rectangle([left, y0, left + cell_w - 1, y0 + cell_h - 1], fill=CELL)
        data = glyph_bytes(font, font.glyphs[code])
        for band in range(font.bands):
            for x in range(font.width):
                byte = data[band * font.width + x]
                for k in range(8):
                    if byte >> k & 1:
                        px, py = left + x * scale, y0 + (band * 8 + k) * scale
                        draw.rectangle([px, py, px + scale - 1, py + scale - 1], fill=DARK)
    image.save(path, optimize=False)
