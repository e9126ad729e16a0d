#!/usr/bin/env python3
"""Writes the embedded SVG drawings into resources/files/drawings/ (committed).

    python3 resources/tools/make_drawings.py
"""
import os

import art
import glyphs
import strokefont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "files", "drawings")


def special():
    tree_box = 'fill="none" stroke="#adc6c6" stroke-width="0.5"'
    return {
        # Tree-view open and close boxes: a plus and a minus.
        "sample_add": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 6.72 6.72" width="6.72" height="6.72">'
                       '<line x1="0" y1="3.36" x2="6.72" y2="3.36" %s/><line x1="3.36" y1="0" x2="3.36" y2="6.72" %s/>'
                       '</svg>\n' % (tree_box, tree_box)),
        "sample_delete": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 6.72 0.5" width="6.72" height="0.5">'
                          '<line x1="0" y1="0.25" x2="6.72" y2="0.25" %s/></svg>\n' % tree_box),
        "mic_level_scale": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 512" width="64" height="512">%s'
                            '</svg>\n' % art.mic_scale_body(64, 512)),
        "ravix_logo": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 48" width="240" height="48">%s'
                       '</svg>\n' % art.wordmark(240, 48)),
        "ravxi": ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">%s</svg>\n'
                  % art.mark(24, 24, 30, art.ACCENT)),
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    drawings = {name: glyphs.icon_svg(name) for name in list(glyphs.ICONS) + list(glyphs.FILLED)}
    drawings.update(special())
    for name, text in drawings.items():
        with open(os.path.join(OUT, name + ".svg"), "w", newline="\n") as f:
            f.write(text)
    print(len(drawings), "drawings")


if __name__ == "__main__":
    main()
