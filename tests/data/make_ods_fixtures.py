#!/usr/bin/python3
"""Writes OpenDocument spreadsheets with Python's odfpy, and what each must give as a picture.

    /usr/bin/python3 tests/data/make_ods_fixtures.py FOLDER

The reader's tests run this at test time (tests/ods_reading_test.cpp), so the spreadsheets
always come from the odfpy that Debian ships; LibreOffice's own rendering of them is
compared with the same expectations by tests/libreoffice_ods_test.cpp. Next to each NAME.ods
goes NAME.expected, one fact a line:

    size COLUMNS ROWS            the used range
    row HEX HEX ...              per row, each cell's colour; ------ for none
    widths PIXELS ...            each column as LibreOffice shows it at 100 %
    heights PIXELS ...           each row likewise

Each spreadsheet shows one thing a writer may do: styles that inherit their background,
repeated rows and columns, columns' and rows' default cell styles, merged areas, sizes in
any unit with hidden rows and columns, and a hidden first table.
"""
import os
import sys

from odf.opendocument import OpenDocumentSpreadsheet
from odf.style import (Style, TableCellProperties, TableColumnProperties, TableProperties,
                       TableRowProperties)
from odf.table import CoveredTableCell, Table, TableCell, TableColumn, TableRow

UNPAINTED = "------"
# LibreOffice's own sizes for columns and rows without a style: 2.258 cm and 0.178 in.
DEFAULT_WIDTH = 85
DEFAULT_HEIGHT = 17

RED, GREEN, BLUE = "#e03020", "#20a040", "#2050d0"
YELLOW, GREY, ACCENT = "#f0d000", "#808080", "#3366cc"


class Spreadsheet:
    """An odfpy document with cell styles by name: automatic unless `common`."""

    def __init__(self):
        self.document = OpenDocumentSpreadsheet()
        self.names = set()

    def cell_style(self, name, background=None, parent=None, common=False):
        style = Style(name=name, family="table-cell", **({"parentstylename": parent} if parent else {}))
        if background:
            style.addElement(TableCellProperties(backgroundcolor=background))
        (self.document.styles if common else self.document.automaticstyles).addElement(style)
        return name

    def column_style(self, name, width):
        style = Style(name=name, family="table-column")
        style.addElement(TableColumnProperties(columnwidth=width))
        self.document.automaticstyles.addElement(style)
        return name

    def row_style(self, name, height):
        style = Style(name=name, family="table-row")
        style.addElement(TableRowProperties(rowheight=height, useoptimalrowheight="false"))
        self.document.automaticstyles.addElement(style)
        return name

    def table(self, name, style=None):
        table = Table(name=name, **({"stylename": style} if style else {}))
        self.document.spreadsheet.addElement(table)
        return table

    def save(self, folder, name, grid, widths=None, heights=None):
        self.document.save(os.path.join(folder, name + ".ods"))
        widths = widths or [DEFAULT_WIDTH] * len(grid[0])
        heights = heights or [DEFAULT_HEIGHT] * len(grid)
        with open(os.path.join(folder, name + ".expected"), "w") as out:
            out.write(f"size {len(grid[0])} {len(grid)}\n")
            for row in grid:
                out.write("row " + " ".join(cell.lstrip("#").upper() if cell != UNPAINTED else cell
                                            for cell in row) + "\n")
            out.write("widths " + " ".join(map(str, widths)) + "\n")
            out.write("heights " + " ".join(map(str, heights)) + "\n")


def row(*cells, repeat=1, style=None, default=None):
    """A row of (style, repeat) cells; a cell of None style has none of its own."""
    attributes = {}
    if repeat > 1:
        attributes["numberrowsrepeated"] = repeat
    if style:
        attributes["stylename"] = style
    if default:
        attributes["defaultcellstylename"] = default
    element = TableRow(**attributes)
    for cell in cells:
        element.addElement(cell)
    return element


