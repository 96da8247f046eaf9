#!/usr/bin/python3
"""Writes the crafted workbooks that bench/to_picture_memory.sh draws.

    make_reader_workbooks.py column-fill ROWS PATH
        A sheet whose columns A to AMJ (1,024) have a filled style, painted at AMJ1 so that
        the used range is 1,024 cells wide, and ROWS rows below it, each holding one cell
        without a fill at A: small to zip, and none of those rows is ever drawn.
    make_reader_workbooks.py many-entries COUNT PATH
        A small workbook followed by COUNT - 6 empty zip entries: a zip directory of COUNT
        entries to read.
"""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
STYLES = (f'<styleSheet xmlns="{MAIN}"><fills><fill><patternFill patternType="none"/></fill>'
          '<fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid">'
          '<fgColor rgb="FF2E86C1"/></patternFill></fill></fills><cellXfs><xf fillId="0"/><xf fillId="2"/>'
          '</cellXfs></styleSheet>')


def package_parts():
    return {
        "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
        "_rels/.rels": f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" '
                       f'Type="{RELATIONSHIPS}/officeDocument" Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": f'<workbook xmlns="{MAIN}" xmlns:r="{RELATIONSHIPS}"><sheets>'
                           '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>',
        "xl/_rels/workbook.xml.rels": f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" '
                                      f'Type="{RELATIONSHIPS}/worksheet" Target="worksheets/sheet1.xml"/>'
                                      f'<Relationship Id="rId2" Type="{RELATIONSHIPS}/styles" '
                                      'Target="styles.xml"/></Relationships>',
        "xl/styles.xml": STYLES,
    }


def column_fill_sheet(rows):
    yield (f'<worksheet xmlns="{MAIN}"><cols><col min="1" max="1024" style="1"/></cols><sheetData>'
           '<row r="1"><c r="AMJ1" s="1"/></row>')
    for row in range(2, rows + 2):
        yield f'<row r="{row}"><c r="A{row}"/></row>'
    yield "</sheetData></worksheet>"


def column_fill(rows, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as book:
        for name, text in package_parts().items():
            book.writestr(name, text)
        with book.open("xl/worksheets/sheet1.xml", "w") as sheet:
            for piece in column_fill_sheet(rows):
                sheet.write(piece.encode())


def many_entries(count, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as book:
        parts = package_parts()
        parts["xl/worksheets/sheet1.xml"] = (f'<worksheet xmlns="{MAIN}"><sheetData><row r="1">'
                                             '<c r="A1" s="1"/></row></sheetData></worksheet>')
        for name, text in parts.items():
            book.writestr(name, text)
        for number in range(count - len(parts)):
            book.writestr(f"padding/{number}.txt", b"")


def main():
    kind, amount, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    {"column-fill": column_fill, "many-entries": many_entries}[kind](amount, path)


if __name__ == "__main__":
    main()
