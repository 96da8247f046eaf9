#!/usr/bin/python3
"""The Node command against the native tessarin-convert: the same workbooks, messages, exit
codes and pictures drawn back.

Usage: parity.py NATIVE_TESSARIN_CONVERT PACKAGE_DIR

For every picture under tests/data and for photos made here, each set of options is run as
one batch (PICTURE... --output-dir DIR) by both commands. A picture is identical when both
wrote workbooks (.xlsx, or .ods with --format ods) whose parts, uncompressed, are byte for
byte the same (the times in docProps/core.xml or meta.xml, which say when each was saved,
masked), or both refused it with the same line. The workbooks of some sets are then drawn back (--to-picture) by both, and the
pictures compared pixel by pixel, with the exit codes and lines. A few single commands
(errors, --help, --verbose) are compared whole: exit code, standard output and error.
Prints the table and 'N passed, M failed'; exits 1 on any difference.
"""

import io
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time
import zipfile

from PIL import Image, ImageFilter

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.path.join(ROOT, "tests", "data")
PICTURE_SUFFIXES = (".bmp", ".jpg", ".jpeg", ".png", ".gif", ".pcx", ".ico", ".cur")
TIME = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")

OPTION_SETS = [
    ("none", []),
    ("--fit", ["--fit"]),
    ("--fit=240x180", ["--fit=240x180"]),
    ("--colours 16", ["--colours", "16"]),
    ("--colours 16 --dither", ["--colours", "16", "--dither"]),
    ("--cell-size 3", ["--cell-size", "3"]),
    ("--cell-pixels 4", ["--cell-pixels", "4"]),
    ("all together", ["--fit=320x240", "--colours", "64", "--dither", "--cell-pixels", "2"]),
    ("--format ods", ["--format", "ods"]),
]
# The sets whose workbooks are drawn back, with the options of the way back.
DRAWN_BACK = {"none": [], "--cell-pixels 4": ["--cell-pixels-as-shown"], "--format ods": []}
SPREADSHEET_SUFFIXES = (".xlsx", ".ods")


def fixture_pictures():
    pictures = []
    for folder, _, names in os.walk(DATA):
        for name in names:
            if name.lower().endswith(PICTURE_SUFFIXES):
                pictures.append(os.path.join(folder, name))
    return sorted(pictures)


def make_photos(folder):
    """Photo-like pictures: smooth light and shade with grain, as a camera gives them."""
    made = []
    rng = random.Random(20240601)

    def photo(width, height, grain):
        noise = Image.frombytes("RGB", (width, height), rng.randbytes(width * height * 3))
        noise = noise.filter(ImageFilter.GaussianBlur(grain))
        light = Image.merge("RGB", [Image.linear_gradient("L").resize((width, height)),
                                    Image.radial_gradient("L").resize((width, height)),
                                    Image.linear_gradient("L").rotate(90).resize((width, height))])
        return Image.blend(light, noise, 0.35)

    for name, size, grain, save in [
        ("photo-800x600.jpg", (800, 600), 1.2, dict(quality=90)),
        ("photo-2400x1800.jpg", (2400, 1800), 1.5, dict(quality=88)),
        ("photo-many-colours-800x600.png", (800, 600), 0, {}),
        ("photo-320x240-transparent.png", (320, 240), 1.0, {}),
    ]:
        picture = photo(*size, grain) if grain else Image.frombytes("RGB", size, rng.randbytes(size[0] * size[1] * 3))
        if "transparent" in name:
            picture = picture.convert("RGBA")
            picture.putalpha(Image.radial_gradient("L").resize(size))
        path = os.path.join(folder, name)
        picture.save(path, **save)
        made.append(path)
    return made


def run(command, cwd=None):
    done = subprocess.run(command, cwd=cwd, capture_output=True, timeout=600)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def parts(path):
    with zipfile.ZipFile(path) as package:
        found = {name: package.read(name) for name in package.namelist()}
    for stamped in ("docProps/core.xml", "meta.xml"):
        if stamped in found:
            found[stamped] = TIME.sub(b"TIME", found[stamped])
    return found


def pixels(path):
    with Image.open(path) as picture:
        return picture.mode, picture.size, picture.tobytes()


def lines_about(text, picture):
    return sorted(line for line in text.splitlines() if picture in line)


