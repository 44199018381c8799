"""Box drawing, shade and block characters drawn from their geometry.

Taken from a smaller source font and padded, the line pieces would not reach
the cell's edges and would leave gaps between neighbouring cells. Drawn per
cell, every line runs to the edge on the same column or row in every piece of
one font, so frames join.
"""

import unicodedata

WEIGHTS = {"LIGHT": 1, "SINGLE": 1, "DOUBLE": 2}
DIRECTIONS = {
    "UP": ("up",),
    "DOWN": ("down",),
    "LEFT": ("left",),
    "RIGHT": ("right",),
    "VERTICAL": ("up", "down"),
    "HORIZONTAL": ("left", "right"),
}


class Geometry:
    """Where the lines of one font's cell lie.

    x, y: first column and row of a single line; thick_x, thick_y: its width
    (vertical line) and height (horizontal line); gap_x, gap_y: how far each
    line of a double pair sits from the single line's place.
    """

    def __init__(self, width, height, x, y, thick_x, thick_y, gap_x, gap_y):
        self.width, self.height = width, height
        self.x, self.y = x, y
        self.thick_x, self.thick_y = thick_x, thick_y
        self.gap_x, self.gap_y = gap_x, gap_y


def arms(char):
    """Line weight (0, 1 single, 2 double) of each arm of a box drawing piece."""
    name = unicodedata.name(char)
    if not name.startswith("BOX DRAWINGS "):
        return None
    words = name[len("BOX DRAWINGS "):].split()
    result = {"up": 0, "down": 0, "left": 0, "right": 0}
    if words[0] in WEIGHTS:  # "DOUBLE DOWN AND LEFT"
        weight = WEIGHTS[words[0]]
        for word in words[1:]:
            if word in DIRECTIONS:
                for arm in DIRECTIONS[word]:
                    result[arm] = weight
            elif word != "AND":
                return None
    else:  # "DOWN SINGLE AND LEFT DOUBLE"
        pending = []
        for word in words:
            if word in DIRECTIONS:
                pending.extend(DIRECTIONS[word])
            elif word in WEIGHTS:
                for arm in pending:
                    result[arm] = WEIGHTS[word]
                pending = []
            elif word != "AND":
                return None
    if max(result.values()) == 0:
        return None
    return result


def _fill(grid, x0, x1, y0, y1):
    for y in range(max(y0, 0), min(y1, len(grid) - 1) + 1):
        for x in range(max(x0, 0), min(x1, len(grid[0]) - 1) + 1):
            grid[y][x] = 1


def _reach(centre, gap, own_weight, cross_weight, crossed):
    """First pixel of the crossing structure that a line of an arm runs to.

    A line reaches the single crossing line, or the near line of a double one
    when it is single; of two double structures, each line stops at the near
    line where the crossing structure has an arm on its side and runs on to
    the far line where it has none, which makes corners and tees nest.
    """
    if cross_weight < 2:
        return centre, centre
    if own_weight == 1 or crossed:
        return centre - gap, centre + gap  # (end of a left/up arm, start of a right/down arm)
    return centre + gap, centre - gap


def _lines(centre, gap, weight):
    return [centre - gap, centre + gap] if weight == 2 else [centre]


def line_piece(g, a):
    """The pixels of a box drawing piece with arm weights a."""
    grid = [[0] * g.width for _ in range(g.height)]
    vertical = max(a["up"], a["down"])
    horizontal = max(a["left"], a["right"])

    for side in ("left", "right"):
        for row in _lines(g.y, g.gap_y, a[side]) if a[side] else []:
            crossed = a["up"] if row < g.y else a["down"]
            left_end, right_start = _reach(g.x, g.gap_x, a[side], vertical, crossed)
            if side == "right":
                _fill(grid, right_start, g.width - 1, row, row + g.thick_y - 1)
            else:
                _fill(grid, 0, left_end + g.thick_x - 1, row, row + g.thick_y - 1)

    for side in ("up", "down"):
        for column in _lines(g.x, g.gap_x, a[side]) if a[side] else []:
            crossed = a["left"] if column < g.x else a["right"]
            up_end, down_start = _reach(g.y, g.gap_y, a[side], horizontal, crossed)
            if side == "down":
                _fill(grid, column, column + g.thick_x - 1, down_start, g.height - 1)
            else:
                _fill(grid, column, column + g.thick_x - 1, 0, up_end + g.thick_y - 1)
    return grid


def shade_or_block(g, char):
    """Shades tile across cells (periods 2 and 4 divide every cell); blocks fill
    the whole cell or its upper or lower half of whole bands."""
    w, h = g.width, g.height
    code = ord(char)
    grid = [[0] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            light = (x % 2 == 0 and y % 4 == 0) or (x % 2 == 1 and y % 4 == 2)
            if code == 0x2591:
                grid[y][x] = int(light)
            elif code == 0x2592:
                grid[y][x] = int((x + y) % 2 == 0)
            elif code == 0x2593:
                grid[y][x] = int(not light)
            elif code == 0x2588:
                grid[y][x] = 1
            elif code == 0x2580:
                grid[y][x] = int(y < h // 2)
            elif code == 0x2584:
                grid[y][x] = int(y >= h // 2)
            elif code == 0x258C:
                grid[y][x] = int(x < w // 2)
            elif code == 0x2590:
                grid[y][x] = int(x >= w // 2)
            else:
                return None
    return grid


def glyph(g, char):
    """The drawn glyph of a box drawing, shade or block character, else None."""
    a = arms(char)
    if a is not None:
        return line_piece(g, a)
    return shade_or_block(g, char)
