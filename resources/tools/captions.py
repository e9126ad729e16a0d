"""Captions as the outlines of the program's own "Play" font, so that a picture needs no font at
render time: the same path data on every machine, whatever the renderer's text engine, and every
SVG reader (rsvg here, the framework's parser at run time) fills it.

Glyphs are placed in font units (whole numbers: outlines, advances and kerning), and one transform
scales the caption, so the path text depends only on the font files.
"""

import os

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

# The files the fonts-play package installs; resources/CMakeLists.txt embeds the same two.
FONT_FOLDER = "/usr/share/fonts/truetype/play"
FONT_FILES = {False: "Play-Regular.ttf", True: "Play-Bold.ttf"}

_fonts = {}


class _Font:
    def __init__(self, path):
        if not os.path.exists(path):
            raise SystemExit("%s is missing: run scripts/install-deps.sh" % path)
        self.font = TTFont(path)
        self.glyph_set = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.metrics = self.font["hmtx"].metrics
        self.cap_height = self.font["OS/2"].sCapHeight
        self.kerning = {}
        if "kern" in self.font:
            for table in self.font["kern"].kernTables:
                if table.format == 0:
                    for pair, value in table.kernTable.items():
                        self.kerning.setdefault(pair, value)
        self.paths = {}

    def glyph_name(self, ch, text):
        name = self.cmap.get(ord(ch))
        if name is None:
            raise SystemExit("caption %r: the Play font has no glyph for U+%04X" % (text, ord(ch)))
        return name

    def layout(self, text):
        """[(glyph name, x offset in font units)] and the caption's advance width."""
        placed = []
        x = 0
        previous = None
        for ch in text:
            name = self.glyph_name(ch, text)
            if previous is not None:
                x += self.kerning.get((previous, name), 0)
            placed.append((name, x))
            x += self.metrics[name][0]
            previous = name
        return placed, x

    def ink_width(self, text):
        """Advance width without the side bearings of the first and last glyph, so that a caption
        centres on its ink rather than on its advance."""
        placed, advance = self.layout(text)
        if not placed:
            return 0, 0
        first, last = placed[0][0], placed[-1][0]
        left = self._left_bearing(first)
        right = self.metrics[last][0] - self._right_edge(last)
        return left, advance - left - right

    def _left_bearing(self, name):
        glyph = self.font["glyf"][name]
        return glyph.xMin if glyph.numberOfContours else 0

    def _right_edge(self, name):
        glyph = self.font["glyf"][name]
        return glyph.xMax if glyph.numberOfContours else self.metrics[name][0]

    def path(self, text):
        pieces = []
        for name, x in self.layout(text)[0]:
            pen = SVGPathPen(self.glyph_set, ntos=_number)
            self.glyph_set[name].draw(TransformPen(pen, (1, 0, 0, 1, x, 0)))
            pieces.append(pen.getCommands())
        return " ".join(p for p in pieces if p)


def _number(value):
    # Font units are whole; implied on-curve points of quadratic outlines are halves.
    return "%d" % value if value == int(value) else "%.1f" % value


def _font(bold):
    if bold not in _fonts:
        _fonts[bold] = _Font(os.path.join(FONT_FOLDER, FONT_FILES[bold]))
    return _fonts[bold]


def text_width(text, size, bold=False):
    """Width of the caption's ink with capitals `size` high."""
    font = _font(bold)
    return font.ink_width(text)[1] * size / font.cap_height


def text_svg(text, cx, cy, size, colour, bold=False, opacity=1.0):
    """A filled path of the caption, its ink centred across on cx and its capitals centred on cy
    (baseline at cy + size / 2)."""
    font = _font(bold)
    if not text:
        return ""
    left, width = font.ink_width(text)
    scale = size / font.cap_height
    x0 = cx - (left + width / 2.0) * scale
    return ('<path transform="translate(%.2f %.2f) scale(%.5f %.5f)" d="%s" fill="%s" stroke="none"%s/>'
            % (x0, cy + size / 2.0, scale, -scale, font.path(text), colour,
               '' if opacity >= 1 else ' fill-opacity="%.2f"' % opacity))