class Parity:
    def __init__(self, native, package, scratch):
        self.native = native
        self.node = ["node", os.path.join(package, "tessarin-convert.mjs")]
        self.package = package
        self.scratch = scratch
        self.differences = []
        self.checked = 0

    def same(self, what, native, web):
        self.checked += 1
        if native != web:
            self.differences.append(what)
        return native == web

    def batch(self, label, options, pictures):
        """{picture: identical} for one set of options, both commands given every picture."""
        folders = {}
        outcomes = {}
        for side, command in (("native", [self.native]), ("web", self.node)):
            folder = os.path.join(self.scratch, side, re.sub(r"\W+", "_", label))
            os.makedirs(folder)
            folders[side] = folder
            code, out, err = run(command + options + pictures + ["--output-dir", folder])
            outcomes[side] = (code, out.replace(folder, "OUT"), err.replace(folder, "OUT"))
        self.same(f"{label}: exit code", outcomes["native"][0], outcomes["web"][0])
        identical = {}
        for picture in pictures:
            said = {side: (lines_about(outcomes[side][1], picture), lines_about(outcomes[side][2], picture))
                    for side in folders}
            same = self.same(f"{label}: {picture}: lines", said["native"], said["web"])
            written = [re.match(r"OUT/(\S+\.(?:xlsx|ods)): ", line).group(1) for line in said["native"][0]]
            for name in written:
                native, web = (os.path.join(folders[side], name) for side in ("native", "web"))
                same &= os.path.exists(web) and self.same(f"{label}: {name}: parts", parts(native), parts(web))
            identical[picture] = (same, written)
        return identical, folders

    def drawn_back(self, label, options, draws):
        """Workbooks drawn back by both commands: exit codes, lines and pixels. `draws` holds
        (native workbook, web workbook, native picture, web picture); the native picture's
        folder and the web picture's are one name in the lines."""
        runs = [["--to-picture"] + options + [web_workbook, web_picture]
                for _, web_workbook, _, web_picture in draws]
        runs_file = os.path.join(self.scratch, "runs.json")
        with open(runs_file, "w") as file:
            json.dump(runs, file)
        done = subprocess.run(["node", os.path.join(ROOT, "web", "tests", "command_runner.mjs"), self.package,
                               runs_file], capture_output=True, check=True, timeout=600)
        identical = 0
        for (native_workbook, web_workbook, native_picture, web_picture), web in zip(draws, json.loads(done.stdout)):
            code, out, err = run([self.native, "--to-picture"] + options + [native_workbook, native_picture])
            name = os.path.basename(native_picture)

            def said(code, out, err, workbook, picture):
                return code, out.replace(workbook, "WORKBOOK").replace(picture, "PICTURE"), \
                    err.replace(workbook, "WORKBOOK").replace(picture, "PICTURE")

            same = self.same(f"{label} drawn back: {name}: exit code and lines",
                             said(code, out, err, native_workbook, native_picture),
                             said(web["code"], web["stdout"], web["stderr"], web_workbook, web_picture))
            if code == 0:
                same &= self.same(f"{label} drawn back: {name}: pixels", pixels(native_picture), pixels(web_picture))
            identical += same
        return identical

    def single(self, label, arguments, compare=()):
        """One command whole, each run in a folder of its own: exit code, standard output and
        error (the folder named alike), and the files named in `compare`."""
        said = {}
        for side, command in (("native", [self.native]), ("web", self.node)):
            cwd = os.path.join(self.scratch, "single", side)
            os.makedirs(cwd, exist_ok=True)
            code, out, err = run(command + arguments, cwd=cwd)
            said[side] = (code, out.replace(cwd, "CWD"), err.replace(cwd, "CWD"))
        same = self.same(f"single: {label}", said["native"], said["web"])
        for name in compare:
            native, web = (os.path.join(self.scratch, "single", side, name) for side in ("native", "web"))
            read = parts if name.endswith(SPREADSHEET_SUFFIXES) else pixels
            same &= self.same(f"single: {label}: {name}", read(native), read(web))
        return same


