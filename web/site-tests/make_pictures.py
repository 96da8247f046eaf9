#!/usr/bin/python3
"""The page tests' pictures and workbooks, made afresh in FOLDER:
photo.jpg (400 x 300) and wide.png (1600 x 1000), photo-like (gradients, shapes, noise);
beach.jpg and beach.png in two folders (the same name twice); large.jpg (2400 x 1800) for
long work; poster.png (6000 x 5000, 30 megapixels, flat colours); too-many-pixels.png (70000 x 2, beyond what fitting takes); notes.txt (no
picture); two-sheets.xlsx (a red first sheet, a blue second one, by openpyxl)."""
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter


def photo_like(width, height, seed):
    rng = random.Random(seed)
    picture = Image.linear_gradient("L").resize((width, height)).convert("RGB")
    red, green, blue = picture.split()
    picture = Image.merge("RGB", (red, green.transpose(Image.Transpose.FLIP_LEFT_RIGHT), blue.rotate(90)))
    draw = ImageDraw.Draw(picture)
    for _ in range(40):
        x, y = rng.randrange(width), rng.randrange(height)
        r = rng.randrange(max(4, width // 40), max(8, width // 6))
        colour = tuple(rng.randrange(256) for _ in range(3))
        draw.ellipse((x - r, y - r, x + r, y + r), fill=colour)
    picture = picture.filter(ImageFilter.GaussianBlur(2))
    noise = Image.effect_noise((width, height), 24).convert("RGB")
    return Image.blend(picture, noise, 0.12)


def main(folder):
    folder = Path(folder)
    (folder / "one").mkdir(parents=True, exist_ok=True)
    (folder / "two").mkdir(exist_ok=True)
    photo_like(400, 300, 1).save(folder / "photo.jpg", quality=90)
    photo_like(1600, 1000, 2).save(folder / "wide.png")
    photo_like(2400, 1800, 3).save(folder / "large.jpg", quality=92)
    photo_like(120, 90, 4).save(folder / "one" / "beach.jpg", quality=90)
    photo_like(90, 120, 5).save(folder / "two" / "beach.png")
    Image.new("L", (70000, 2), 128).save(folder / "too-many-pixels.png")
    poster = Image.new("RGB", (6000, 5000), (40, 90, 160))
    ImageDraw.Draw(poster).rectangle((1000, 1000, 5000, 6000), fill=(230, 180, 40))
    poster.save(folder / "poster.png", compress_level=1)
    (folder / "notes.txt").write_text("a shopping list, not a picture\n")

    from openpyxl import Workbook
    from openpyxl.styles import PatternFill
    workbook = Workbook()
    first = workbook.active
    first.title = "Red"
    second = workbook.create_sheet("Blue")
    for sheet, colour, size in ((first, "FFFF0000", 3), (second, "FF0000FF", 5)):
        for row in range(1, size + 1):
            for column in range(1, size + 2):
                sheet.cell(row, column).fill = PatternFill("solid", fgColor=colour)
    workbook.save(folder / "two-sheets.xlsx")


if __name__ == "__main__":
    main(sys.argv[1])
