#!/usr/bin/env python3
"""Writes the built-in voice-effect styles (JSON), effect presets (.preset XML) and mic
profiles (.ravixMicProfile XML).

The outputs are committed under resources/files/; run this after changing a table:
    python3 resources/tools/make_library_data.py [RESOURCES]
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The folder that stands for resources/ (the regeneration check writes into another).
ROOT = os.path.join(HERE, "..")

REVERB_PARAMS = ["TYPE", "DECAY", "PREDELAY", "DIFFUSE", "LOCOLOR", "HICOLOR", "HIFACTOR",
                 "MODSPEED", "MODDEPTH", "EARLYLEVEL", "TAILLEVEL", "DRYLEVEL"]
REVERB = [  # (file, Name, values); list order = style index, "Reverb Default" is in no list
    ("REVERB_LIBRARY", "Reverb Library", [9, 77, 0, 0, 0, -32, -6, 0, 0, -1, -3, 0]),
    ("REVERB_DARK_BLOOM", "Reverb Dark Bloom", [5, 96, 0, -50, 0, -50, -25, -25, -25, -25, 0, 0]),
    ("REVERB_MUSIC_CLUB", "Reverb Music Club", [12, 106, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0]),
    ("REVERB_REAL_PLATE", "Reverb Real Plate", [9, 115, 15, 0, 21, -17, -22, -3, 8, 0, -2, 0]),
    ("REVERB_CHAPEL", "Reverb Chapel", [0, 118, 15, 0, -23, -35, 13, 0, 0, -25, 0, 0]),
    ("REVERB_HOCKEY_ARENA", "Reverb Hockey Arena", [1, 150, 100, 0, 10, -39, 21, -3, 21, 0, -2, 0]),
]
REVERB_DEFAULT = ("REVERB_DEFAULT", "Reverb Default", [0.0, 100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0])

ECHO_PARAMS = ["SOURCE", "DIV_L", "DIV_R", "TIME_L", "TIME_R", "FB_L", "FB_R", "XFB_L_R",
               "XFB_R_L", "FB_CONTROL", "FILTER_STYLE"]
ECHO = [
    ("ECHO_QUARTER", "Echo Quarter", [1, 9, 9, None, None, 50, 50, 0, 0, 30, 0]),
    ("ECHO_EIGHTH", "Echo Eighth", [1, 12, 12, None, None, 50, 50, 0, 0, 30, 0]),
    ("ECHO_TRIPLET", "Echo Triplet", [1, 13, 13, None, None, 50, 50, 0, 0, 30, 0]),
    ("ECHO_PING_PONG_3", "Echo Ping Pong 3", [1, 10, 13, None, None, 50, 0, 100, 0, 30, 0]),
    ("ECHO_CLASSIC_SLAP", "Echo Classic Slap", [0, 18, 18, 110, 110, 50, 50, 0, 0, 0, 0]),
    ("ECHO_MULTITAP_2", "Echo MultiTap 2", [1, 9, 11, None, None, 25, 50, 0, 0, 30, 0]),
]

PITCH_PARAMS = ["RANGE", "SHIFT_THRESHOLD"]
PITCH = [
    ("PITCH_NARROW", "Pitch Narrow", [12, -36]),
    ("PITCH_WIDE", "Pitch Wide", [24, -36]),
]

GENDER_PARAMS = ["RANGE"]
GENDER = [
    ("GENDER_NARROW", "Gender Narrow", [12]),
    ("GENDER_MEDIUM", "Gender Medium", [25]),
    ("GENDER_WIDE", "Gender Wide", [50]),
]

MEGAPHONE_PARAMS = ["DIST_AMT", "HP", "LP", "PREGAIN", "POSTGAIN", "DIST_TYPE", "PRESENCE_GAIN",
                    "PRESENCE_FC", "PRESENCE_BW", "BEATBOX_ENABLE", "FILTER_CONTROL", "FILTER",
                    "DRIVE_POT_GAIN_COMP_MID", "DRIVE_POT_GAIN_COMP_MAX"]
MEGAPHONE = [
    ("MEGAPHONE_MEGAPHONE", "Megaphone Megaphone", [0, 120, 200, 0, 2, 6, 8, 135, 7, 0, 2, 59, 0, 0]),
    ("MEGAPHONE_RADIO", "Megaphone Radio", [30, 110, 190, 0, 2, 4, 7, 160, 5, 0, 1, 59, 0, 5]),
    ("MEGAPHONE_ON_THE_PHONE", "Megaphone On The Phone", [40, 123, 189, 0, 8, 12, 10, 165, 5, 0, 3, 0, 0, 0]),
    ("MEGAPHONE_OVERDRIVE", "Megaphone Overdrive", [50, 50, 238, 0, 2, 1, 0, 168, 8, 0, 1, 100, 1, 25]),
    ("MEGAPHONE_BUZZ_CUTT", "Megaphone Buzz Cut", [50, 50, 238, 0, 2, 9, 5, 174, 4, 0, 3, 100, 1, 8]),
    ("MEGAPHONE_TWEED", "Megaphone Tweed", [20, 78, 192, 10, 2, 13, 0, 168, 8, 0, 3, 59, 3, 4]),
]

ROBOT_PARAMS = ["SYNTHOSC_PULSEWIDTH", "SYNTHOSC_WAVEFORM", "VOCODER_GATE_THRESHOLD", "DRY_MIX",
                "VOCODER_LOW_FREQ", "VOCODER_LOW_GAIN", "VOCODER_LOW_BW", "VOCODER_MID_FREQ",
                "VOCODER_MID_GAIN", "VOCODER_MID_BW", "VOCODER_HIGH_FREQ", "VOCODER_HIGH_GAIN",
                "VOCODER_HIGH_BW"]
ROBOT = [
    ("ROBOT_1", "Robot 1", [50, 0, -36, -6, 88, -10, 0, 173, 5, 32, 182, 0, 0]),
    ("ROBOT_2", "Robot 2", [50, 1, -36, -6, 88, -10, 0, 173, 5, 25, 182, 0, 0]),
    ("ROBOT_3", "Robot 3", [50, 2, -36, -6, 87, 3, 32, 155, -2, 23, 240, 12, 0]),
]

HARDTUNE_PARAMS = ["KEYSOURCE", "AMOUNT", "WINDOW", "RATE", "SCALE", "PITCH_AMT"]
HARDTUNE = [
    ("HARDTUNE_NATURAL", "Hardtune Natural", [0, 70, 20, 20, 5, 0]),
    ("HARDTUNE_COUNTRY", "Hardtune Country", [0, 53, 20, 99, 5, 0]),
    ("HARDTUNE_POP", "Hardtune Pop", [0, 100, 60, 100, 5, 0]),
]

GROUPS = [  # (prefix, parameter names, styles)
    ("REVERB_", REVERB_PARAMS, REVERB + [REVERB_DEFAULT]),
    ("DELAY_", ECHO_PARAMS, ECHO),
    ("PITCH_", PITCH_PARAMS, PITCH),
    ("GENDER_", GENDER_PARAMS, GENDER),
    ("TRANS_", MEGAPHONE_PARAMS, MEGAPHONE),
    ("ROBOT_", ROBOT_PARAMS, ROBOT),
    ("HARDTUNE_", HARDTUNE_PARAMS, HARDTUNE),
]


def style_params(prefix, names, values):
    return [(prefix + n, v) for n, v in zip(names, values) if v is not None]


def write_styles():
    folder = os.path.join(ROOT, "files", "styles")
    os.makedirs(folder, exist_ok=True)
    for prefix, names, styles in GROUPS:
        for file_name, name, values in styles:
            params = {p: {"isIntType": 1, "value": v} for p, v in style_params(prefix, names, values)}
            text = json.dumps({"Name": name, "Version": "1", "parameters": params}, indent=4)
            with open(os.path.join(folder, file_name + ".json"), "w", newline="\n") as f:
                f.write(text + "\n")


class Float:
    """A value the presets write with 20 decimals, as a slider-set value is written."""
    def __init__(self, v):
        self.v = v


def text_of(v):
    if isinstance(v, Float):
        return "%.20f" % v.v
    return str(v)


# Preset table: name -> (reverb style, knob), (echo style, knob, time L, time R, tempo),
# (pitch style, knob), (gender style, knob), (megaphone state, style), (robot state, style),
# (hardtune state, style, source or None)
PRESETS = [
    ("Big Verb", (5, 15), (0, 0, 500, 500, 149), (0, 0), (0, 0), (0, 0), (0, 0), (0, 0, None)),
    ("Kid Robot", (0, 13), (0, 12, 500, 500, 117), (1, 12), (2, 17), (0, 5), (1, 2), (0, 2, "MUSIC")),
    ("Big Echo", (1, 0), (3, 16, 333, 166, 120), (1, 0), (1, 0), (0, 1), (0, 1), (0, 1, None)),
    ("Comms Radio", (4, 0), (4, 0, 110, 110, 120), (0, 0), (1, 0), (1, 1), (0, 1), (0, 1, None)),
    ("PitchDn Echo", (2, 0), (2, 21, 166, 166, 120), (0, -14), (2, -10), (0, 2), (0, 2), (0, 2, None)),
    ("HardTune Music", (3, 7), (3, 0, 333, 166, 120), (1, 0), (0, 0), (0, 3), (0, 0), (1, 2, "MUSIC")),
    ("Tank", (3, 18), (4, 6, 110, 110, 120), (1, 0), (1, 0), (1, 5), (0, 1), (0, 1, None)),
]

# Values that differ from the style the preset names.
OVERRIDES = {
    "Big Echo": {"DELAY_FB_CONTROL": Float(55)},
    "Comms Radio": {"DELAY_FB_CONTROL": 50, "TRANS_POSTGAIN": Float(5)},
    "Tank": {"REVERB_DECAY": Float(3), "REVERB_PREDELAY": Float(100), "REVERB_DIFFUSE": Float(43),
             "REVERB_LOCOLOR": Float(-27), "REVERB_HICOLOR": Float(26), "REVERB_HIFACTOR": Float(16),
             "REVERB_MODSPEED": Float(21), "REVERB_EARLYLEVEL": Float(0), "REVERB_TAILLEVEL": Float(0),
             "DELAY_FB_CONTROL": Float(11), "TRANS_DIST_AMT": Float(0), "TRANS_POSTGAIN": Float(-4)},
}


def preset_groups(row):
    name, rv, ec, pi, ge, me, ro, ht = row
    groups = []

    reverb = [("REVERB_KNOB_POSITION", rv[1]), ("REVERB_STYLE", rv[0])]
    reverb += style_params("REVERB_", REVERB_PARAMS, REVERB[rv[0]][2])
    groups.append(("reverbEncoder", reverb))

    style = ECHO[ec[0]][2]
    echo = [("DELAY_KNOB_POSITION", ec[1]), ("DELAY_STYLE", ec[0])]
    for pname, v in zip(ECHO_PARAMS, style):
        if pname in ("TIME_L", "TIME_R"):
            continue
        echo.append(("DELAY_" + pname, v))
        if pname == "DIV_R":
            echo += [("DELAY_TIME_L", ec[2]), ("DELAY_TIME_R", ec[3])]
    echo.append(("DELAY_TEMPO", ec[4]))
    groups.append(("echoEncoder", echo))

    pitch = [("PITCH_KNOB_POSITION", pi[1]), ("PITCH_STYLE", pi[0]), ("PITCH_RANGE", PITCH[pi[0]][2][0])]
    if name == "PitchDn Echo":
        pitch.append(("PITCH_SHIFT_THRESHOLD", Float(-26)))
    groups.append(("pitchEncoder", pitch))

    groups.append(("genderEncoder", [("GENDER_KNOB_POSITION", ge[1]), ("GENDER_STYLE", ge[0]),
                                     ("GENDER_RANGE", GENDER[ge[0]][2][0])]))

    mega = [("megaphoneEffectstate", me[0]), ("MEGAPHONE_STYLE", me[1])]
    mega += style_params("TRANS_", MEGAPHONE_PARAMS, MEGAPHONE[me[1]][2])
    groups.append(("megaphoneEffect", mega))

    robot = [("robotEffectstate", ro[0]), ("ROBOT_STYLE", ro[1])]
    robot += style_params("ROBOT_", ROBOT_PARAMS, ROBOT[ro[1]][2])[:4]
    groups.append(("robotEffect", robot))

    hard = [("hardtuneEffectstate", ht[0]), ("HARDTUNE_STYLE", ht[1])]
    hard += style_params("HARDTUNE_", HARDTUNE_PARAMS, HARDTUNE[ht[1]][2])
    if ht[2] is not None:
        hard.append(("HARDTUNE_SOURCE", ht[2]))
    groups.append(("hardtuneEffect", hard))

    overrides = OVERRIDES.get(name, {})
    return [(g, [(p, overrides.get(p, v)) for p, v in attrs]) for g, attrs in groups]


# Characters the framework's XML writer writes as they are (printable ASCII but for " & < > ^ `);
# every other one it writes as an entity.
_XML_PLAIN = bytes([0, 0, 0, 0, 187, 255, 255, 175, 255, 255, 255, 191, 254, 255, 255, 127])
_XML_NAMED = {"&": "&amp;", '"': "&quot;", ">": "&gt;", "<": "&lt;"}


def xml_escape(text):
    """An attribute value escaped as the framework escapes it, so that its reader and writer
    give back the same bytes."""
    out = []
    for ch in str(text):
        c = ord(ch)
        if c < 128 and _XML_PLAIN[c >> 3] & (1 << (c & 7)):
            out.append(ch)
        else:
            out.append(_XML_NAMED.get(ch, "&#%d;" % c))
    return "".join(out)


def element_text(tag, attrs, indent):
    """The framework's XML writer layout: attributes wrap once a line holds over 60 characters."""
    out = " " * indent + "<" + tag
    line_len = 0
    for n, v in attrs:
        if line_len > 60:
            out += "\r\n" + " " * (indent + len(tag) + 1)
            line_len = 0
        piece = ' %s="%s"' % (n, xml_escape(v))
        out += piece
        line_len += len(piece)
    return out


