#!/usr/bin/env python3
"""Fails when a file includes a header from a higher floor of the project.

Floors, lowest first (a folder includes only its own floor and those below it):
  standins < device/transport < core < device/control < ui < pages, sampler, library,
  lighting, system, streamdeck < app
The installer files stand apart: they include only installer/ and the installer's utility
stand-in (standins/wcautil), and nothing else includes them. testing/ serves the test
programs only: every test folder may include it. Test folders of the application may also include
standins/.
Usage: check-layering.py [project root]
"""
import os
import re
import subprocess
import sys

FLOORS = [
    ("standins/", 1),
    ("device/transport/", 2),
    ("core/", 3),
    ("device/control/", 4),
    ("ui/", 5),
    ("pages/", 6), ("sampler/", 6), ("library/", 6), ("lighting/", 6), ("system/", 6), ("streamdeck/", 6),
    ("app/", 7),
    ("testing/", 8),
]
# The driver stand-in implements the interface the transport declares and registers itself with
# the transport's registry code, as the driver's installer would.
ALLOWED = [("standins/tusbaudio/", "device/transport/")]
INSTALLER_MAY_INCLUDE = ("installer/", "standins/wcautil/")
SOURCE = re.compile(r"\.(h|hpp|cpp|c)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def floor_of(path):
    for prefix, rank in FLOORS:
        if path.startswith(prefix):
            return rank
    return None


def is_test(path):
    return "/tests/" in path or "/testing/" in path or path.startswith("testing/")


def problem(source, target):
    if any(source.startswith(a) and target.startswith(b) for a, b in ALLOWED):
        return None
    if is_test(source) and target.startswith("testing/"):
        return None
    if source.startswith("installer/"):
        if not target.startswith(INSTALLER_MAY_INCLUDE):
            return "the installer files include only installer/ and standins/wcautil/"
        return None
    if target.startswith("installer/"):
        return "nothing outside installer/ includes it"
    if is_test(source) and target.startswith(("testing/", "standins/")):
        return None
    if target.startswith("testing/"):
        return "testing/ serves test programs only"
    source_floor, target_floor = floor_of(source), floor_of(target)
    if source_floor is None or target_floor is None:
        return None
    if target_floor > source_floor:
        return "a higher floor"
    return None


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files = subprocess.run(["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"], capture_output=True, text=True, check=True).stdout.split()
    known = set(files)
    failures = []
    for path in files:
        if not SOURCE.search(path):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(1)
                same_folder = os.path.normpath(os.path.join(os.path.dirname(path), name))
                target = same_folder if same_folder in known else name
                if target not in known:
                    continue
                why = problem(path, target)
                if why:
                    failures.append(f"{path}:{number}: includes {target} ({why})")
    for failure in failures:
        print(failure)
    print(f"layering: {len(failures)} back-include(s)" if failures else "layering: every include points down")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
