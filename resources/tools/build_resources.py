#!/usr/bin/env python3
"""Makes the embedded files that are not kept in the checkout, one step at a time, each step a
build command of resources/CMakeLists.txt (CMake and the build tool decide what is stale):

    build_resources.py list --profiles SRC
        the pictures (path under the output folder, width, height), profiles and Mini pictures,
        one per line with fields separated by "|", for CMake to make a command of each;
    build_resources.py svgs --out DIR --profiles SRC [--only PICTURE...]
        writes the SVG source of every picture (art.py, and the profiles' scribble-strip pictures)
        beside where its PNG goes; a file whose text did not change is left alone, and the stamp
        (--stamp) is touched only when one did, so that an unchanged artwork renders nothing
        (tools/render_picture.sh renders one picture);
    build_resources.py pack-profile --out DIR --profile SRC/<name>.xml --product-id N
        packs the profile with its four scribble-strip pictures into DIR/packed/<name>.ravix
        (a ZIP archive with stored entries: profile.xml, scribble1.png ... scribble4.png);
    build_resources.py pack-mini --out DIR
        packs the Mini's pictures into DIR/packed/mini_assets.zip.
"""
import argparse
import os
import re
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402

# Entries get a fixed time so that the archives come out byte for byte the same on every build.
ZIP_TIME = (2020, 1, 1, 0, 0, 0)

ICON_GLYPHS = {"mic.png": "mic", "person.png": "person", "music.png": "music", "headphone.png": "headphone",
               "level.png": "level", "lightbulb2.png": "lightbulb2", "mic3.png": "mic3", "scale.png": "scale"}


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def write_zip(path, entries):
    """entries: list of (name, bytes); stored without compression, written completely first."""
    tmp = path + ".part"
    with zipfile.ZipFile(tmp, "w", compression=zipfile.ZIP_STORED) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, ZIP_TIME)
            info.compress_type = zipfile.ZIP_STORED
            info.external_attr = 0o644 << 16
            z.writestr(info, data)
    with open(tmp, "rb") as f:
        data = f.read()
    os.remove(tmp)
    write_if_changed(path, data)


def scribble_pictures(xml, profile):
    """The four scribble-strip pictures that the profile's scribble trees describe: (path under
    the output folder, svg text, width, height)."""
    pictures = []
    for n in range(1, 5):
        icon = re.search(r'scribble%diconFile="([^"]*)"' % n, xml)
        text = re.search(r'scribble%dstring1="([^"]*)"' % n, xml)
        glyph = ICON_GLYPHS.get(icon.group(1)) if icon else None
        svg = art.scribble_svg(glyph, text.group(1) if text else "")
        pictures.append(("scribbles/%s/scribble%d.png" % (profile, n), svg, 256, 128))
    return pictures


def read_profiles(folder):
    """{profile name: profile.xml text} of the built-in profiles."""
    texts = {}
    for f in sorted(os.listdir(folder)):
        if f.endswith(".xml"):
            with open(os.path.join(folder, f), encoding="utf-8") as fh:
                texts[f[:-4]] = fh.read()
    return texts


def all_pictures(profiles_folder):
    pictures = [("pictures/" + name, svg, w, h) for name, (svg, w, h) in sorted(art.artwork().items())]
    for name, xml in read_profiles(profiles_folder).items():
        pictures += scribble_pictures(xml, name)
    return pictures


def mini_pictures():
    return ["pictures/" + n for n in sorted(art.artwork()) if "mini" in n.lower()]


def list_outputs(args):
    lines = ["picture|%s|%d|%d" % (path, w, h) for path, _, w, h in all_pictures(args.profiles)]
    lines += ["profile|%s" % name for name in read_profiles(args.profiles)]
    lines += ["mini|%s" % path for path in mini_pictures()]
    sys.stdout.write("\n".join(lines) + "\n")


def write_svgs(args):
    only = set(args.only or [])
    changed = False
    for path, svg, _, _ in all_pictures(args.profiles):
        if only and path not in only:
            continue
        target = os.path.join(args.out, path + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        changed = write_if_changed(target, svg.encode("utf-8")) or changed
    if args.stamp and (changed or not os.path.exists(args.stamp)):
        with open(args.stamp, "w") as f:
            f.write("")


def pack_profile(args):
    name = os.path.basename(args.profile)[:-4]
    with open(args.profile, encoding="utf-8") as fh:
        xml = fh.read().replace("@PRODUCT_ID_FULL@", str(int(args.product_id)))
    entries = [("profile.xml", xml.encode("utf-8"))]
    for n in range(1, 5):
        with open(os.path.join(args.out, "scribbles", name, "scribble%d.png" % n), "rb") as fh:
            entries.append(("scribble%d.png" % n, fh.read()))
    os.makedirs(os.path.join(args.out, "packed"), exist_ok=True)
    write_zip(os.path.join(args.out, "packed", name + ".ravix"), entries)


def pack_mini(args):
    entries = []
    for path in mini_pictures():
        with open(os.path.join(args.out, path), "rb") as fh:
            entries.append((os.path.basename(path), fh.read()))
    os.makedirs(os.path.join(args.out, "packed"), exist_ok=True)
    write_zip(os.path.join(args.out, "packed", "mini_assets.zip"), entries)


def main():
    parser = argparse.ArgumentParser()
    steps = parser.add_subparsers(dest="step", required=True)
    listing = steps.add_parser("list")
    listing.add_argument("--profiles", required=True)
    svgs = steps.add_parser("svgs")
    svgs.add_argument("--out", required=True)
    svgs.add_argument("--profiles", required=True)
    svgs.add_argument("--only", nargs="*")
    svgs.add_argument("--stamp", help="touched when an SVG was written")
    profile = steps.add_parser("pack-profile")
    profile.add_argument("--out", required=True)
    profile.add_argument("--profile", required=True)
    profile.add_argument("--product-id", required=True)
    mini = steps.add_parser("pack-mini")
    mini.add_argument("--out", required=True)
    args = parser.parse_args()
    {"list": list_outputs, "svgs": write_svgs, "pack-profile": pack_profile, "pack-mini": pack_mini}[args.step](args)


if __name__ == "__main__":
    main()
