#!/usr/bin/python3
"""Compares what the page made with what the native program made.

  same_parts.py workbooks A.xlsx B.xlsx   the same parts, each part's bytes uncompressed
  same_parts.py pictures A.png B.png      the same size and pixels

docProps/core.xml holds the time the workbook was made, which differs between any two
runs: its dcterms:created and dcterms:modified values are compared for their form only.
Prints what differs and exits 1 when anything does."""
import re
import sys
import zipfile

from PIL import Image

TIMESTAMP = re.compile(rb"(<dcterms:(created|modified)[^>]*>)\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ(</dcterms:\2>)")


def parts(path):
    with zipfile.ZipFile(path) as archive:
        found = {name: archive.read(name) for name in archive.namelist()}
    if "docProps/core.xml" in found:
        core, stamps = TIMESTAMP.subn(rb"\1(time)\3", found["docProps/core.xml"])
        if stamps != 2:
            raise SystemExit(f"{path}: docProps/core.xml has {stamps} of its 2 timestamps")
        found["docProps/core.xml"] = core
    return found


def same_workbooks(first, second):
    a, b = parts(first), parts(second)
    differences = [f"only in {first}: {name}" for name in sorted(a.keys() - b.keys())]
    differences += [f"only in {second}: {name}" for name in sorted(b.keys() - a.keys())]
    differences += [f"{name} differs ({len(a[name])} and {len(b[name])} bytes)"
                    for name in sorted(a.keys() & b.keys()) if a[name] != b[name]]
    return differences


def same_pictures(first, second):
    a, b = Image.open(first), Image.open(second)
    if (a.mode, a.size) != (b.mode, b.size):
        return [f"{a.mode} {a.size} against {b.mode} {b.size}"]
    return [] if a.tobytes() == b.tobytes() else ["the pixels differ"]


def main(kind, first, second):
    differences = (same_workbooks if kind == "workbooks" else same_pictures)(first, second)
    for line in differences:
        print(line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