def xml_text(node, indent=0):
    tag, attrs, children = node
    head = element_text(tag, attrs, indent)
    if not children:
        return head + "/>\r\n"
    out = head + ">\r\n"
    for child in children:
        out += xml_text(child, indent + 2)
    return out + " " * indent + "</" + tag + ">\r\n"


def xml_document(node):
    """The file text of a tree of (tag, attributes, children) as the framework's XML writer lays
    it out (declaration, empty line, CR LF, two spaces per level, attributes wrapped after 60
    characters), every value escaped as it escapes them."""
    return '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n' + xml_text(node)


def write_presets():
    folder = os.path.join(ROOT, "files", "presets")
    os.makedirs(folder, exist_ok=True)
    for row in PRESETS:
        name = row[0]
        tag = name.replace(" ", "_")
        groups = [element(group, [(p, text_of(v)) for p, v in attrs]) for group, attrs in preset_groups(row)]
        text = xml_document(element(tag, [("name", name)], groups))
        with open(os.path.join(folder, tag + ".preset"), "wb") as f:
            f.write(text.encode("utf-8"))


MIC_PROFILE_FILES = ["Ravix - Condenser", "Ravix - Dynamic", "Ravix - Headset",
                     "Ravix mini - Condenser", "Ravix mini - Dynamic", "Ravix mini - Headset"]

