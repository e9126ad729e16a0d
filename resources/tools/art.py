"""The program's PNG artwork as SVG documents, by resource file name.

`artwork()` returns {file name: (svg text, width, height)}; build_resources.py renders each
with rsvg-convert. Device pictures are drawn in device-picture units (full-size 848 x 523,
Mini 395 x 523) and rendered at the pixel sizes the views expect.
"""

import captions
import glyphs

ACCENT = "#59b1b6"
PANEL = "#353937"
DARK = "#252927"
FACE = "#2d3230"
BAR = "#3b413f"
TEXT = "#d7d7d7"
GREY = "#8a908d"

SKINS = {
    "black": {"body1": "#252827", "body2": "#161817", "edge": "#323735", "panel": "#1d201f",
              "panel_edge": "#2e3331", "socket": "#0e100f", "face1": "#383d3b", "face2": "#232725",
              "rim": "#4a504d", "label": "#9aa19e", "slot": "#0b0c0c", "mask": ACCENT},
    "white": {"body1": "#eeefee", "body2": "#d3d5d4", "edge": "#bfc2c0", "panel": "#e1e3e2",
              "panel_edge": "#c4c7c5", "socket": "#a9adab", "face1": "#fbfbfb", "face2": "#dcdedd",
              "rim": "#b7bbb9", "label": "#5b625f", "slot": "#9fa3a1", "mask": "#2f8f95"},
}

FULL_W, FULL_H = 848, 523
MINI_W, MINI_H = 395, 523

# Element bounds of the full-size picture and of the Mini.
STRIPS_FULL = [(x, 72, 68, 391) for x in (50, 126, 201, 277)]
STRIPS_MINI = [(x, 96, 68, 325) for x in (50, 126, 202, 278)]
EFFECT_BANKS = [(383, y, 54, 28) for y in (52, 88, 124, 160, 196, 232)]
SAMPLE_BANKS = [(383, y, 53, 40) for y in (310, 359, 408)]
FX_AREA = (368, 15, 456, 270)
SAMPLE_AREA = (368, 285, 323, 194)
SWEAR_AREA = (691, 285, 133, 194)
COUGH_STRIP_MINI = (87, 429, 221, 41)
ENCODERS = {"REVERB": (465, 66), "ECHO": (465, 174), "PITCH": (598, 66), "GENDER": (598, 174)}
BUTTONS_FULL = {  # element: (bounds, picture stem)
    "megaphoneEffect": ((708, 51, 90, 40), "megaphone"),
    "robotEffect": ((708, 100, 90, 40), "robot"),
    "hardtuneEffect": ((708, 149, 90, 40), "hardtune"),
    "fxClear": ((708, 198, 90, 60), "fx"),
    "sampleTopLeft": ((465, 297, 102, 77), "sample_topleft"),
    "sampleTopRight": ((575, 297, 102, 77), "sample_topright"),
    "sampleBottomLeft": ((465, 384, 102, 77), "sample_bottomleft"),
    "sampleBottomRight": ((575, 384, 102, 77), "sample_bottomright"),
    "sampleClear": ((534, 354, 74, 50), "clear"),
    "swear": ((708, 297, 93, 56), "swear"),
    "muteChat": ((708, 360, 93, 102), "mute_chat"),
}


def doc(width, height, vw, vh, body, aspect="none"):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s" '
            'preserveAspectRatio="%s">%s</svg>\n' % (width, height, vw, vh, aspect, body))


def rrect(x, y, w, h, r, attrs):
    return '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" %s/>' % (x, y, w, h, r, attrs)


