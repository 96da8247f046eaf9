#!/usr/bin/python3
"""Writes tests/data/hostile-ods/: crafted OpenDocument spreadsheets that try to break the reader.

Run as /usr/bin/python3 tests/data/make_hostile_ods.py from the project root. The test that
sends each file through tessarin-convert --to-picture and through the reader itself
(tests/hostile_workbook_test.cpp) compares what happens with the outcome written next to it
in hostile-ods/outcomes.txt, one line a file, as for the hostile workbooks:

    NAME FAULT WORDS...     refused: FAULT is the kind of refusal, WORDS part of its reason
    NAME picture W H        a picture of W x H pixels

Most of them are repeat counts: a few bytes that stand for millions of rows, columns or
cells, which must be refused (or drawn) without the memory they stand for.
"""
import os

from make_hostile_workbooks import Entry, zip_bytes

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile-ods")
MEDIA_TYPE = "application/vnd.oasis.opendocument.spreadsheet"
NAMESPACES = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
              'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
              'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
              'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
              'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"')
# A painted cell style, an unpainted one, a tall row and a hidden table.
STYLES = ('<style:style style:name="red" style:family="table-cell">'
          '<style:table-cell-properties fo:background-color="#cc2200"/></style:style>'
          '<style:style style:name="clear" style:family="table-cell">'
          '<style:table-cell-properties fo:background-color="transparent"/></style:style>'
          '<style:style style:name="tall" style:family="table-row">'
          '<style:table-row-properties style:row-height="0.25in"/></style:style>'
          '<style:style style:name="hidden" style:family="table">'
          '<style:table-properties table:display="false"/></style:style>')
RED = '<table:table-cell table:style-name="red"/>'
outcomes = []


def content(rows, styles=STYLES, tables=None, before=""):
    """content.xml with `styles` and one table of `rows` (or the whole `tables`)."""
    tables = tables if tables is not None else f'<table:table table:name="Drawing">{rows}</table:table>'
    return (f'<?xml version="1.0" encoding="UTF-8"?>{before}<office:document-content {NAMESPACES}>'
            f'<office:automatic-styles>{styles}</office:automatic-styles>'
            f'<office:body><office:spreadsheet>{tables}</office:spreadsheet></office:body>'
            '</office:document-content>')


def row(cells, repeat=1, extra=""):
    repeated = f' table:number-rows-repeated="{repeat}"' if repeat != 1 else ""
    return f"<table:table-row{repeated}{extra}>{cells}</table:table-row>"


def cell(style=None, repeat=1, extra=""):
    named = f' table:style-name="{style}"' if style else ""
    repeated = f' table:number-columns-repeated="{repeat}"' if repeat != 1 else ""
    return f"<table:table-cell{named}{repeated}{extra}/>"


def write(name, entries, outcome):
    with open(os.path.join(ROOT, name), "wb") as out:
        out.write(zip_bytes(entries))
    outcomes.append(f"{name} {outcome}")


def spreadsheet(content_xml, media_type=MEDIA_TYPE, styles_xml=None, **content_changes):
    entries = [Entry("mimetype", media_type, stored=True), Entry("content.xml", content_xml, **content_changes)]
    if styles_xml is not None:
        entries.append(Entry("styles.xml", styles_xml))
    return entries


def repeats():
    # A painted row a million times over: as many rows as a sheet has, and far more pixels
    # than a picture takes.
    write("row-a-million-times.ods", spreadsheet(content(row(RED, 1048576))), "too-large 1 x 1048576 cells")
    # Four billion rows: past the sheet's last row.
    write("row-past-the-sheet.ods", spreadsheet(content(row(RED, 4294967296))), "cell-outside-sheet past XFD1048576")
    # A painted cell over every column, then one more.
    write("cell-past-xfd.ods", spreadsheet(content(row(cell("red", 16385)))), "cell-outside-sheet past XFD1048576")
    # Every cell of the sheet painted, in one row element of one cell element.
    write("whole-sheet-painted.ods", spreadsheet(content(row(cell("red", 16384), 1048576))),
          "too-large 16384 x 1048576 cells")
    # The sheet's empty rows as LibreOffice writes them, then a painted cell in its last row.
    rows = row(cell(repeat=16384), 1048575) + row(RED)
    write("painted-cell-in-the-last-row.ods", spreadsheet(content(rows)), "too-large 1 x 1048576 cells")
    # As many painted cells as a picture takes, in 4096 rows of 4096: drawn.
    write("sixteen-million-cells.ods", spreadsheet(content(row(cell("red", 4096), 4096))), "picture 4096 4096")
    # One more row than that: past the cells drawn, refused before any row is kept.
    write("sixteen-million-cells-and-a-row.ods", spreadsheet(content(row(cell("red", 4096), 4097))),
          "too-large more than the 16777216 cells")
    # The sheet's rows as LibreOffice writes them below a drawing, each with a height of its
    # own: one pixel drawn, the million rows' formats never kept.
    rows = row(RED, extra=' table:style-name="tall"') + row(cell(repeat=16384), 1048575, ' table:style-name="tall"')
    write("rows-of-their-own-height-to-the-end.ods", spreadsheet(content(rows)), "picture 1 1")
    # A million rows, each its own element with a painted cell: refused at the picture's side.
    write("million-row-elements.ods", spreadsheet(content(row(RED) * 1000000)), "too-large 1 x 16385 cells")
    # Repeat counts that are no counts.
    write("repeat-count-zero.ods", spreadsheet(content(row(RED, 0))), "malformed-xml no whole number from 1")
    write("repeat-count-of-25-digits.ods", spreadsheet(content(row(cell("red", "9" * 25)))),
          "malformed-xml no whole number from 1")


