#!/usr/bin/python3
"""Writes small workbooks that spreadsheet applications read in ways a reader can miss.

    /usr/bin/python3 tests/data/make_reading_cases.py FOLDER

Each NAME.xlsx is put together here part by part (zipfile), so that it holds exactly the XML
the case is about: cell formats inside alternate content, a filled cell format 0, merged
areas, the 18 patterns, hidden sheets and the tab a workbook opens on. The reader's
LibreOffice test (tests/libreoffice_reading_test.cpp) draws each with tessarin-convert and
compares the cells with LibreOffice's own reading of the same workbook. FOLDER/cases.txt
lists them, one a line: NAME COLUMNS ROWS SHEET, the used range to draw and the sheet it is
on (the one a spreadsheet application opens the workbook on).
"""
import os
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
COMPATIBILITY = "http://schemas.openxmlformats.org/markup-compatibility/2006"
EXTENSIONS_2009 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"
CONTENT_TYPES = (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/styles.xml" '
    'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>{sheets}</Types>')
SHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
PATTERNS = ["solid", "darkGray", "mediumGray", "lightGray", "gray125", "gray0625", "darkHorizontal", "darkVertical",
            "darkDown", "darkUp", "darkGrid", "darkTrellis", "lightHorizontal", "lightVertical", "lightDown", "lightUp",
            "lightGrid", "lightTrellis"]


def solid(argb):
    return f'<fill><patternFill patternType="solid"><fgColor rgb="{argb}"/><bgColor indexed="64"/></patternFill></fill>'


def styles(fills, formats, extra_namespaces=""):
    """A styles part: the two fills every writer starts with, then `fills`; `formats` as given."""
    return (f'<styleSheet xmlns="{MAIN}"{extra_namespaces}><fonts count="1"><font><sz val="11"/>'
            '<name val="Calibri"/></font></fonts><fills><fill><patternFill patternType="none"/></fill>'
            '<fill><patternFill patternType="gray125"/></fill>' + "".join(fills) + "</fills>"
            '<borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs>'
            "<cellXfs>" + "".join(formats) + '</cellXfs><cellStyles count="1">'
            '<cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>')


def sheet(rows, after=""):
    return f'<worksheet xmlns="{MAIN}" xmlns:r="{RELATIONSHIPS}"><sheetData>{rows}</sheetData>{after}</worksheet>'


def write_workbook(path, style_part, sheets, active_tab=None):
    """`sheets`: (name, state, sheet part) in tab order."""
    listed, relationships, overrides = "", "", ""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
        for number, (name, state, part) in enumerate(sheets, start=1):
            visibility = f' state="{state}"' if state else ""
            listed += f'<sheet name="{name}" sheetId="{number}"{visibility} r:id="rId{number}"/>'
            relationships += (f'<Relationship Id="rId{number}" Type="{RELATIONSHIPS}/worksheet" '
                              f'Target="worksheets/sheet{number}.xml"/>')
            overrides += f'<Override PartName="/xl/worksheets/sheet{number}.xml" ContentType="{SHEET_TYPE}"/>'
            book.writestr(f"xl/worksheets/sheet{number}.xml", part)
        view = "" if active_tab is None else f'<bookViews><workbookView activeTab="{active_tab}"/></bookViews>'
        book.writestr("[Content_Types].xml", CONTENT_TYPES.format(sheets=overrides))
        book.writestr("_rels/.rels", f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" '
                                     f'Type="{RELATIONSHIPS}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        book.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{RELATIONSHIPS}">{view}'
                                         f"<sheets>{listed}</sheets></workbook>")
        book.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PACKAGE}">{relationships}'
                                                    f'<Relationship Id="rIdS" Type="{RELATIONSHIPS}/styles" '
                                                    'Target="styles.xml"/></Relationships>')
        book.writestr("xl/styles.xml", style_part)


def alternatives(choice, fallback):
    return (f'<mc:AlternateContent xmlns:mc="{COMPATIBILITY}"><mc:Choice Requires="x14">{choice}</mc:Choice>'
            f"<mc:Fallback>{fallback}</mc:Fallback></mc:AlternateContent>")