def vgrad(gid, top, bottom):
    return ('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, top, bottom))


def label_fragment(label, w, h, colour):
    """A caption (text) or a glyph ("@name") centred in a w x h box."""
    if label is None:
        return ""
    if label.startswith("@"):
        size = min(w, h) * 0.55
        return glyphs.glyph_group(label[1:], colour, (w - size) / 2, (h - size) / 2, size, 2.2)
    size = min(h * 0.24, (w * 0.62) / max(1.0, captions.text_width(label, 1.0, bold=True)))
    return captions.text_svg(label, w / 2, h / 2, size, colour, bold=True)


def radius_for(w, h, shape):
    if shape == "round":
        return min(w, h) / 2
    return min(w, h) * 0.14


# ---------------------------------------------------------------- lit buttons
def button_base(uid, w, h, skin, label, shape="rect"):
    """Button face with a clear rim and a label cut out of it: the glow under the picture
    shows through both, so the button lights in its element colour."""
    s = SKINS[skin]
    rim = max(2.0, min(w, h) * 0.09)
    r = radius_for(w, h, shape)
    fr = max(0.0, r - rim * 0.6)
    body = "<defs>%s<mask id='%sm'>%s<g>%s</g></mask></defs>" % (
        vgrad(uid + "g", s["face1"], s["face2"]),
        uid, rrect(0, 0, w, h, 0, 'fill="#ffffff"'), label_fragment(label, w, h, "#000000"))
    body += rrect(rim, rim, w - 2 * rim, h - 2 * rim, fr, 'fill="url(#%sg)" mask="url(#%sm)"' % (uid, uid))
    body += rrect(0.5, 0.5, w - 1, h - 1, r, 'fill="none" stroke="%s" stroke-width="1" stroke-opacity="0.8"' % s["rim"])
    return body


def button_glow(w, h, shape="rect"):
    return rrect(0, 0, w, h, radius_for(w, h, shape), 'fill="#ffffff"')


def button_outline(w, h, shape="rect"):
    return rrect(1, 1, w - 2, h - 2, radius_for(w, h, shape), 'fill="none" stroke="%s" stroke-width="2"' % ACCENT)


LABELS = {
    "megaphone": "MEGAPHONE", "robot": "ROBOT", "hardtune": "HARDTUNE", "fx": "FX",
    "sample_topleft": None, "sample_topright": None, "sample_bottomleft": None, "sample_bottomright": None,
    "clear": "CLEAR", "swear": "BLEEP", "mute_chat": "COUGH", "samplesA": "A", "samplesB": "B",
    "samplesC": "C",
}
for _n in range(1, 7):
    LABELS["effects%d" % _n] = str(_n)


def pad_marker(corner, w, h):
    """A small cut-out dot toward the pad's corner tells the four pads apart."""
    cx = w * (0.22 if "left" in corner else 0.78)
    cy = h * (0.25 if "top" in corner else 0.75)
    return '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#000000"/>' % (cx, cy, min(w, h) * 0.06)


def lit_buttons(out):
    scale = 2
    items = []  # (stem, w, h, label, mask name, outline name)
    for n, b in enumerate(EFFECT_BANKS, 1):
        items.append(("effects%d" % n, b[2], b[3], str(n), "effects_mask", "effects_outline"))
    for stem in ("megaphone", "robot", "hardtune"):
        items.append((stem, 90, 40, LABELS[stem], "filter_mask", "filter_outline"))
    items.append(("fx", 90, 60, "FX", "fx_mask", "fx_outline"))
    for letter in "ABC":
        items.append(("samples" + letter, 53, 40, letter, "samples_mask", "samples_outline"))
    for corner in ("topleft", "topright", "bottomleft", "bottomright"):
        stem = "sample_" + corner
        items.append((stem, 102, 77, None, stem + "_mask", stem + "_outline"))
    items.append(("clear", 74, 50, "CLEAR", "clear_mask", "clear_outline"))
    items.append(("swear", 93, 56, "BLEEP", "swear_mask", "swear_outline"))
    items.append(("mute_chat", 93, 102, "COUGH", "mute_chat_mask", "mute_chat_outline"))
    for stem, w, h, label, mask, outline in items:
        for skin, suffix in (("black", ""), ("white", "_white")):
            body = button_base("b", w, h, skin, label)
            if stem.startswith("sample_"):
                body = body.replace("</g></mask>", pad_marker(stem, w, h) + "</g></mask>")
            out[stem + suffix + ".png"] = (doc(w * scale, h * scale, w, h, body), w * scale, h * scale)
        out[mask + ".png"] = (doc(w * scale, h * scale, w, h, button_glow(w, h)), w * scale, h * scale)
        out[outline + ".png"] = (doc(w * scale, h * scale, w, h, button_outline(w, h)), w * scale, h * scale)

    # The Mini's bleep and cough pair (68 x 41 each), lit through the mute glow picture.
    for name, skin, label in (("swear_mini", "black", "BLEEP"), ("swear_mini_white", "white", "BLEEP"),
                              ("cough", "black", "COUGH"), ("cough_mini_white", "white", "COUGH"),
                              ("cough_white", "white", "COUGH")):
        out[name + ".png"] = (doc(136, 82, 68, 41, button_base("c", 68, 41, skin, label)), 136, 82)

    # Fader mute buttons: 412 x 238 pictures, glow 411 x 237.
    mw, mh = 103, 59.5
    for name, skin, label in (("mute_button", "black", "MUTE"), ("mute_button_white", "white", "MUTE"),
                              ("mute_button_mini_white", "white", "MUTE"), ("mute", "black", "@volume"),
                              ("mute_white", "white", "@volume"),
                              ("mute_1_white", "white", "MUTE 1"), ("mute_2_white", "white", "MUTE 2"),
                              ("mute_3_white", "white", "MUTE 3"), ("mute_4_white", "white", "MUTE 4")):
        out[name + ".png"] = (doc(412, 238, mw, mh, button_base("m", mw, mh, skin, label)), 412, 238)
    out["mute_mask.png"] = (doc(411, 237, mw, mh, button_glow(mw, mh)), 411, 237)
    out["mute_outline.png"] = (doc(412, 238, mw, mh, button_outline(mw, mh)), 412, 238)

    # The logo: the X itself glows; the picture only draws its edge.
    x_path = "M5 5L27 28M27 5L5 28"
    out["x.png"] = (doc(64, 66, 32, 33, '<defs><mask id="x"><rect width="32" height="33" fill="#ffffff"/>'
                        '<path d="%s" stroke="#000000" stroke-width="5" stroke-linecap="round"/></mask></defs>'
                        '<path d="%s" fill="none" stroke="#000000" stroke-opacity="0.55" stroke-width="7" '
                        'stroke-linecap="round" mask="url(#x)"/>' % (x_path, x_path)), 64, 66)
    out["x_mask.png"] = (doc(64, 66, 32, 33, '<path d="%s" fill="none" stroke="#ffffff" stroke-width="6" '
                             'stroke-linecap="round"/>' % x_path), 64, 66)
    out["x_outline.png"] = (doc(64, 66, 32, 33, '<path d="%s" fill="none" stroke="%s" stroke-width="1.5" '
                                'stroke-linecap="round"/>' % (x_path, ACCENT)), 64, 66)


# ---------------------------------------------------------------- encoders and faders
def encoder_art(out):
    size = 162
    c = size / 2
    R = c - 2
    for skin, suffix in (("black", ""), ("white", "_white")):
        s = SKINS[skin]
        # Ring: a bezel outside the lit arcs and thin separators between the 13 detents.
        body = '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="3"/>' % (c, c, R - 1, s["rim"])
        body += '<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="2"/>' % (c, c, R * 0.7, s["rim"])
        import math
        for k in range(14):
            a = 1.2 * math.pi + k * (1.6 * math.pi / 13) - 0.0
            ax, ay = math.sin(a), -math.cos(a)
            body += '<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="2"/>' % (
                c + ax * R * 0.7, c + ay * R * 0.7, c + ax * R, c + ay * R, s["socket"])
        out["rotary_encoder_ring%s.png" % suffix] = (doc(size, size, size, size, body), size, size)
        # Knob: a ridged cap inside the lit disc, so the disc shows as a thin halo.
        kr = R * 0.52
        knob = '<defs>%s</defs>' % vgrad("k", s["face1"], s["face2"])
        knob += '<circle cx="%g" cy="%g" r="%.2f" fill="url(#k)" stroke="%s" stroke-width="1.5"/>' % (c, c, kr, s["rim"])
        for k in range(24):
            a = k * math.pi / 12
            ax, ay = math.sin(a), -math.cos(a)
            knob += '<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="1.2" stroke-opacity="0.7"/>' % (
                c + ax * kr * 0.8, c + ay * kr * 0.8, c + ax * kr * 0.97, c + ay * kr * 0.97, s["socket"])
        knob += '<circle cx="%g" cy="%g" r="%.2f" fill="none" stroke="%s" stroke-width="1" stroke-opacity="0.6"/>' % (
            c, c, kr * 0.62, s["rim"])
        out["rotary_encoder_knob%s.png" % suffix] = (doc(size, size, size, size, knob), size, size)
    out["rotary_encoder_outline.png"] = (doc(size, size, size, size, '<circle cx="%g" cy="%g" r="%g" fill="none" '
                                         'stroke="%s" stroke-width="3"/>' % (c, c, R, ACCENT)), size, size)


def fader_art(out):
    w, h = 100, 210

    def cap(top, bottom, line, uid):
        body = '<defs>%s</defs>' % vgrad(uid, top, bottom)
        body += rrect(8, 4, 84, 202, 10, 'fill="url(#%s)" stroke="#000000" stroke-opacity="0.5" stroke-width="2"' % uid)
        for y in (40, 58, 76, 134, 152, 170):
            body += '<line x1="20" y1="%d" x2="80" y2="%d" stroke="#000000" stroke-opacity="0.35" stroke-width="3"/>' % (y, y)
        body += '<line x1="14" y1="105" x2="86" y2="105" stroke="%s" stroke-width="5"/>' % line
        return body

    out["fader.png"] = (doc(w, h, w, h, cap("#4a504d", "#242826", TEXT, "f")), w, h)
    out["faderAltl.png"] = (doc(w, h, w, h, cap("#f4f5f4", "#c9ccca", "#3b413f", "f")), w, h)
    out["fader_outline.png"] = (doc(w, h, w, h, rrect(8, 4, 84, 202, 10, 'fill="none" stroke="%s" stroke-width="4"' % ACCENT)), w, h)


def meter_art(out):
    stops = ('<stop offset="0" stop-color="#2fbf71"/><stop offset="0.6" stop-color="%s"/>'
             '<stop offset="0.82" stop-color="#e8c547"/><stop offset="1" stop-color="#e0533d"/>' % ACCENT)
    out["meter_gradient.png"] = (doc(24, 512, 24, 512, '<defs><linearGradient id="g" x1="0" y1="1" x2="0" y2="0">%s'
                                     '</linearGradient></defs><rect width="24" height="512" fill="url(#g)"/>' % stops), 24, 512)
    # The lit level meter of the gain set-up window: 238 x 11, low to loud from left to right.
    out["meterGradient.png"] = (doc(238, 11, 238, 11, '<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">%s'
                                    '</linearGradient></defs><rect width="238" height="11" rx="2" fill="url(#g)"/>' % stops),
                                238, 11)
    out["mic_level_scale.png"] = (level_scale_svg(508, 94), 508, 94)


def level_scale_svg(width=254, height=47):
    """Three brackets (Low, Good, Loud) over the level meter, 254 x 47 units."""
    body = '<rect width="254" height="47" fill="%s"/>' % DARK
    x = 9
    for w, text in ((105, "Low"), (91, "Good"), (40, "Loud")):
        body += ('<path d="M%g 23V8H%g V23" fill="none" stroke="#8c8f8e" stroke-width="1.5"/>'
                 % (x + 1, x + w - 1))
        body += ('<text x="%g" y="20" font-family="Play" font-size="11" fill="%s" text-anchor="middle">%s</text>'
                 % (x + w / 2.0, TEXT, text))
        x += w
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 254 47" width="%d" height="%d">%s</svg>\n'
            % (width, height, body))