def defaults_and_merges():
    # Columns whose default cell style paints, under the sheet's empty rows: every written cell
    # is painted.
    columns = '<table:table-column table:default-cell-style-name="red" table:number-columns-repeated="16384"/>'
    write("painted-columns-to-the-end.ods", spreadsheet(content(columns + row(cell(repeat=16384), 1048576))),
          "too-large 16384 x 1048576 cells")
    # A merged area of the whole sheet from a painted first cell.
    merged = cell("red", extra=' table:number-columns-spanned="16384" table:number-rows-spanned="1048576"')
    write("merged-area-of-the-whole-sheet.ods", spreadsheet(content(row(merged))), "too-large 16384 x 1048576 cells")
    # Covered cells repeated past the sheet, of an area of 2 x 2: the area drawn, the rest
    # covered by nothing and painting nothing.
    merged = cell("red", extra=' table:number-columns-spanned="2" table:number-rows-spanned="2"')
    covered = '<table:covered-table-cell table:number-columns-repeated="4294967296"/>'
    write("covered-cells-past-the-sheet.ods", spreadsheet(content(row(merged + covered, 2))), "picture 2 2")
    # 16,383 merged areas down the whole sheet, one a column, their covered cells below in a
    # million rows.
    areas = cell("clear", extra=' table:number-columns-spanned="1" table:number-rows-spanned="1048576"') * 16383
    covered = '<table:covered-table-cell table:number-columns-repeated="16384"/>'
    write("merged-areas-everywhere.ods", spreadsheet(content(row(RED + areas) + row(covered, 1048575))), "picture 1 1")


def styles():
    # Two million style elements (of one name): more than any spreadsheet writes.
    many = '<style:style style:name="a" style:family="table-cell"/>' * 2000000
    write("two-million-styles.ods", spreadsheet(content(row(RED), styles=STYLES + many)), "xml-bomb more than 1048576 styles")
    # Style names of 800 KB each, 48 of them: more name bytes than are kept.
    long_names = "".join(f'<style:style style:name="{chr(97 + i % 26) * 800000}{i}" style:family="table-cell"/>'
                         for i in range(48))
    write("style-names-of-38-MB.ods", spreadsheet(content(row(RED), styles=STYLES + long_names)),
          "xml-bomb more than 1048576 styles or names")
    # A loop of parents: the cell shows what the loop's styles give, nothing.
    loop = ('<style:style style:name="one" style:family="table-cell" style:parent-style-name="two"/>'
            '<style:style style:name="two" style:family="table-cell" style:parent-style-name="one"/>')
    write("parent-styles-in-a-loop.ods", spreadsheet(content(row(cell("one") + RED), styles=STYLES + loop)),
          "picture 2 1")
    # A chain of 100,000 common styles, the last painted: no recursion as deep.
    chain = "".join(f'<style:style style:name="s{i}" style:family="table-cell" style:parent-style-name="s{i + 1}"/>'
                    for i in range(100000))
    chain += ('<style:style style:name="s100000" style:family="table-cell">'
              '<style:table-cell-properties fo:background-color="#0044cc"/></style:style>')
    common = f'<office:document-styles {NAMESPACES}><office:styles>{chain}</office:styles></office:document-styles>'
    write("parent-chain-100000-deep.ods", spreadsheet(content(row(cell("s0")), styles=""), styles_xml=common),
          "picture 1 1")


def not_spreadsheets():
    write("text-document.ods", spreadsheet(content(row(RED)), media_type="application/vnd.oasis.opendocument.text"),
          "no-worksheet OpenDocument text document, not a spreadsheet")
    write("no-table.ods", spreadsheet(content("", tables="")), "no-worksheet holds no table")
    hidden = f'<table:table table:name="Secret" table:style-name="hidden">{row(RED)}</table:table>'
    # Every table hidden: the first is drawn, as for a workbook.
    write("every-table-hidden.ods", spreadsheet(content("", tables=hidden)), "picture 1 1")
    write("nothing-painted.ods", spreadsheet(content(row(cell("clear", 100), 100))), "nothing-to-draw nothing to draw")


def bombs():
    laughs = ('<!DOCTYPE d [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">'
              '<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">]>')
    write("xml-bomb-billion-laughs.ods", spreadsheet(content(row(RED), before=laughs)), "xml-bomb document type (DTD)")
    nested = "<text:p>" * 300 + "</text:p>" * 300
    write("text-nested-300-deep.ods", spreadsheet(content(row(f'<table:table-cell table:style-name="red">{nested}'
                                                              '</table:table-cell>'))),
          "xml-bomb more than 256 deep")
    write("zip-bomb-stated-size-lies.ods",
          spreadsheet(content(row(RED) + row(cell(repeat=16384), 1000) + " " * 5000000), stated_size=1000),
          "zip-bomb inflates past the 1000 bytes")


def main():
    os.makedirs(ROOT, exist_ok=True)
    for old in os.listdir(ROOT):
        os.remove(os.path.join(ROOT, old))
    repeats()
    defaults_and_merges()
    styles()
    not_spreadsheets()
    bombs()
    with open(os.path.join(ROOT, "outcomes.txt"), "w") as out:
        out.write("\n".join(outcomes) + "\n")


if __name__ == "__main__":
    main()
