#!/usr/bin/env python3
"""Checks where captions.py puts a caption's ink, measured from the font's own outlines through the
path's transform, and that a character the font lacks stops the build with its name.

    python3 resources/tools/test_captions.py
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import captions  # noqa: E402

from fontTools.pens.boundsPen import BoundsPen  # noqa: E402
from fontTools.svgLib.path import parse_path  # noqa: E402


def ink_box(svg):
    """(left, top, right, bottom) of the path's ink in picture units."""
    m = re.search(r'transform="translate\(([-\d.]+) ([-\d.]+)\) scale\(([-\d.]+) ([-\d.]+)\)" d="([^"]*)"', svg)
    tx, ty, sx, sy = (float(v) for v in m.group(1, 2, 3, 4))
    pen = BoundsPen(None)
    parse_path(m.group(5), pen)
    x0, y0, x1, y1 = pen.bounds
    ys = sorted((ty + sy * y0, ty + sy * y1))
    return tx + sx * x0, ys[0], tx + sx * x1, ys[1]


class CaptionPlacement(unittest.TestCase):
    def test_capitals_centre_on_the_point_and_fill_the_width_they_report(self):
        # Round and square first and last letters, digits and signs, both weights.
        for text, bold in (("MEGAPHONE", True), ("COUGH/BLEEP", False), ("OK", False), ("MUTE 1", True),
                           ("T", True), ("RAVIX", False)):
            with self.subTest(text=text, bold=bold):
                left, top, right, bottom = ink_box(captions.text_svg(text, 100, 50, 20, "#000", bold=bold))
                self.assertAlmostEqual((left + right) / 2, 100, delta=0.05)
                self.assertAlmostEqual(right - left, captions.text_width(text, 20, bold), delta=0.05)
                # Round letters overshoot the capital height by a little.
                self.assertAlmostEqual(top, 40, delta=0.6)
                self.assertAlmostEqual(bottom, 60, delta=0.6)

    def test_a_character_without_a_glyph_names_itself(self):
        with self.assertRaises(SystemExit) as raised:
            captions.text_svg("MIC \u4e2d", 0, 0, 10, "#000")
        self.assertIn("U+4E2D", str(raised.exception))
        self.assertIn("MIC", str(raised.exception))

    def test_an_empty_caption_draws_nothing(self):
        self.assertEqual(captions.text_svg("", 10, 10, 10, "#000"), "")
        self.assertEqual(captions.text_width("", 10), 0)


if __name__ == "__main__":
    unittest.main()