def cell(style=None, repeat=1, **extra):
    attributes = dict(extra)
    if style:
        attributes["stylename"] = style
    if repeat > 1:
        attributes["numbercolumnsrepeated"] = repeat
    return TableCell(**attributes)


def parents(folder):
    """Automatic styles on common ones, a chain of common styles, a transparent child."""
    book = Spreadsheet()
    accent = book.cell_style("Accent", ACCENT, common=True)
    accent_child = book.cell_style("AccentChild", parent=accent, common=True)
    red = book.cell_style("red", RED)
    inherits = book.cell_style("inherits", parent=accent)
    grandchild = book.cell_style("grandchild", parent=accent_child)
    own = book.cell_style("own", GREEN, parent=accent)
    clear = book.cell_style("clear", "transparent", parent=accent)
    table = book.table("Styles")
    table.addElement(TableColumn(numbercolumnsrepeated=6))
    table.addElement(row(cell(red), cell(inherits), cell(accent), cell(grandchild), cell(own), cell(clear)))
    table.addElement(row(cell(clear), cell(), cell(red, repeat=2), cell(), cell(accent_child)))
    book.save(folder, "odfpy-parents", [
        [RED, ACCENT, ACCENT, ACCENT, GREEN, UNPAINTED],
        [UNPAINTED, UNPAINTED, RED, RED, UNPAINTED, ACCENT],
    ])


def repeats(folder):
    """Runs of cells and of rows, empty rows between, and empty rows to the sheet's end."""
    book = Spreadsheet()
    red, blue = book.cell_style("red", RED), book.cell_style("blue", BLUE)
    table = book.table("Repeats")
    table.addElement(TableColumn(numbercolumnsrepeated=16384))
    table.addElement(row(cell(red, repeat=3), cell(), cell(blue, repeat=2), repeat=2))
    table.addElement(row(cell(repeat=16384), repeat=2))
    table.addElement(row(cell(), cell(blue), cell(repeat=3), cell(red)))
    table.addElement(row(cell(repeat=16384), repeat=1048576 - 5))
    first = [RED, RED, RED, UNPAINTED, BLUE, BLUE]
    book.save(folder, "odfpy-repeats", [
        first, first, [UNPAINTED] * 6, [UNPAINTED] * 6,
        [UNPAINTED, BLUE, UNPAINTED, UNPAINTED, UNPAINTED, RED],
    ])


def column_defaults(folder):
    """Columns' default cell styles, and cells whose own style hides them."""
    book = Spreadsheet()
    grey, red, clear = book.cell_style("grey", GREY), book.cell_style("red", RED), book.cell_style("clear", "transparent")
    table = book.table("Columns")
    table.addElement(TableColumn())
    table.addElement(TableColumn(defaultcellstylename=grey, numbercolumnsrepeated=2))
    table.addElement(TableColumn())
    table.addElement(row(cell(), cell(), cell(), cell()))
    table.addElement(row(cell(), cell(red), cell(clear), cell()))
    table.addElement(row(cell(), cell(clear), cell(), cell(red)))
    book.save(folder, "odfpy-column-defaults", [
        [UNPAINTED, GREY, GREY, UNPAINTED],
        [UNPAINTED, RED, UNPAINTED, UNPAINTED],
        [UNPAINTED, UNPAINTED, GREY, RED],
    ])


def row_default(folder):
    """A row's default cell style: the cells of that row without a style of their own take it,
    as the format says and gnumeric reads it. (LibreOffice 7.4 spreads it over other rows.)"""
    book = Spreadsheet()
    yellow, red, clear = book.cell_style("yellow", YELLOW), book.cell_style("red", RED), book.cell_style("clear", "transparent")
    table = book.table("Rows")
    table.addElement(TableColumn(numbercolumnsrepeated=4))
    table.addElement(row(cell(), cell(), cell(), cell()))
    table.addElement(row(cell(), cell(red), cell(), cell(clear), default=yellow))
    table.addElement(row(cell(), cell(clear), cell(), cell(red)))
    book.save(folder, "odfpy-row-default", [
        [UNPAINTED, UNPAINTED, UNPAINTED, UNPAINTED],
        [YELLOW, RED, YELLOW, UNPAINTED],
        [UNPAINTED, UNPAINTED, UNPAINTED, RED],
    ])