# (tree, attribute, is floating point, values in the order of MIC_PROFILE_FILES)
MIC_PROFILE_TABLE = [
    ("dspTree", "MIC_EQ_31.5HZ_GAIN", True, [-9, -9, -9, -9, -9, -9]),
    ("dspTree", "MIC_EQ_63HZ_GAIN", True, [2, 2, 7, 2, 2, 7]),
    ("dspTree", "MIC_EQ_125HZ_GAIN", True, [2, 2, 6, 2, 2, 6]),
    ("dspTree", "MIC_EQ_250HZ_GAIN", True, [-1, -2, -1, -2, -1, -1]),
    ("dspTree", "MIC_EQ_500HZ_GAIN", True, [-2, -2, -1, -2, -2, -1]),
    ("dspTree", "MIC_EQ_1KHZ_GAIN", True, [-1, -2, -1, -2, -1, -1]),
    ("dspTree", "MIC_EQ_2KHZ_GAIN", True, [0, 0, 0, 0, 0, 0]),
    ("dspTree", "MIC_EQ_4KHZ_GAIN", True, [1, 1, 1, 1, 1, 1]),
    ("dspTree", "MIC_EQ_8KHZ_GAIN", True, [2, 2, 2, 2, 2, 2]),
    ("dspTree", "MIC_EQ_16KHZ_GAIN", True, [2, 3, 3, 3, 2, 3]),
    ("dspTree", "MIC_EQ_31.5HZ_F", True, [30, 30, 30, 30, 30, 30]),
    ("dspTree", "MIC_EQ_63HZ_F", True, [115.5, 100, 120, 100, 115.5, 120]),
    ("dspTree", "MIC_EQ_125HZ_F", True, [169.5, 207, 219, 207, 169.5, 219]),
    ("dspTree", "MIC_EQ_250HZ_F", True, [273, 300, 300, 300, 273, 300]),
    ("dspTree", "MIC_EQ_500HZ_F", True, [500, 600, 400, 600, 500, 400]),
    ("dspTree", "MIC_EQ_1KHZ_F", True, [900, 1100, 700, 1100, 900, 700]),
    ("dspTree", "MIC_EQ_2KHZ_F", True, [1500, 2000, 1500, 2000, 1500, 1500]),
    ("dspTree", "MIC_EQ_4KHZ_F", True, [4200, 4000, 4500, 4000, 4200, 4500]),
    ("dspTree", "MIC_EQ_8KHZ_F", True, [10100, 8000, 9000, 8000, 10100, 9000]),
    ("dspTree", "MIC_EQ_16KHZ_F", True, [13000, 16000, 12700, 16000, 13000, 12700]),
    ("dspTree", "MIC_DEESS_AMOUNT", False, [40, 25, 40, 25, 40, 40]),
    ("dspTree", "MIC_COMP_THRESHOLD", False, [-15, -15, -15, -23, -23, -20]),
    ("dspTree", "MIC_COMP_RATIO", False, [11, 11, 11, 11, 11, 11]),
    ("dspTree", "MIC_COMP_ATTACK", False, [0, 0, 0, 0, 0, 0]),
    ("dspTree", "MIC_COMP_RELEASE", False, [9, 9, 9, 9, 9, 9]),
    ("dspTree", "MIC_COMP_MAKEUPGAIN", False, [11, 11, 11, 9, 9, 8]),
    ("dspTree", "MIC_GATE_MACRO_AMOUNT", False, [15, 15, 15, 15, 15, 15]),
    ("dspTree", "MIC_GATE_THRESOLD", False, [-50, -50, -50, -50, -50, -50]),
    ("dspTree", "MIC_GATE_ATTACK", False, [0, 0, 0, 0, 0, 0]),
    ("dspTree", "MIC_GATE_RELEASE", False, [9, 9, 9, 9, 9, 9]),
    ("dspTree", "MIC_GATE_ENABLE", False, [1, 1, 1, 1, 1, 1]),
    ("dspTree", "MIC_GATE_ATTEN", False, [80, 80, 80, 80, 80, 80]),
    ("dspTree", "MIC_MINI_EQ_90HZ_GAIN", True, [-9, -9, -9, -9, -9, -9]),
    ("dspTree", "MIC_MINI_EQ_250HZ_GAIN", True, [2, 2, 2, 3, 2, 8]),
    ("dspTree", "MIC_MINI_EQ_500HZ_GAIN", True, [-3, -3, -3, -2, -3, -2]),
    ("dspTree", "MIC_MINI_EQ_1KHZ_GAIN", True, [-2, -2, -2, -2, -2, -1]),
    ("dspTree", "MIC_MINI_EQ_3KHZ_GAIN", True, [2, 2, 2, 1, -1, -1]),
    ("dspTree", "MIC_MINI_EQ_8KHZ_GAIN", True, [3, 3, 3, 2, 2, 2]),
    ("dspTree", "MIC_MINI_EQ_90HZ_F", True, [30, 30, 30, 30, 30, 30]),
    ("dspTree", "MIC_MINI_EQ_250HZ_F", True, [120, 120, 120, 148, 152, 124]),
    ("dspTree", "MIC_MINI_EQ_500HZ_F", True, [500, 500, 500, 563, 496, 538]),
    ("dspTree", "MIC_MINI_EQ_1KHZ_F", True, [1000, 1000, 1000, 1300, 1500, 1500]),
    ("dspTree", "MIC_MINI_EQ_3KHZ_F", True, [4400, 4400, 4400, 3800, 2600, 3300]),
    ("dspTree", "MIC_MINI_EQ_8KHZ_F", True, [12000, 12000, 12000, 12000, 8200, 12200]),
    ("dspTree", "MIC_COMP_SELECT", False, [1, 1, 1, 1, 1, 1]),
    ("setupTree", "MIC_TYPE", False, [1, 0, 2, 1, 0, 2]),
    ("setupTree", "DYNAMIC_MIC_GAIN", False, [3276800, 2949120, 2686976, 2686976, 3276800, 2686976]),
    ("setupTree", "CONDENSER_MIC_GAIN", False, [1966080, 1966080, 1966080, 2293760, 1966080, 1966080]),
    ("setupTree", "TRS_MIC_GAIN", False, [1703936, 1703936, 1310720, 2031616, 2031616, 1638400]),
    ("micProfileUI", "eqAdvanced", False, [0, 0, 0, 0, 0, 0]),
    ("micProfileUI", "compAdvanced", False, [0, 0, 0, 0, 0, 0]),
    ("micProfileUI", "gateAdvanced", False, [0, 0, 0, 0, 0, 0]),
    ("micProfileUI", "eqFineTuneEnabled", False, [1, 1, 1, 1, 1, 1]),
]


