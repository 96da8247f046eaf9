#!/usr/bin/python3
"""Prints the background colour of each cell as LibreOffice Calc shows it, from a workbook
LibreOffice saved as flat OpenDocument (soffice --convert-to fods).

    libreoffice_cells.py FODS COLUMNS ROWS [SHEET]

One line per row from the first, COLUMNS cells each: RRGGBB, or ------ where the cell shows
no background. A cell's style is its own, else its row's or its column's default, else
"Default", each inheriting from its parent style; a cell covered by a merged area shows the
area's first cell, as Calc draws it. SHEET names the table (default: the first).
"""
import sys
import xml.etree.ElementTree as ElementTree

OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
STYLE = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
FO = "{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}"
UNPAINTED = "------"


def cell_styles(document):
    """Each table-cell style's own background (None when it sets none) and parent."""
    styles = {}
    for holder in (OFFICE + "styles", OFFICE + "automatic-styles"):
        for style in document.iter(holder):
            for element in style.findall(STYLE + "style"):
                if element.get(STYLE + "family") != "table-cell":
                    continue
                properties = element.find(STYLE + "table-cell-properties")
                background = properties.get(FO + "background-color") if properties is not None else None
                styles[element.get(STYLE + "name")] = (background, element.get(STYLE + "parent-style-name"))
    return styles


def background(styles, name):
    seen = set()
    while name is not None and name in styles and name not in seen:
        seen.add(name)
        colour, parent = styles[name]
        if colour is not None:
            return UNPAINTED if colour == "transparent" else colour.lstrip("#").upper()
        name = parent
    return UNPAINTED


def repeated(element, attribute):
    return int(element.get(TABLE + attribute, "1"))


def main():
    path, columns, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    wanted = sys.argv[4] if len(sys.argv) > 4 else None
    document = ElementTree.parse(path).getroot()
    styles = cell_styles(document)
    table = next(t for t in document.iter(TABLE + "table") if wanted is None or t.get(TABLE + "name") == wanted)

    column_styles = []
    for column in table.iter(TABLE + "table-column"):
        count = min(repeated(column, "number-columns-repeated"), columns)
        column_styles += [column.get(TABLE + "default-cell-style-name")] * count
    column_styles += [None] * columns

    grid = [[UNPAINTED] * columns for _ in range(rows)]
    areas = []  # (top, left, bottom, right) of merged areas, from 0
    row_number = 0
    for row in table.iter(TABLE + "table-row"):
        row_default = row.get(TABLE + "default-cell-style-name")
        for _ in range(min(repeated(row, "number-rows-repeated"), rows)):
            if row_number >= rows:
                break
            column_number = 0
            for cell in row:
                if cell.tag not in (TABLE + "table-cell", TABLE + "covered-table-cell"):
                    continue
                for _ in range(min(repeated(cell, "number-columns-repeated"), columns)):
                    if column_number >= columns:
                        break
                    name = cell.get(TABLE + "style-name") or row_default or column_styles[column_number] or "Default"
                    grid[row_number][column_number] = background(styles, name)
                    spanned = (repeated(cell, "number-rows-spanned"), repeated(cell, "number-columns-spanned"))
                    if cell.tag == TABLE + "table-cell" and spanned != (1, 1):
                        areas.append((row_number, column_number, row_number + spanned[0] - 1, column_number + spanned[1] - 1))
                    column_number += 1
            row_number += 1
    for top, left, bottom, right in areas:
        for row_number in range(top, min(bottom, rows - 1) + 1):
            for column_number in range(left, min(right, columns - 1) + 1):
                grid[row_number][column_number] = grid[top][left]
    for line in grid:
        print(" ".join(line))


if __name__ == "__main__":
    main()
