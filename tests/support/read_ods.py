#!/usr/bin/python3
"""Reads an OpenDocument spreadsheet independently of Tessarin's code and prints what its first
table shows, one fact a line, the same facts whichever reader is asked:

    read_ods.py odfpy PATH        what Python's odfpy reads
    read_ods.py libreoffice PATH  what LibreOffice Calc reads: the file saved again by Calc
                                  as a flat OpenDocument file, read with ElementTree
    read_ods.py gnumeric PATH     what gnumeric reads: the file saved again by ssconvert in
                                  gnumeric's own XML format, read with ElementTree
    read_ods.py elements PATH     what the package's own XML says, read with ElementTree
    read_ods.py package PATH      the zip entries in order: name, method, extra field size

The facts, for the used range (A1 to the last cell with a background colour):
    used COLUMNS ROWS
    cell A1 #rrggbb         every cell with a background colour
    column N PIXELS         width of every column of the used range (at 96 dpi), "hidden" if so
    row N PIXELS            height of every row of the used range, likewise
"""
import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile

OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
STYLE = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
FO = "{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}"
GNUMERIC = "{http://www.gnumeric.org/v10.dtd}"

POINTS_PER_UNIT = {"pt": 1.0, "in": 72.0, "cm": 72 / 2.54, "mm": 72 / 25.4, "pc": 12.0, "px": 0.75}


def column_name(number):
    name = ""
    while number > 0:
        number, remainder = divmod(number - 1, 26)
        name = chr(ord("A") + remainder) + name
    return name


def pixels(length):
    """A length such as "0.75pt" or "0.0104in" in whole pixels at 96 dpi."""
    for unit, points in POINTS_PER_UNIT.items():
        if length.endswith(unit):
            return round(float(length[: -len(unit)]) * points * 96 / 72)
    raise ValueError("no length: " + length)


class Sheet:
    """What a reader found: cell colours by (row, column), sizes by row and column (from 1)."""

    def __init__(self):
        self.colours = {}
        self.column_pixels = {}
        self.row_pixels = {}

    def print_facts(self):
        rows = max((row for row, _ in self.colours), default=0)
        columns = max((column for _, column in self.colours), default=0)
        print("used", columns, rows)
        for (row, column), colour in sorted(self.colours.items()):
            print("cell", column_name(column) + str(row), colour)
        for column in range(1, columns + 1):
            print("column", column, self.column_pixels.get(column, "default"))
        for row in range(1, rows + 1):
            print("row", row, self.row_pixels.get(row, "default"))


def rows_to_expand(row, count, cells):
    """How many of `count` repeated rows from `row` are kept: all when they hold colours, else
    only the first rows (empty rows repeated to the sheet's end are only sized)."""
    return count if cells else max(0, min(count, 100000 - row))


# ----------------------------------------------------------------------------- ElementTree

def element_styles(roots):
    """Cell styles' colours, line styles' sizes and the hidden tables' styles from the styles of
    `roots`, parents resolved."""
    parents, backgrounds, sizes, hidden_tables = {}, {}, {}, set()
    for root in roots:
        for style in root.iter(STYLE + "style"):
            name = style.get(STYLE + "name")
            parents[name] = style.get(STYLE + "parent-style-name")
            for properties in style:
                if properties.tag == STYLE + "table-cell-properties" and properties.get(FO + "background-color"):
                    backgrounds[name] = properties.get(FO + "background-color")
                if properties.tag == STYLE + "table-properties" and properties.get(TABLE + "display") == "false":
                    hidden_tables.add(name)
                for attribute in (STYLE + "column-width", STYLE + "row-height"):
                    if properties.get(attribute):
                        sizes[name] = pixels(properties.get(attribute))

    def background(name, depth=0):
        if name is None or depth > 32:
            return None
        if name in backgrounds:
            colour = backgrounds[name]
            return None if colour == "transparent" else colour.lower()
        return background(parents.get(name), depth + 1)

    return background, sizes, hidden_tables