def write_mic_profiles():
    folder = os.path.join(ROOT, "files", "micprofiles")
    os.makedirs(folder, exist_ok=True)
    for column, file_name in enumerate(MIC_PROFILE_FILES):
        trees = []
        for tree in ("dspTree", "setupTree", "micProfileUI"):
            attrs = [(a, "%.20f" % v[column] if is_float else str(v[column]))
                     for t, a, is_float, v in MIC_PROFILE_TABLE if t == tree]
            trees.append(element(tree + "MicProfile", attrs))
        text = xml_document(element("MicProfileTree", [], trees))
        with open(os.path.join(folder, file_name + ".ravixMicProfile"), "wb") as f:
            f.write(text.encode("utf-8"))


# ------------------------------------------------------------------ default profiles
# Each built-in profile is a colour theme over the same mixer, routing and effect banks.
# (file name, on colour, off colour, encoder/bank colour, offStyle, animation mode, fader top, fader bottom)
PROFILE_THEMES = [
    ("Default", "FF00FFFF", "FF005A5A", "FF59B1B6", "DIMMED", 5, "FF00FFFF", "FF0040FF"),
    ("Default - Red", "FFFF0000", "FF400000", "FFFF3030", "DIMMED", 5, "FFFF0000", "FFFF8000"),
    ("Default - Teal Blue", "FF00C8B4", "FF0050FF", "FF00A0FF", "COLOUR2", 5, "FF00C8B4", "FF0050FF"),
    ("Default - Vaporwave", "FFFF71CE", "FF01CDFE", "FFB967FF", "COLOUR2", 5, "FFFF71CE", "FF01CDFE"),
    ("Sleep", "FF000000", "FF000000", "FF000000", "OFF", 5, "FF000000", "FF000000"),
]

