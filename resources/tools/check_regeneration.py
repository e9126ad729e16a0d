#!/usr/bin/env python3
"""Regenerates the committed output of the generators into a temporary folder and compares it
with the checkout, byte for byte, in both directions: a file the generators write differently, or
a committed file in their folders that they no longer write, fails the check.

    python3 resources/tools/check_regeneration.py
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, ".."))
GENERATORS = ["make_drawings.py", "make_language_packs.py", "make_library_data.py"]


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def main():
    with tempfile.TemporaryDirectory() as scratch:
        for generator in GENERATORS:
            subprocess.run([sys.executable, "-B", os.path.join(HERE, generator), scratch], check=True,
                           stdout=subprocess.DEVNULL)
        written = files_under(scratch)
        folders = {os.path.dirname(path) for path in written}
        committed = set()
        for folder in folders:
            committed |= {os.path.join(folder, name) for name in os.listdir(os.path.join(RESOURCES, folder))
                          if os.path.isfile(os.path.join(RESOURCES, folder, name))}
        faults = ["%s: written by the generators, not committed" % p for p in sorted(written - committed)]
        faults += ["%s: committed, no longer written by the generators" % p for p in sorted(committed - written)]
        faults += ["%s: differs from what the generators write" % p for p in sorted(written & committed)
                   if not filecmp.cmp(os.path.join(scratch, p), os.path.join(RESOURCES, p), shallow=False)]
    for fault in faults:
        print(fault)
    print("%d generated files checked, %d faults" % (len(written), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