def read_elements(content_root, style_roots):
    """The first table shown, as the format describes it: a cell without a style of its own
    takes its row's default cell style, else its column's (LibreOffice gives these only to the
    cells a table writes); a merged area shows its first cell's background over its covered
    cells."""
    background, sizes, hidden_tables = element_styles([content_root] + style_roots)
    table = next(t for t in content_root.iter(TABLE + "table") if t.get(TABLE + "style-name") not in hidden_tables)
    sheet = Sheet()
    column_defaults = {}
    column = 1
    for element in table.iter(TABLE + "table-column"):
        count = int(element.get(TABLE + "number-columns-repeated", "1"))
        hidden = element.get(TABLE + "visibility", "visible") != "visible"
        size = "hidden" if hidden else sizes.get(element.get(TABLE + "style-name"), "default")
        for offset in range(min(count, 16384 - column + 1)):
            sheet.column_pixels[column + offset] = size
            column_defaults[column + offset] = element.get(TABLE + "default-cell-style-name")
        column += count
    merges = []     # (first row, last row, first column, last column, colour)
    row = 1
    for element in table.iter(TABLE + "table-row"):
        count = int(element.get(TABLE + "number-rows-repeated", "1"))
        hidden = element.get(TABLE + "visibility", "visible") != "visible"
        size = "hidden" if hidden else sizes.get(element.get(TABLE + "style-name"), "default")
        row_default = element.get(TABLE + "default-cell-style-name")
        own = []
        column = 1
        for cell in element:
            if cell.tag not in (TABLE + "table-cell", TABLE + "covered-table-cell"):
                continue
            repeat = int(cell.get(TABLE + "number-columns-repeated", "1"))
            for at in range(column, min(column + repeat, 16385)):
                covering = [m for m in merges if m[0] <= row <= m[1] and m[2] <= at <= m[3]]
                if cell.tag == TABLE + "covered-table-cell" and covering:
                    if covering[0][4]:
                        own.append((at, covering[0][4]))
                    continue
                style = cell.get(TABLE + "style-name")
                shown = background(style or row_default or column_defaults.get(at))
                if shown:
                    own.append((at, shown))
                columns_spanned = int(cell.get(TABLE + "number-columns-spanned", "1"))
                rows_spanned = int(cell.get(TABLE + "number-rows-spanned", "1"))
                if cell.tag == TABLE + "table-cell" and (columns_spanned > 1 or rows_spanned > 1):
                    merges.append((row, row + rows_spanned - 1, at, at + columns_spanned - 1, shown))
                if repeat > 1000 and not style and not shown:
                    break  # the rest of a long run of empty cells adds nothing
            column += repeat
        for offset in range(rows_to_expand(row, count, own)):
            sheet.row_pixels[row + offset] = size
            for at, colour in own:
                sheet.colours[(row + offset, at)] = colour
        row += count
    return sheet


def read_package(path):
    with zipfile.ZipFile(path) as package:
        content = ElementTree.fromstring(package.read("content.xml"))
        names = package.namelist()
        styles = [ElementTree.fromstring(package.read("styles.xml"))] if "styles.xml" in names else []
    return read_elements(content, styles)


def read_with_libreoffice(path):
    work = tempfile.mkdtemp()
    try:
        shutil.copy(path, os.path.join(work, "book.ods"))
        subprocess.run(["soffice", "--headless", "--norestore", "-env:UserInstallation=file://" + work + "/profile",
                        "--convert-to", "fods", "--outdir", work, os.path.join(work, "book.ods")],
                       check=True, capture_output=True, timeout=300)
        root = ElementTree.parse(os.path.join(work, "book.fods")).getroot()
        return read_elements(root, [])
    finally:
        shutil.rmtree(work)


# ----------------------------------------------------------------------------- odfpy

def read_with_odfpy(path):
    from odf.opendocument import load
    from odf.style import Style, TableCellProperties, TableColumnProperties, TableRowProperties
    from odf.table import Table, TableColumn, TableRow, TableCell, CoveredTableCell

    document = load(path)
    parents, backgrounds, sizes = {}, {}, {}
    for styles in (document.styles, document.automaticstyles):
        for style in styles.getElementsByType(Style):
            name = style.getAttribute("name")
            parents[name] = style.getAttribute("parentstylename")
            for properties in style.getElementsByType(TableCellProperties):
                if properties.getAttribute("backgroundcolor"):
                    backgrounds[name] = properties.getAttribute("backgroundcolor")
            for properties in style.getElementsByType(TableColumnProperties):
                if properties.getAttribute("columnwidth"):
                    sizes[name] = pixels(properties.getAttribute("columnwidth"))
            for properties in style.getElementsByType(TableRowProperties):
                if properties.getAttribute("rowheight"):
                    sizes[name] = pixels(properties.getAttribute("rowheight"))

    def background(name, depth=0):
        if not name or depth > 32:
            return None
        if name in backgrounds:
            colour = backgrounds[name]
            return None if colour == "transparent" else colour.lower()
        return background(parents.get(name), depth + 1)

    def visible(element):
        return (element.getAttribute("visibility") or "visible") == "visible"

    table = document.spreadsheet.getElementsByType(Table)[0]
    sheet = Sheet()
    column = 1
    for element in table.getElementsByType(TableColumn):
        count = int(element.getAttribute("numbercolumnsrepeated") or 1)
        size = sizes.get(element.getAttribute("stylename"), "default") if visible(element) else "hidden"
        for offset in range(min(count, 16384)):
            sheet.column_pixels[column + offset] = size
        column += count
    row = 1
    for element in table.getElementsByType(TableRow):
        count = int(element.getAttribute("numberrowsrepeated") or 1)
        size = sizes.get(element.getAttribute("stylename"), "default") if visible(element) else "hidden"
        cells = []
        column = 1
        for cell in element.childNodes:
            if cell.qname[1] not in ("table-cell", "covered-table-cell"):
                continue
            repeat = int(cell.getAttribute("numbercolumnsrepeated") or 1)
            colour = background(cell.getAttribute("stylename"))
            if colour:
                cells.append((column, repeat, colour))
            column += repeat
        for offset in range(rows_to_expand(row, count, cells)):
            sheet.row_pixels[row + offset] = size
            for first, repeat, colour in cells:
                for extra in range(repeat):
                    sheet.colours[(row + offset, first + extra)] = colour
        row += count
    return sheet