def device_outline_svg():
    """The full-size device in outlines, 240 x 157 units, for the about panel."""
    k = 240.0 / FULL_W
    line = 'fill="none" stroke="#282828" stroke-width="1.2"'
    body = rrect(1, 1, 238, 155, 8, line)
    for area in (FX_AREA, SAMPLE_AREA, SWEAR_AREA, (36, 58, 324, 420)):
        x, y, w, h = area
        body += rrect(x * k + 1, y * k + 1, w * k - 2, h * k - 2, 3, line)
    for x, y, w, h in STRIPS_FULL:
        body += rrect((x + w / 2 - 2) * k, (y + 60) * k, 4 * k, 250 * k, 1, line)
        body += rrect((x + 14) * k, (y + 180) * k, (w - 28) * k, 40 * k, 1.5, 'fill="%s"' % ACCENT)
    for name, (x, y) in ENCODERS.items():
        body += '<circle cx="%.2f" cy="%.2f" r="%.2f" %s/>' % ((x + 41) * k, (y + 41) * k, 38 * k, line)
        body += '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>' % ((x + 41) * k, (y + 41) * k, 22 * k, ACCENT)
    body += mark(573 * k, 40 * k, 20 * k, ACCENT)
    return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 157" width="240" height="157">%s</svg>\n' % body