def cases():
    """(name, columns, rows, styles part, sheets, active tab, the sheet drawn)."""
    red, blue, green, yellow = solid("FFFF0000"), solid("FF0000FF"), solid("FF00FF00"), solid("FFFFFF00")
    # Format 1 is written as an extension with a plain fallback, neither with a fill; then
    # red (2) and blue (3). Read past, format 1 would be red and 2 blue.
    extended = alternatives('<xf fillId="0" applyFill="1"><extLst/></xf>', '<xf fillId="0"/>')
    alternate_styles = styles([red, blue], ['<xf fillId="0"/>', extended, '<xf fillId="2"/>', '<xf fillId="3"/>'],
                              f' xmlns:x14="{EXTENSIONS_2009}"')
    yield ("alternate-content-shifts-colours", 2, 1, alternate_styles,
           [("Sheet1", "", sheet('<row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="2"/></row>'))], None)
    yield ("alternate-content-past-the-table", 3, 1, alternate_styles,
           [("Sheet1", "", sheet('<row r="1"><c r="A1" s="1"/><c r="B1" s="2"/><c r="C1" s="3"/></row>'))], None)
    yield ("alternate-content-in-the-sheet", 2, 2, alternate_styles,
           [("Sheet1", "", sheet('<row r="1"><c r="A1" s="2"/></row>' +
                                 alternatives('<row r="2"><c r="A2" s="3"/></row>', '<row r="2"><c r="B2" s="3"/></row>')))],
           None)

    # Format 0 filled: cells without s, with s="", and without an element at all. As the
    # Normal style (cell style 0) is filled, which format 0 takes; and as fill 0 is solid.
    yield ("format-0-normal-style-filled", 2, 2,
           styles([yellow, blue], ['<xf fillId="2" xfId="0"/>', '<xf fillId="0" applyFill="1"/>', '<xf fillId="3"/>'])
           .replace('<cellStyleXfs count="1"><xf/></cellStyleXfs>', '<cellStyleXfs count="1"><xf fillId="2"/></cellStyleXfs>'),
           [("Sheet1", "", sheet('<row r="1"><c r="A1" s="2"/><c r="B1"><v>1</v></c></row>'
                                 '<row r="2"><c r="B2" s=""/><c r="C2" s="1"/></row>'))], None)
    solid_first = styles([blue], ['<xf fillId="0" xfId="0"/>', '<xf fillId="1"/>', '<xf fillId="2"/>']).replace(
        '<fill><patternFill patternType="none"/></fill>', solid("FFFFFF00")).replace(
        '<cellStyleXfs count="1"><xf/></cellStyleXfs>', '<cellStyleXfs count="1"><xf fillId="0"/></cellStyleXfs>')
    yield ("format-0-fill-0-solid", 2, 2, solid_first,
           [("Sheet1", "", sheet('<row r="1"><c r="A1" s="2"/><c r="B1"><v>1</v></c></row>'
                                 '<row r="2"><c r="B2" s=""/></row>'))], None)

    # Merged areas: A1 red across A1:B2 over B1's own blue; D1 without a fill across D1:E1 over
    # E1's green; C3 blue across C3:D4; F4 red. And one whose red first cell widens the range.
    merged = sheet('<row r="1"><c r="A1" s="1"/><c r="B1" s="2"/><c r="E1" s="3"/></row>'
                   '<row r="3"><c r="C3" s="2"/></row><row r="4"><c r="F4" s="1"/></row>',
                   '<mergeCells count="3"><mergeCell ref="A1:B2"/><mergeCell ref="D1:E1"/>'
                   '<mergeCell ref="C3:D4"/></mergeCells>')
    three = styles([red, blue, green], ['<xf fillId="0"/>', '<xf fillId="2"/>', '<xf fillId="3"/>', '<xf fillId="4"/>'])
    yield ("merged-areas", 6, 4, three, [("Sheet1", "", merged)], None)
    yield ("merged-area-widens-the-range", 3, 2, three,
           [("Sheet1", "", sheet('<row r="1"><c r="A1" s="1"/></row>', '<mergeCells count="1"><mergeCell ref="A1:C2"/>'
                                                                       "</mergeCells>"))], None)

    # The 18 patterns, red over the automatic background, A1 to R1; and over blue, A2 to R2.
    fills = [f'<fill><patternFill patternType="{name}"><fgColor rgb="FFFF0000"/></patternFill></fill>' for name in PATTERNS]
    fills += [f'<fill><patternFill patternType="{name}"><fgColor rgb="FFFF0000"/><bgColor rgb="FF0000FF"/></patternFill>'
              "</fill>" for name in PATTERNS]
    formats = ['<xf fillId="0"/>'] + [f'<xf fillId="{2 + i}"/>' for i in range(len(fills))]
    cells = "".join(f'<c r="{chr(65 + i)}1" s="{1 + i}"/>' for i in range(18))
    cells2 = "".join(f'<c r="{chr(65 + i)}2" s="{19 + i}"/>' for i in range(18))
    yield ("patterns", 18, 2, styles(fills, formats), [("Sheet1", "", sheet(f'<row r="1">{cells}</row><row r="2">{cells2}</row>'))],
           None)

    # Which sheet: a hidden first sheet without fills, the visible one the active tab, as Excel
    # saves it; a very hidden first sheet and no tab named; the active tab the third.
    coloured = [sheet(f'<row r="1"><c r="A1" s="{style}"/></row>') for style in (1, 2, 3)]
    unfilled = sheet('<row r="1"><c r="A1"><v>1</v></c></row>')
    yield ("first-sheet-hidden", 1, 1, three, [("Away", "hidden", unfilled), ("Shown", "", coloured[1])], 1, "Shown")
    yield ("first-sheet-very-hidden", 1, 1, three,
           [("Away", "veryHidden", coloured[0]), ("Shown", "", coloured[1]), ("Third", "", coloured[2])], None, "Shown")
    yield ("active-tab-third", 1, 1, three,
           [("First", "", coloured[0]), ("Second", "", coloured[1]), ("Third", "", coloured[2])], 2, "Third")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "cases.txt"), "w") as listing:
        for name, columns, rows, style_part, sheets, active_tab, *drawn in cases():
            write_workbook(os.path.join(folder, name + ".xlsx"), style_part, sheets, active_tab)
            listing.write(f"{name} {columns} {rows} {drawn[0] if drawn else 'Sheet1'}\n")


if __name__ == "__main__":
    main()