# ----------------------------------------------------------------------------- gnumeric

def gnumeric_colour(text):
    """gnumeric's "RRRR:GGGG:BBBB" (16 bits a channel, hexadecimal) as "#rrggbb"."""
    return "#" + "".join("%02x" % (int(channel, 16) >> 8) for channel in text.split(":"))


def read_with_gnumeric(path):
    work = tempfile.mkdtemp()
    try:
        target = os.path.join(work, "book.gnumeric")
        subprocess.run(["ssconvert", "--export-type=Gnumeric_XmlIO:sax", path, target],
                       check=True, capture_output=True, timeout=300)
        root = ElementTree.fromstring(gzip.open(target).read())
    finally:
        shutil.rmtree(work)
    sheet_element = next(root.iter(GNUMERIC + "Sheet"))
    sheet = Sheet()
    for region in sheet_element.iter(GNUMERIC + "StyleRegion"):
        style = region.find(GNUMERIC + "Style")
        if style.get("Shade", "0") != "1":
            continue
        colour = gnumeric_colour(style.get("Back"))
        first_row, last_row = int(region.get("startRow")) + 1, int(region.get("endRow")) + 1
        first_column, last_column = int(region.get("startCol")) + 1, int(region.get("endCol")) + 1
        if (last_row - first_row + 1) * (last_column - first_column + 1) > 20000000:
            raise ValueError("a style region too large for a drawing: " + str(region.attrib))
        for row in range(first_row, last_row + 1):
            for column in range(first_column, last_column + 1):
                sheet.colours[(row, column)] = colour

    def sizes(kind, info):
        lines = sheet_element.find(GNUMERIC + kind)
        default = lines.get("DefaultSizePts")
        found = {}
        for element in lines.iter(GNUMERIC + info):
            first = int(element.get("No")) + 1
            for offset in range(int(element.get("Count", "1"))):
                hidden = element.get("Hidden", "0") == "1"
                found[first + offset] = "hidden" if hidden else pixels(element.get("Unit") + "pt")
        return found, pixels(default + "pt")

    columns, default_width = sizes("Cols", "ColInfo")
    rows, default_height = sizes("Rows", "RowInfo")
    used_rows = max((row for row, _ in sheet.colours), default=0)
    used_columns = max((column for _, column in sheet.colours), default=0)
    for column in range(1, used_columns + 1):
        sheet.column_pixels[column] = columns.get(column, default_width)
    for row in range(1, used_rows + 1):
        sheet.row_pixels[row] = rows.get(row, default_height)
    return sheet


def print_package(path):
    with open(path, "rb") as stream:
        header = stream.read(30)
    name_length, extra_length = struct.unpack("<HH", header[26:30])
    print("first-entry-extra", extra_length)
    with zipfile.ZipFile(path) as package:
        for info in package.infolist():
            print("entry", info.filename, "stored" if info.compress_type == zipfile.ZIP_STORED else "deflated",
                  info.file_size)
        print("mimetype", package.read("mimetype").decode("ascii"))
        for name in package.namelist():
            if name.endswith(".xml"):
                ElementTree.fromstring(package.read(name))  # well-formed
                print("well-formed", name)


def main():
    mode, path = sys.argv[1], sys.argv[2]
    if mode == "package":
        print_package(path)
        return
    readers = {"odfpy": read_with_odfpy, "libreoffice": read_with_libreoffice, "gnumeric": read_with_gnumeric,
               "elements": read_package}
    readers[mode](path).print_facts()


if __name__ == "__main__":
    main()