# ---------------------------------------------------------------- device bodies
def caption(text, cx, cy, size, colour, opacity=1.0):
    return captions.text_svg(text, cx, cy, size, colour, opacity=opacity)


def full_body(skin):
    s = SKINS[skin]
    body = '<defs>%s</defs>' % vgrad("body", s["body1"], s["body2"])
    body += rrect(1, 1, FULL_W - 2, FULL_H - 2, 22, 'fill="url(#body)" stroke="%s" stroke-width="2"' % s["edge"])
    panel = 'fill="%s" stroke="%s" stroke-width="1.5"' % (s["panel"], s["panel_edge"])
    body += rrect(36, 58, 324, 420, 12, panel)
    for area in (FX_AREA, SAMPLE_AREA, SWEAR_AREA):
        x, y, w, h = area
        body += rrect(x + 3, y + 3, w - 6, h - 6, 12, panel)
    for x, y, w, h in STRIPS_FULL:  # fader slots under the strips
        body += rrect(x + w / 2 - 3, y + 60, 6, 250, 3, 'fill="%s"' % s["slot"])
    for name, (x, y) in ENCODERS.items():
        body += '<circle cx="%d" cy="%d" r="43" fill="%s"/>' % (x + 41, y + 41, s["socket"])
        body += caption(name, x + 41, y + 92, 7, s["label"])
    body += caption("EFFECTS", 410, 36, 6, s["label"])
    body += caption("BANKS", 410, 298, 6, s["label"])
    body += caption("RAVIX", 92, 34, 16, s["label"])
    return body