def merged(folder):
    """Merged areas: covered cells, whatever their own style, show the first cell's."""
    book = Spreadsheet()
    blue, red, green = book.cell_style("blue", BLUE), book.cell_style("red", RED), book.cell_style("green", GREEN)
    table = book.table("Merged")
    table.addElement(TableColumn(numbercolumnsrepeated=5))
    table.addElement(row(cell(red), cell(blue, numbercolumnsspanned=2, numberrowsspanned=3),
                         CoveredTableCell(stylename=red), cell(), cell(green)))
    table.addElement(row(cell(), CoveredTableCell(numbercolumnsrepeated=2), cell(numbercolumnsspanned=2),
                         CoveredTableCell(stylename=green)))
    table.addElement(row(cell(green), CoveredTableCell(stylename=green, numbercolumnsrepeated=2), cell(red)))
    book.save(folder, "odfpy-merged", [
        [RED, BLUE, BLUE, UNPAINTED, GREEN],
        [UNPAINTED, BLUE, BLUE, UNPAINTED, UNPAINTED],
        [GREEN, BLUE, BLUE, RED, UNPAINTED],
    ])


def sizes(folder):
    """Column widths and row heights in every unit, and a hidden row and column."""
    book = Spreadsheet()
    red, blue = book.cell_style("red", RED), book.cell_style("blue", BLUE)
    inches = book.column_style("inches", "0.25in")     # 24 pixels
    centimetres = book.column_style("cm", "1.27cm")    # 48 pixels
    points = book.column_style("points", "7.5pt")      # 10 pixels
    millimetres = book.column_style("mm", "3.175mm")   # 12 pixels
    tall, short = book.row_style("tall", "0.5in"), book.row_style("short", "3pt")  # 48 and 4 pixels
    table = book.table("Sizes")
    table.addElement(TableColumn(stylename=inches))
    table.addElement(TableColumn(stylename=centimetres, visibility="collapse"))
    table.addElement(TableColumn(stylename=points))
    table.addElement(TableColumn(stylename=millimetres))
    table.addElement(TableColumn())
    table.addElement(row(cell(red, repeat=5), style=tall))
    table.addElement(hidden_row(cell(blue, repeat=5), short))
    table.addElement(row(cell(red), cell(blue), cell(red), cell(blue), cell(red)))
    book.save(folder, "odfpy-sizes", [[RED] * 5, [BLUE] * 5, [RED, BLUE, RED, BLUE, RED]],
              widths=[24, 0, 10, 12, DEFAULT_WIDTH], heights=[48, 0, DEFAULT_HEIGHT])


def hidden_row(element, style):
    """A row of `style` that is hidden (collapsed)."""
    hidden = TableRow(stylename=style, visibility="collapse")
    hidden.addElement(element)
    return hidden


def hidden_first_table(folder):
    """The first table hidden: the second, which the application shows, is drawn."""
    book = Spreadsheet()
    hidden = Style(name="hiddentable", family="table")
    hidden.addElement(TableProperties(display="false"))
    book.document.automaticstyles.addElement(hidden)
    red, green = book.cell_style("red", RED), book.cell_style("green", GREEN)
    first = book.table("Hidden", style="hiddentable")
    first.addElement(TableColumn(numbercolumnsrepeated=3))
    first.addElement(row(cell(red, repeat=3), repeat=3))
    second = book.table("Shown")
    second.addElement(TableColumn(numbercolumnsrepeated=2))
    second.addElement(row(cell(green), cell(red)))
    book.save(folder, "odfpy-hidden-first-table", [[GREEN, RED]])


def main():
    folder = sys.argv[1]
    for make in (parents, repeats, column_defaults, row_default, merged, sizes, hidden_first_table):
        make(folder)


if __name__ == "__main__":
    main()
