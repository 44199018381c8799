"""Reads the glyphs of a BDF font into pixel grids of its whole font box."""


class BdfFont:
    def __init__(self, path):
        self.glyphs = {}
        with open(path, encoding="latin-1") as f:
            lines = f.read().splitlines()
        i = 0
        while i < len(lines):
            words = lines[i].split()
            if not words:
                i += 1
                continue
            if words[0] == "FONTBOUNDINGBOX":
                self.width, self.height, self.xoff, self.yoff = map(int, words[1:5])
            elif words[0] == "FONT_ASCENT":
                self.ascent = int(words[1])
            elif words[0] == "STARTCHAR":
                i = self._read_glyph(lines, i)
                continue
            i += 1

    def _read_glyph(self, lines, i):
        code = None
        bbx = None
        while True:
            words = lines[i].split()
            if words[0] == "ENCODING":
                code = int(words[1])
            elif words[0] == "BBX":
                bbx = tuple(map(int, words[1:5]))
            elif words[0] == "BITMAP":
                break
            i += 1
        w, h, xo, yo = bbx
        rows = []
        for j in range(h):
            bits = int(lines[i + 1 + j], 16)
            nbits = len(lines[i + 1 + j].strip()) * 4
            rows.append([(bits >> (nbits - 1 - c)) & 1 for c in range(w)])
        # place the bitmap in the font box: row 0 is the top of the box
        grid = [[0] * self.width for _ in range(self.height)]
        top = self.height + self.yoff - (yo + h)
        left = xo - self.xoff
        for r in range(h):
            for c in range(w):
                if rows[r][c] and 0 <= top + r < self.height and 0 <= left + c < self.width:
                    grid[top + r][left + c] = 1
        if code is not None and code >= 0:
            self.glyphs[code] = grid
        while lines[i].split()[0] != "ENDCHAR":
            i += 1
        return i + 1

    def glyph(self, codepoint):
        return self.glyphs.get(codepoint)
