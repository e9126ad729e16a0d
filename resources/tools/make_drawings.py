#!/usr/bin/env python3
"""Writes the embedded SVG drawings into resources/files/drawings/ (committed).

    python3 resources/tools/make_drawings.py [RESOURCES]

RESOURCES: the folder that stands for resources/ (the regeneration check writes into another).
"""
import os
import sys

import art
import captions
import glyphs

HERE = os.path.dirname(os.path.abspath(__file__))


def special():
    tree_box = 'fill="none" stroke="#adc6c6" stroke-width="0.5"'
    return {
        # Tree-view open and close boxes: a plus and a minus.
        "sample_add": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 6.72 6.72" width="6.72" height="6.72">'
                       '<line x1="0" y1="3.36" x2="6.72" y2="3.36" %s/><line x1="3.36" y1="0" x2="3.36" y2="6.72" %s/>'
                       '</svg>\n' % (tree_box, tree_box)),
        "sample_delete": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 6.72 0.5" width="6.72" height="0.5">'
                          '<line x1="0" y1="0.25" x2="6.72" y2="0.25" %s/></svg>\n' % tree_box),
        "mic_level_scale": art.level_scale_svg(),
        # The product logo: the mark in the accent, the name in light grey-blue.
        "ravix_logo": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 22.15" width="120" height="22.15">'
                       '%s%s</svg>\n' % (art.mark(11, 11.075, 15, art.ACCENT, 0.2),
                                          captions.text_svg("RAVIX", 62, 11.075, 14, "#a3b4b4", bold=True))),
        # The device as the about panel draws it.
        "ravxi": art.device_outline_svg(),
        # Warning triangle of the gain set-up window.
        "caution": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 21.59 20" width="21.59" height="20">'
                    '<path fill="#adc6c6" fill-rule="evenodd" d="M10.795 0.6L21.2 19.4H0.39z'
                    'M9.9 7h1.8v6.5H9.9zM9.9 15h1.8v1.8H9.9z"/></svg>\n'),
        # Resize grip of the status bar: small squares in a corner triangle.
        "EXPANDER": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><g fill="#000000">'
                     + "".join('<rect x="%d" y="%d" width="3" height="3"/>' % (18 - 6 * i, 18 - 6 * j)
                               for i in range(3) for j in range(3) if i + j <= 2)
                     + '</g></svg>\n'),
        # The community logo shown for Chinese: a wide mark with its name.
        "Bilibili_logo": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1096 230" width="1096" height="230">'
                          '%s%s</svg>\n' % (glyphs.glyph_group("Bilibili_logo", glyphs.GREY, 20, 15, 200, 1.8),
                                             captions.text_svg("BILIBILI", 640, 115, 120, glyphs.GREY))),
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..")
    out = os.path.join(root, "files", "drawings")
    os.makedirs(out, exist_ok=True)
    drawings = {name: glyphs.icon_svg(name) for name in list(glyphs.ICONS) + list(glyphs.FILLED)}
    drawings.update(special())
    for name, text in drawings.items():
        with open(os.path.join(out, name + ".svg"), "w", newline="\n") as f:
            f.write(text)
    print(len(drawings), "drawings")


if __name__ == "__main__":
    main()