def main():
    native, package = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="tessarin-parity-") as scratch:
        photos_folder = os.path.join(scratch, "photos")
        os.makedirs(photos_folder)
        photos = make_photos(photos_folder)
        fixtures = fixture_pictures()
        pictures = fixtures + photos
        parity = Parity(native, package, scratch)

        table = {}
        drawn = {}
        for label, options in OPTION_SETS:
            started = time.monotonic()
            identical, folders = parity.batch(label, options, pictures)
            print(f"parity: {label}: {time.monotonic() - started:.1f} s", file=sys.stderr)
            table[label] = identical
            if label in DRAWN_BACK:
                draws = [(os.path.join(folders["native"], name), os.path.join(folders["web"], name),
                          os.path.join(folders["native"], os.path.splitext(name)[0] + ".png"),
                          os.path.join(folders["web"], os.path.splitext(name)[0] + ".png"))
                         for _, written in identical.values() for name in written]
                started = time.monotonic()
                drawn[label] = (parity.drawn_back(label, DRAWN_BACK[label], draws), len(draws))
                print(f"parity: {label} drawn back: {time.monotonic() - started:.1f} s", file=sys.stderr)

        # Workbooks of other writers and hostile ones, drawn back by both.
        fixtures_back = os.path.join(scratch, "workbooks")
        os.makedirs(fixtures_back)
        draws = []
        for folder in ("workbooks", "hostile-workbooks", "ods", "hostile-ods"):
            for name in sorted(os.listdir(os.path.join(DATA, folder))):
                if name.endswith(SPREADSHEET_SUFFIXES):
                    workbook = os.path.join(DATA, folder, name)
                    stem = os.path.splitext(name)[0]
                    draws.append((workbook, workbook, os.path.join(fixtures_back, f"native-{folder}-{stem}.png"),
                                  os.path.join(fixtures_back, f"web-{folder}-{stem}.png")))
        drawn["workbooks under tests/data"] = (parity.drawn_back("workbooks under tests/data", [], draws), len(draws))

        singles = [
            ("--help", ["--help"]),
            ("--verbose, a photo", ["--verbose", "--colours", "32", photos[0], "photo.xlsx"], ["photo.xlsx"]),
            ("an .ods, a photo", ["--colours", "32", photos[0], "photo.ods"], ["photo.ods"]),
            ("too large without --fit", [photos[1], "large.xlsx"]),
            ("missing picture", ["missing.png", "missing.xlsx"]),
            ("a folder as the picture", [photos_folder, "folder.xlsx"]),
            ("wrong --colours", ["--colours", "1", photos[0], "x.xlsx"]),
            ("a box apart from --fit", ["--fit", "640x480", photos[0], "x.xlsx"]),
            ("the workbook is the picture", [photos[0], photos[0]]),
            ("no folder to write in", [photos[0], "no/such/folder/x.xlsx"]),
            ("way back: a transparent BMP", ["--to-picture", "--transparent", "photo.xlsx", "photo.bmp"]),
            ("way back: a BMP", ["--to-picture", "photo.xlsx", "photo-back.bmp"], ["photo-back.bmp"]),
            ("way back: transparent", ["--to-picture", "--transparent", "photo.xlsx", "photo-back.png"],
             ["photo-back.png"]),
            ("way back: a zip bomb", ["--to-picture", os.path.join(DATA, "hostile-workbooks", "zip-bomb-stated-size-lies.xlsx"),
                                      "bomb.png"]),
            ("way back: an .ods", ["--to-picture", "photo.ods", "ods-back.png"], ["ods-back.png"]),
            ("way back: no workbook", ["--to-picture", photos[0], "not.png"]),
        ]
        single_results = [(single[0], parity.single(*single)) for single in singles]

    print_table(table, drawn, single_results, photos)
    for difference in parity.differences:
        print("DIFFERENT:", difference)
    failed = len(parity.differences)
    print(f"{parity.checked - failed} passed, {failed} failed")
    return 1 if failed else 0


def print_table(table, drawn, single_results, photos):
    labels = [label for label, _ in OPTION_SETS]
    groups = {}
    for picture in table["none"]:
        group = os.path.basename(picture) if picture in photos else os.path.relpath(os.path.dirname(picture), DATA)
        groups.setdefault(group, []).append(picture)
    print("Pictures x options: identical / pictures (a picture refused by both with the same line counts)")
    print("| pictures | " + " | ".join(labels) + " |")
    print("|---" * (len(labels) + 1) + "|")
    for group, members in groups.items():
        cells = [f"{sum(table[label][p][0] for p in members)}/{len(members)}" for label in labels]
        print(f"| {group} ({len(members)}) | " + " | ".join(cells) + " |")
    totals = [f"{sum(same for same, _ in table[label].values())}/{len(table[label])}" for label in labels]
    written = [str(sum(len(w) for _, w in table[label].values())) for label in labels]
    print("| all | " + " | ".join(totals) + " |")
    print("| workbooks written | " + " | ".join(written) + " |")
    print()
    for label, (identical, count) in drawn.items():
        options = " ".join(DRAWN_BACK.get(label, [])) or "no options"
        print(f"Drawn back ({label}; {options}): {identical}/{count} identical")
    print()
    for label, same in single_results:
        print(f"Single command, {label}: {'identical' if same else 'DIFFERENT'}")


if __name__ == "__main__":
    sys.exit(main())
