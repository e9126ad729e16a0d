#!/usr/bin/env python3
"""Makes the embedded files that are not kept in the checkout.

    build_resources.py --out DIR --profiles SRC --product-id N [--rsvg rsvg-convert]

- renders every PNG of the artwork (art.py) from its SVG with rsvg-convert;
- packs each built-in profile SRC/<name>.xml with its four scribble-strip pictures into
  DIR/<name>.ravix (a ZIP archive with stored entries: profile.xml, scribble1.png ... scribble4.png);
- packs the Mini's pictures into DIR/mini_assets.zip.
Work is skipped for outputs whose source did not change, so a second run is quick. Prints the
produced files, one per line, for the build to embed.
"""
import argparse
import concurrent.futures
import hashlib
import os
import re
import subprocess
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


def render_all(jobs, rsvg):
    """jobs: list of (svg text, width, height, png path). Renders those whose SVG changed."""
    todo = []
    for svg, w, h, png in jobs:
        src = png + ".svg"
        stamp = hashlib.sha1(("%d %d " % (w, h) + svg).encode()).hexdigest()
        changed = write_if_changed(src, svg.encode("utf-8"))
        if changed or not os.path.exists(png) or not os.path.exists(png + ".ok") or \
                open(png + ".ok").read() != stamp:
            todo.append((src, w, h, png, stamp))

    def run(job):
        src, w, h, png, stamp = job
        tmp = png + ".part"
        subprocess.run([rsvg, "-w", str(w), "-h", str(h), "-f", "png", "-o", tmp, src], check=True)
        os.replace(tmp, png)
        with open(png + ".ok", "w") as f:
            f.write(stamp)

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for _ in pool.map(run, todo):
            pass
    return len(todo)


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


def scribble_jobs(xml, folder):
    """The four scribble-strip pictures that the profile's scribble trees describe."""
    jobs = []
    for n in range(1, 5):
        icon = re.search(r'scribble%diconFile="([^"]*)"' % n, xml)
        text = re.search(r'scribble%dstring1="([^"]*)"' % n, xml)
        glyph = ICON_GLYPHS.get(icon.group(1)) if icon else None
        svg = art.scribble_svg(glyph, text.group(1) if text else "")
        jobs.append((svg, 256, 128, os.path.join(folder, "scribble%d.png" % n)))
    return jobs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--profiles", required=True)
    parser.add_argument("--product-id", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    pictures = os.path.join(out, "pictures")
    scribbles = os.path.join(out, "scribbles")
    packed = os.path.join(out, "packed")
    for d in (pictures, scribbles, packed):
        os.makedirs(d, exist_ok=True)

    jobs = [(svg, w, h, os.path.join(pictures, name)) for name, (svg, w, h) in sorted(art.artwork().items())]
    profiles = sorted(f for f in os.listdir(args.profiles) if f.endswith(".xml"))
    profile_texts = {}
    for f in profiles:
        with open(os.path.join(args.profiles, f), encoding="utf-8") as fh:
            profile_texts[f] = fh.read()
        folder = os.path.join(scribbles, f[:-4])
        os.makedirs(folder, exist_ok=True)
        jobs += scribble_jobs(profile_texts[f], folder)
    render_all(jobs, args.rsvg)

    produced = [os.path.join(pictures, name) for name in sorted(art.artwork())]
    for f in profiles:
        xml = profile_texts[f].replace("@PRODUCT_ID_FULL@", str(int(args.product_id)))
        entries = [("profile.xml", xml.encode("utf-8"))]
        for n in range(1, 5):
            with open(os.path.join(scribbles, f[:-4], "scribble%d.png" % n), "rb") as fh:
                entries.append(("scribble%d.png" % n, fh.read()))
        target = os.path.join(packed, f[:-4] + ".ravix")
        write_zip(target, entries)
        produced.append(target)

    mini = sorted(n for n in art.artwork() if "mini" in n.lower())
    entries = []
    for name in mini:
        with open(os.path.join(pictures, name), "rb") as fh:
            entries.append((name, fh.read()))
    target = os.path.join(packed, "mini_assets.zip")
    write_zip(target, entries)
    produced.append(target)

    sys.stdout.write("\n".join(produced) + "\n")


if __name__ == "__main__":
    main()