def mini_body(skin):
    s = SKINS[skin]
    body = '<defs>%s</defs>' % vgrad("body", s["body1"], s["body2"])
    body += rrect(1, 1, MINI_W - 2, MINI_H - 2, 22, 'fill="url(#body)" stroke="%s" stroke-width="2"' % s["edge"])
    body += rrect(36, 84, 324, 400, 12, 'fill="%s" stroke="%s" stroke-width="1.5"' % (s["panel"], s["panel_edge"]))
    for x, y, w, h in STRIPS_MINI:
        body += rrect(x + w / 2 - 3, y + 20, 6, 200, 3, 'fill="%s"' % s["slot"])
    body += caption("RAVIX MINI", MINI_W / 2, 502, 11, s["label"])
    return body


def full_preview(skin):
    """The full-size device with its buttons in place, as one picture."""
    body = full_body(skin)
    n = 0
    for stem_bounds in ([(b, "%d" % i) for i, b in enumerate(EFFECT_BANKS, 1)] +
                        [(b, l) for b, l in zip(SAMPLE_BANKS, "ABC")]):
        (x, y, w, h), label = stem_bounds
        n += 1
        body += '<g transform="translate(%d %d)">%s</g>' % (x, y, button_base("p%d" % n, w, h, skin, label))
    for element, ((x, y, w, h), stem) in BUTTONS_FULL.items():
        n += 1
        body += '<g transform="translate(%d %d)">%s</g>' % (x, y, button_base("p%d" % n, w, h, skin, LABELS.get(stem)))
    for x, y, w, h in STRIPS_FULL:
        body += rrect(x + 6, y + 4, w - 12, 40, 3, 'fill="#000000" stroke="%s"' % SKINS[skin]["rim"])
        body += rrect(x + 14, y + 180, w - 28, 44, 5, 'fill="%s" stroke="#000000" stroke-opacity="0.5"' % SKINS[skin]["face1"])
        n += 1
        body += '<g transform="translate(%d %d)">%s</g>' % (x + 4, y + 340, button_base("p%d" % n, w - 8, 40, skin, "MUTE"))
    for name, (x, y) in ENCODERS.items():
        body += '<circle cx="%d" cy="%d" r="24" fill="%s" stroke="%s" stroke-width="1.5"/>' % (
            x + 41, y + 41, SKINS[skin]["face1"], SKINS[skin]["rim"])
    body += '<path d="M562 29L584 52M584 29L562 52" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % ACCENT
    return body


def selection_mask(area, skin, highlight=None):
    """Outline of the selected area, and of the chosen bank button when there is one."""
    colour = SKINS[skin]["mask"]
    x, y, w, h = area
    body = rrect(x + 1, y + 1, w - 2, h - 2, 12, 'fill="%s" fill-opacity="0.10" stroke="%s" stroke-width="3"' % (colour, colour))
    if highlight:
        hx, hy, hw, hh = highlight
        body += rrect(hx - 3, hy - 3, hw + 6, hh + 6, 6, 'fill="none" stroke="%s" stroke-width="2.5"' % colour)
    return body