# Fader N shows channel listIndex N: mic, chat, music, game; their scribble strips match.
SCRIBBLES = [("mic.png", "MIC"), ("person.png", "CHAT"), ("music.png", "MUSIC"), ("headphone.png", "GAME")]
MIXER_LEVELS = [("headphoneLevel", 191), ("mic2headphoneSubLevel", 0), ("micLevel", 191), ("chatLevel", 191),
                ("gameLevel", 191), ("consoleLevel", 191), ("musicLevel", 191), ("lineInLevel", 191),
                ("systemLevel", 191), ("sampleLevel", 191), ("lineOutLevel", 191)]
ROUTE_INPUTS = ["mic", "lineIn", "system", "game", "chat", "music", "sample", "console"]
ROUTE_OUTPUTS = ["Stream", "Chat", "HP", "Sampler", "LineOut"]
# Routes that are off: the mic is not monitored in the phones nor sent to the line out, chat is
# not sent back to chat, and only the mic feeds the sampler.
ROUTES_OFF = {("mic", "HP"), ("mic", "LineOut"), ("chat", "Chat")} | {
    (i, "Sampler") for i in ROUTE_INPUTS if i != "mic"}
BANK_PRESETS = ["Big Verb", "Kid Robot", "Big Echo", "Comms Radio", "PitchDn Echo", "HardTune Music"]


