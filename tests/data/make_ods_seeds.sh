#!/usr/bin/env bash
# Writes tests/data/ods/: small OpenDocument spreadsheets as different programs write them,
# the seeds of the spreadsheet reader's fuzz target (scripts/fuzz). Run from the project
# root after building tessarin-convert; needs LibreOffice (soffice), gnumeric (ssconvert) and
# Python's odfpy.
set -euo pipefail
out=tests/data/ods
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 - "$work/picture.bmp" <<'PYTHON'
import sys
from PIL import Image
picture = Image.new("RGB", (4, 3))
for y in range(3):
    for x in range(4):
        picture.putpixel((x, y), (40 + 60 * x, 200 - 70 * y, 120 if (x + y) % 2 else 30))
picture.putpixel((3, 2), (255, 255, 255))
picture.save(sys.argv[1])
PYTHON

build/tessarin-convert --cell-size 3 "$work/picture.bmp" "$out/tessarin-4x3-cell-size-3.ods" >/dev/null
build/tessarin-convert --cell-pixels 8 "$work/picture.bmp" "$work/square.ods" >/dev/null
ssconvert "$work/square.ods" "$out/gnumeric-4x3.ods" 2>/dev/null
soffice --headless --norestore "-env:UserInstallation=file://$work/profile" --convert-to ods \
  --outdir "$work/calc" "$work/square.ods" >/dev/null 2>&1
cp "$work/calc/square.ods" "$out/libreoffice-4x3.ods"
/usr/bin/python3 tests/data/make_ods_fixtures.py "$work"
for name in parents merged column-defaults sizes; do cp "$work/odfpy-$name.ods" "$out/"; done
ls -l "$out"