def device_art(out):
    for skin, suffix in (("black", ""), ("white", "_white")):
        out["RavixInteractiveMainImage%s.png" % suffix] = (doc(1696, 1045, FULL_W, FULL_H, full_body(skin)), 1696, 1045)
        out["ravix_mini_main_board%s.png" % suffix] = (doc(2000, 2646, MINI_W, MINI_H, mini_body(skin)), 2000, 2646)
        for n, strip in enumerate(STRIPS_FULL, 1):
            x, y, w, h = strip
            out["Channel_%d_Selection_Mask%s.png" % (n, suffix)] = (
                doc(1696, 1047, FULL_W, FULL_H, selection_mask((x - 4, y - 4, w + 8, h + 8), skin)), 1696, 1047)
        for n, bank in enumerate(EFFECT_BANKS, 1):
            out["Effects_%d_Selection_Mask%s.png" % (n, suffix)] = (
                doc(1696, 1047, FULL_W, FULL_H, selection_mask(FX_AREA, skin, bank)), 1696, 1047)
        for letter, bank in zip("ABC", SAMPLE_BANKS):
            out["Samples_%s_Selection_Mask%s.png" % (letter, suffix)] = (
                doc(1696, 1047, FULL_W, FULL_H, selection_mask(SAMPLE_AREA, skin, bank)), 1696, 1047)
        out["cough_Selection_Mask%s.png" % suffix] = (
            doc(1696, 1047, FULL_W, FULL_H, selection_mask(SWEAR_AREA, skin)), 1696, 1047)

    # Mini masks: black at 1582 x 2094, white at 2000 x 2646.
    for skin, suffix, (pw, ph) in (("black", "_mini", (1582, 2094)), ("white", "_mini_white", (2000, 2646))):
        for n, strip in enumerate(STRIPS_MINI, 1):
            x, y, w, h = strip
            out["Channel_%d_Selection_Mask%s.png" % (n, suffix)] = (
                doc(pw, ph, MINI_W, MINI_H, selection_mask((x - 4, y - 4, w + 8, h + 8), skin)), pw, ph)
        x, y, w, h = COUGH_STRIP_MINI
        out["Cough_Swear_Selection_Mask%s.png" % suffix] = (
            doc(pw, ph, MINI_W, MINI_H, selection_mask((x - 4, y - 4, w + 8, h + 8), skin)), pw, ph)

    out["FullView.PNG"] = (doc(FULL_W, FULL_H, FULL_W, FULL_H, full_preview("black")), FULL_W, FULL_H)
    out["ravix_perspective.png"] = (doc(800, 450, 800, 450,
                                        '<g transform="translate(150 60) matrix(0.72 0 -0.28 0.55 0 0) translate(300 0)">%s</g>'
                                        % full_preview("black")), 800, 450)


# ---------------------------------------------------------------- tabs, icons, logos
TABS = [  # (coloured file, grey file, caption, glyph)
    ("PROFILES", "PROFILES_GREY", "PROFILES", "file2"),
    ("SAMPLES", "SAMPLES_GREY", "SAMPLES", "waveform2"),
    ("PRESETS", "PRESETS_GREY", "PRESETS", "star"),
    ("mic", "MIC_GREY", "MIC", "mic"),
    ("MIXER", "MIXER_GREY", "MIXER", "fader"),
    ("EFFECTS", "EFFECTS_GREY", "EFFECTS", "echo"),
    ("SAMPLER", "SAMPLER_GREY", "SAMPLER", "sample_tl"),
    ("LIGHTING", "LIGHTING_GREY", "LIGHTING", "lightbulb"),
    ("CONFIGURE", "CONFIGURE_GREY", "CONFIGURE", "control"),
    ("ROUTING", "ROUTING_GREY", "ROUTING", "menu_routing"),
    ("SYSTEM", "SYSTEM_GREY", "SYSTEM", "setting"),
    ("COUGH", "COUGH_GREY", "COUGH", "mic2"),
    ("COUGH_BLEEP", "COUGH_BLEEP_GREY", "COUGH/BLEEP", "volume"),
    ("GLOBAL", "GLOBAL_GREY", "GLOBAL", "globe"),
    ("ICONS", "ICONS_GREY", "ICONS", "photo"),
]


def tab_body(caption_text, glyph, colour, w=280, h=40):
    tw = captions.text_width(caption_text, 16)
    total = 30 + 10 + tw
    x0 = (w - total) / 2
    body = glyphs.glyph_group(glyph, colour, x0, (h - 30) / 2, 30, 2.0)
    body += captions.text_svg(caption_text, x0 + 40 + tw / 2, h / 2, 16, colour)
    return body