def element(tag, attrs, children=None):
    return (tag, attrs, children or [])


def lit(name, on, off, style, extra=()):
    return [(name + "colour0", on), (name + "colour1", off), (name + "offStyle", style), (name + "state", "0"),
            (name + "selected", "0"), (name + "velocity", "127")] + list(extra)


def profile_tree(theme):
    name, on, off, enc, style, animation, top, bottom = theme
    children = []
    mixer = [(n, v) for n, v in MIXER_LEVELS]
    mixer += [(i + "To" + o, 0 if (i, o) in ROUTES_OFF else 8192) for i in ROUTE_INPUTS for o in ROUTE_OUTPUTS]
    mixer += [("MiniLockFadersToLabels", "0"), ("mixerTreeoffStyle", "DIMMED")]
    children.append(element("mixerTree", mixer))
    children.append(element("selectedContext", [("numselected", "0"), ("selectedID", ""),
                                                 ("selectedSampleStack", "sampleStackA"),
                                                 ("selectedEffectBank", "effects1"),
                                                 ("selectedContextoffStyle", "DIMMED")]))
    children.append(element("animationTree", [("animationMode", animation), ("mod1", 50), ("mod2", 50), ("mod3", 2)]))
    children.append(element("AppTree", [("ConnectedDeviceID", "@PRODUCT_ID_FULL@")]))
    children.append(element("browserPreviewTree", [("playing", "0"), ("playToggle", "0"), ("file", ""),
                                                    ("currentRelativeTime", "0"),
                                                    ("browserPreviewTreeoffStyle", "DIMMED")]))
    children.append(element("globalColour", lit("globalColour", on, off, style)))
    for n in range(1, 5):
        m = "mute%d" % n
        children.append(element(m, lit(m, on, off, style, [(m + "blink", "0"), (m + "Function", "Mute All"),
                                                           (m + "prevLevel", 191), ("colorGroup", "muteGroup")])))
    children.append(element("muteChat", lit("muteChat", on, off, style, [
        ("blink", "0"), ("coughButtonToggleSetting", 0), ("coughButtonMuteSourceSelection", 0),
        ("colorGroup", "muteGroup")])))
    for n in range(4):
        f = "FaderMeter%d" % n
        children.append(element(f, [(f + "colour0", top), (f + "colour1", bottom), (f + "selected", "0"),
                                    (f + "listIndex", n), (f + "Display", "GRADIENT_METER"),
                                    ("colorGroup", "faderGroup")]))
    for n, (icon, text) in enumerate(SCRIBBLES, 1):
        t = "scribble%d" % n
        children.append(element(t, [(t + "colour0", "FFFFFFFF" if name != "Sleep" else "FF000000"),
                                    (t + "selected", "0"), (t + "iconFile", icon), (t + "string0", ""),
                                    (t + "string1", text), (t + "alpha", "0.7"), (t + "inverted", "0"),
                                    (t + "textSize", "1"), (t + "bitmap", t + ".png")]))
    for n in range(1, 7):
        e = "effects%d" % n
        children.append(element(e, lit(e, on, off, style, [(e + "blink", "0"), (e + "Name", BANK_PRESETS[n - 1]),
                                                           ("colorGroup", "effectsGroup")])))

    banks = [dict(preset_groups(next(r for r in PRESETS if r[0] == p))) for p in BANK_PRESETS]

    def presets_of(group):
        return [element(group + "preset%d" % (b + 1), [(k, text_of(v)) for k, v in banks[b][group]])
                for b in range(6)]

    for g in ("megaphoneEffect", "robotEffect", "hardtuneEffect"):
        extra = [("colorGroup", "effectsGroup")]
        if g == "hardtuneEffect":
            extra.append(("HARDTUNE_SOURCE", "ALL"))
        children.append(element(g, lit(g, on, off, style, extra), presets_of(g)))
    children.append(element("fxClear", lit("fxClear", on, off, style, [
                                                                         ("colorGroup", "effectsGroup")])))
    children.append(element("swear", lit("swear", on, off, style, [("colorGroup", "muteGroup")])))
    children.append(element("logoX", lit("logoX", on, off, style)))
    for letter in "ABC":
        b = "sampleBank" + letter
        children.append(element(b, lit(b, on, off, style, [(b + "colour2", enc), ("colorGroup", "samplesGroup")])))
    for pad in ("sampleTopLeft", "sampleTopRight", "sampleBottomLeft", "sampleBottomRight", "sampleClear"):
        attrs = lit(pad, on, off, style, [("colorGroup", "samplesGroup")])
        if pad != "sampleClear":
            attrs = [(k, "Empty" if k == pad + "state" else v) for k, v in attrs]
        stacks = [element("sampleStack" + letter, [("sampleStack%sstackSize" % letter, 0)]) for letter in "ABC"]
        children.append(element(pad, attrs, stacks))
    for g in ("reverbEncoder", "echoEncoder", "pitchEncoder", "genderEncoder"):
        attrs = [(g + "colour0", off), (g + "colour1", on), (g + "colour2", enc), (g + "selected", "0"),
                 ("active_set", "1"), ("colorGroup", "encoderGroup")]
        children.append(element(g, attrs, presets_of(g)))
    return element("ValueTreeRoot", [("version", "2"), ("loudness", "100"), ("device", "@PRODUCT_ID_FULL@")],
                   children)


def write_profiles():
    folder = os.path.join(ROOT, "profiles")
    os.makedirs(folder, exist_ok=True)
    for theme in PROFILE_THEMES:
        text = xml_document(profile_tree(theme))
        with open(os.path.join(folder, theme[0] + ".xml"), "wb") as f:
            f.write(text.encode("utf-8"))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        ROOT = sys.argv[1]
    write_styles()
    write_presets()
    write_mic_profiles()
    write_profiles()