def mark(cx, cy, size, colour, width_ratio=0.16):
    """The product mark: a bold X."""
    h = size / 2
    return ('<path d="M%.1f %.1fL%.1f %.1fM%.1f %.1fL%.1f %.1f" stroke="%s" stroke-width="%.1f" '
            'stroke-linecap="round" fill="none"/>' % (cx - h, cy - h, cx + h, cy + h, cx + h, cy - h, cx - h, cy + h,
                                                       colour, size * width_ratio))


def wordmark(w, h, colour=TEXT):
    size = h * 0.5
    tw = captions.text_width("RAVIX", size, bold=True)
    x0 = (w - tw - size * 1.5) / 2
    return mark(x0 + size * 0.5, h / 2, size, ACCENT) + captions.text_svg("RAVIX", x0 + size * 1.5 + tw / 2, h / 2,
                                                                        size, colour, bold=True)


def app_icon(size, beta=False):
    body = '<defs><linearGradient id="a" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="%s"/>' \
           '<stop offset="1" stop-color="#2d6f73"/></linearGradient></defs>' % ACCENT
    body += rrect(size * 0.04, size * 0.04, size * 0.92, size * 0.92, size * 0.2, 'fill="url(#a)"')
    body += mark(size / 2, size * (0.44 if beta else 0.5), size * 0.46, "#ffffff", 0.17)
    if beta:
        body += rrect(size * 0.2, size * 0.72, size * 0.6, size * 0.16, size * 0.04, 'fill="%s"' % DARK)
        body += captions.text_svg("BETA", size / 2, size * 0.8, size * 0.09, "#ffffff", bold=True)
    return body


def window_sketch(highlight):
    """A sketch of the main window: browser at the left, device at the top right, pages below."""
    w, h = 600, 382
    body = rrect(0, 0, w, h, 8, 'fill="%s"' % PANEL) + rrect(0, 0, w, 26, 8, 'fill="%s"' % BAR)
    body += wordmark(120, 26)
    regions = {"browser": (10, 36, 150, 336), "device": (170, 36, 420, 170), "config": (170, 214, 420, 158)}
    body += rrect(*regions["browser"], 6, 'fill="%s"' % DARK)
    for i in range(8):
        body += rrect(20, 70 + i * 30, 130, 20, 3, 'fill="%s"' % (BAR if i != 1 else FACE))
    body += rrect(*regions["device"], 6, 'fill="%s"' % DARK)
    body += '<g transform="translate(250 41) scale(0.306)">%s</g>' % full_body("black")
    body += rrect(*regions["config"], 6, 'fill="%s"' % DARK)
    for i in range(6):
        body += rrect(185 + i * 66, 226, 56, 14, 3, 'fill="%s"' % BAR)
        body += rrect(200 + i * 66, 252, 26, 100, 4, 'fill="%s"' % FACE)
    if highlight == "app":
        body += rrect(2, 2, w - 4, h - 4, 8, 'fill="none" stroke="%s" stroke-width="4"' % ACCENT)
    else:
        x, y, rw, rh = regions[highlight]
        body += rrect(x - 3, y - 3, rw + 6, rh + 6, 8, 'fill="%s" fill-opacity="0.12" stroke="%s" stroke-width="4"' % (ACCENT, ACCENT))
    return body


def screens(out):
    for coloured, grey, text, glyph in TABS:
        out[coloured + ".png"] = (doc(280, 40, 280, 40, tab_body(text, glyph, ACCENT)), 280, 40)
        out[grey + ".png"] = (doc(280, 40, 280, 40, tab_body(text, glyph, GREY)), 280, 40)
    for name, text, glyph in (("ProfileTab.PNG", "PROFILES", "file2"), ("SamplesTab.PNG", "SAMPLES", "waveform2")):
        body = ('<path d="M2 40V8a6 6 0 0 1 6-6h264a6 6 0 0 1 6 6v32" fill="%s" stroke="%s" stroke-width="2"/>'
                % (FACE, ACCENT)) + tab_body(text, glyph, TEXT)
        out[name] = (doc(280, 40, 280, 40, body), 280, 40)

    for name, glyph in (("gear", "setting"), ("music", "music"), ("person", "person"), ("premium", "premium"),
                        ("faderIcon", "fader")):
        out[name + ".png"] = (doc(128, 128, 128, 128, glyphs.glyph_group(glyph, TEXT, 8, 8, 112, 1.8)), 128, 128)

    out["scribbleBlank.png"] = (doc(256, 128, 256, 128, '<rect width="256" height="128" fill="#000000"/>'), 256, 128)
    out["menuButtonBackground.png"] = (doc(240, 48, 240, 48, rrect(1, 1, 238, 46, 8, 'fill="%s" stroke="%s"' % (FACE, BAR))), 240, 48)
    out["menuButtonBackground_mask.png"] = (doc(240, 48, 240, 48, rrect(0, 0, 240, 48, 8, 'fill="#ffffff"')), 240, 48)
    out["x_titlebar.png"] = (doc(48, 48, 48, 48, '<path d="M16 16L32 32M32 16L16 32" stroke="%s" stroke-width="3.5" '
                                 'stroke-linecap="round"/>' % TEXT), 48, 48)

    out["Ravix.png"] = (doc(512, 128, 512, 128, wordmark(512, 128)), 512, 128)
    out["main_logo.png"] = (doc(480, 96, 480, 96, wordmark(480, 96)), 480, 96)
    out["ravix_app_icon_desktop3x.png"] = (doc(192, 192, 192, 192, app_icon(192)), 192, 192)
    out["ravix_app_icon_desktop_square.png"] = (doc(256, 256, 256, 256, app_icon(256)), 256, 256)
    out["Ravix_Beta_icon_desktop3x.png"] = (doc(192, 192, 192, 192, app_icon(192, True)), 192, 192)
    out["Ravix_Beta_icon_desktop.png"] = (doc(64, 64, 64, 64, app_icon(64, True)), 64, 64)

    bg = ('<defs><radialGradient id="bg" cx="0.5" cy="0.35" r="0.8"><stop offset="0" stop-color="#3a403e"/>'
          '<stop offset="1" stop-color="#1c1f1e"/></radialGradient></defs>')
    out["main_background.png"] = (doc(1152, 960, 1152, 960, bg + '<rect width="1152" height="960" fill="url(#bg)"/>'), 1152, 960)
    grid = "".join('<path d="M%d 0V706" stroke="#ffffff" stroke-opacity="0.03"/>' % x for x in range(0, 856, 32))
    grid += "".join('<path d="M0 %dH856" stroke="#ffffff" stroke-opacity="0.03"/>' % y for y in range(0, 706, 32))
    # Tutorial pictures: 952 x 606, the five pages and the welcome picture.
    tw, th = 952, 606
    out["tutorial_bg.png"] = (doc(tw, th, 856, 545, bg + '<rect width="856" height="545" fill="url(#bg)"/>' + grid), tw, th)
    welcome = bg + '<rect width="800" height="509" fill="url(#bg)"/>'
    welcome += '<g transform="translate(188 50) scale(0.5)">%s</g>' % full_preview("black")
    welcome += captions.text_svg("WELCOME", 400, 370, 34, TEXT)
    welcome += '<g transform="translate(220 410)">%s</g>' % wordmark(360, 60)
    out["welcome.png"] = (doc(tw, th, 800, 509, welcome), tw, th)
    for name, region in (("the_broswer_panel", "browser"), ("the_configuration_view", "config"),
                         ("the_device_view", "device"), ("the_ravix_app", "app")):
        out[name + ".png"] = (doc(tw, th, 600, 382, window_sketch(region)), tw, th)


def artwork():
    out = {}
    lit_buttons(out)
    encoder_art(out)
    fader_art(out)
    meter_art(out)
    device_art(out)
    screens(out)
    return out


# Scribble-strip pictures of the built-in profiles: 256 x 128, dark pixels opaque black,
# light pixels fully transparent.
def scribble_svg(glyph, text):
    # The strip view shows columns 22 to 234 and the device 14 to 241: keep the content inside.
    cut = glyphs.glyph_group(glyph, "#000000", 34, 30, 68, 2.4) if glyph else ""
    centre, room = (168, 116) if glyph else (128, 190)
    size = min(26.0, room / max(1.0, captions.text_width(text, 1.0)))
    cut += captions.text_svg(text, centre, 64, size, "#000000")
    body = ('<defs><mask id="s"><rect width="256" height="128" fill="#ffffff"/>%s</mask></defs>'
            '<rect width="256" height="128" fill="#000000" mask="url(#s)"/>' % cut)
    return doc(256, 128, 256, 128, body)
