#!/usr/bin/python3
"""Writes tests/data/hostile-workbooks/: crafted workbooks that try to break the reader.

Run as /usr/bin/python3 tests/data/make_hostile_workbooks.py from the project root. The
test that sends each file through tessarin-convert --to-picture and through the reader
itself (tests/hostile_workbook_test.cpp) compares what happens with the outcome written
next to it in hostile-workbooks/outcomes.txt, one line a file:

    NAME FAULT WORDS...     refused: FAULT is the kind of refusal, WORDS part of its reason
    NAME picture W H        a picture of W x H pixels

Every refusal must come within two seconds and in bounded memory, and write nothing. The zips
are put together here byte by byte, so that a stated size, a checksum or a flag can lie.
"""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile-workbooks")
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELATIONSHIPS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
MB = 1 << 20
outcomes = []


class Entry:
    def __init__(self, name, data, stored=False, stated_size=None, stated_crc=None, flags=0):
        self.name = name
        self.data = data if isinstance(data, bytes) else data.encode()
        self.stored = stored
        self.stated_size = stated_size
        self.stated_crc = stated_crc
        self.flags = flags


def deflated(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return packer.compress(data) + packer.flush()


def zip_bytes(entries):
    body, directory = b"", b""
    for entry in entries:
        data = entry.data if entry.stored else deflated(entry.data)
        method = 0 if entry.stored else 8
        crc = entry.stated_crc if entry.stated_crc is not None else zlib.crc32(entry.data)
        size = entry.stated_size if entry.stated_size is not None else len(entry.data)
        name = entry.name.encode()
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, entry.flags, method, 0, 0, crc, len(data), size,
                            len(name), 0) + name + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, entry.flags, method, 0, 0, crc,
                                 len(data), size, len(name), 0, 0, 0, 0, 0, offset) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    return body + directory + end


def sheet(rows, before=""):
    return f'<?xml version="1.0"?><worksheet xmlns="{MAIN}">{before}<sheetData>{rows}</sheetData></worksheet>'


STYLES = (f'<styleSheet xmlns="{MAIN}"><fills><fill><patternFill patternType="none"/></fill>'
          '<fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid">'
          '<fgColor rgb="FFC0392B"/></patternFill></fill></fills><cellXfs><xf fillId="0"/><xf fillId="2"/>'
          '</cellXfs></styleSheet>')


def workbook_entries(sheet_xml=None, styles=STYLES, workbook=None, workbook_rels=None):
    """The parts of a workbook whose first worksheet paints A1 (format 1), with any part replaced."""
    return [
        Entry("[Content_Types].xml", '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'),
        Entry("_rels/.rels", f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" '
                             f'Type="{RELATIONSHIPS}/officeDocument" Target="xl/workbook.xml"/></Relationships>'),
        Entry("xl/workbook.xml", workbook or f'<workbook xmlns="{MAIN}" xmlns:r="{RELATIONSHIPS}"><sheets>'
                                             '<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>'),
        Entry("xl/_rels/workbook.xml.rels", workbook_rels or
              f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" Type="{RELATIONSHIPS}/worksheet" '
              f'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="{RELATIONSHIPS}/styles" '
              'Target="styles.xml"/></Relationships>'),
        Entry("xl/worksheets/sheet1.xml", sheet_xml or sheet('<row r="1"><c r="A1" s="1"/></row>')),
        Entry("xl/styles.xml", styles),
    ]


def replaced(entries, name, **changes):
    for entry in entries:
        if entry.name == name:
            for key, value in changes.items():
                setattr(entry, key, value.encode() if key == "data" and isinstance(value, str) else value)
    return entries


def write(name, data, outcome):
    with open(os.path.join(ROOT, name), "wb") as out:
        out.write(data)
    outcomes.append(f"{name} {outcome}")


def write_zip(name, entries, outcome):
    write(name, zip_bytes(entries), outcome)


def not_workbooks():
    write("empty.xlsx", b"", "not-a-zip is empty")
    write("text.xlsx", b"name,colour\nA1,red\n", "not-a-zip not a zip container")
    write("old-xls.xlsx", bytes.fromhex("D0CF11E0A1B11AE1") + bytes(504), "not-a-zip old-style .xls")
    whole = zip_bytes(workbook_entries())
    write("cut-short.xlsx", whole[:len(whole) // 2], "damaged-zip cut short")
    write_zip("zip-without-workbook.xlsx", [Entry("docProps/app.xml", "<Properties/>")],
              "no-worksheet not an .xlsx workbook")
    charts_only = f'<workbook xmlns="{MAIN}" xmlns:r="{RELATIONSHIPS}"><sheets><sheet name="Chart1" sheetId="1" r:id="rId9"/></sheets></workbook>'
    write_zip("chart-sheet-only.xlsx", workbook_entries(workbook=charts_only), "no-worksheet only chart or other sheets")
    outside = (f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" Type="{RELATIONSHIPS}/worksheet" '
               'Target="../../../../../../etc/passwd"/></Relationships>')
    write_zip("target-outside-package.xlsx", workbook_entries(workbook_rels=outside), "no-worksheet holds no part \"etc/passwd\"")


def damaged_zips():
    write_zip("checksum-wrong.xlsx", replaced(workbook_entries(), "xl/worksheets/sheet1.xml", stated_crc=0x12345678),
              "damaged-zip checksum")
    write_zip("encrypted-part.xlsx", replaced(workbook_entries(), "xl/styles.xml", flags=1), "damaged-zip encrypted")


def zip_bombs():
    # 20 MB of rows behind a directory entry that states 1000 bytes: reading stops right past them.
    rows = b'<row r="1"><c r="A1" s="1"/></row>' * (20 * MB // 34)
    write_zip("zip-bomb-stated-size-lies.xlsx",
              replaced(workbook_entries(), "xl/worksheets/sheet1.xml", data=b"<worksheet><sheetData>" + rows, stated_size=1000),
              "zip-bomb inflates past the 1000 bytes")
    # A sheet that honestly inflates to 520 MB: refused before a byte of it is inflated.
    huge = b'<worksheet xmlns="' + MAIN.encode() + b'"><sheetData>' + b" " * (520 * MB) + b"</sheetData></worksheet>"
    write_zip("zip-bomb-past-total-limit.xlsx", replaced(workbook_entries(), "xl/worksheets/sheet1.xml", data=huge),
              "zip-bomb would inflate to 520 MB")


BILLION_LAUGHS = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">'
                  + "".join(f'<!ENTITY lol{i} "{("&lol" + (str(i - 1) if i > 1 else "") + ";") * 10}">' for i in range(1, 10))
                  + f']><worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1" s="1" t="inlineStr"><is><t>&lol9;</t>'
                  '</is></c></row></sheetData></worksheet>')


def xml_bombs():
    write_zip("xml-bomb-billion-laughs.xlsx", workbook_entries(sheet_xml=BILLION_LAUGHS), "xml-bomb document type (DTD)")
    blowup = ('<?xml version="1.0"?><!DOCTYPE s [<!ENTITY a "' + "x" * 50000 + '">]><styleSheet>' + "&a;" * 50000
              + "</styleSheet>")
    write_zip("xml-bomb-quadratic-blowup.xlsx", workbook_entries(styles=blowup), "xml-bomb \"xl/styles.xml\" declares")
    external = ('<?xml version="1.0"?><!DOCTYPE w [<!ENTITY x SYSTEM "file:///etc/passwd">]>'
                f'<workbook xmlns="{MAIN}">&x;</workbook>')
    write_zip("xml-external-entity.xlsx", workbook_entries(workbook=external), "xml-bomb \"xl/workbook.xml\" declares")
    depth = 200000
    write_zip("xml-nested-200000-deep.xlsx", workbook_entries(sheet_xml=sheet("<x>" * depth + "</x>" * depth)),
              "xml-bomb more than 256 deep")
    write_zip("xml-attribute-of-64-MB.xlsx",
              workbook_entries(sheet_xml=sheet('<row r="1" spans="' + "1" * (64 * MB) + '"/>')),
              "xml-bomb longer than 1024 KB")


def malformed():
    write_zip("malformed-unclosed.xlsx", workbook_entries(sheet_xml=f'<worksheet xmlns="{MAIN}"><sheetData><row r="1">'
                                                                     '<c r="A1" s="1"></row></sheetData></worksheet>'),
              "malformed-xml not well-formed XML (mismatched tag")
    write_zip("malformed-binary-sheet.xlsx", workbook_entries(sheet_xml=bytes(range(256)).decode("latin-1")),
              "malformed-xml not well-formed XML")
    write_zip("malformed-cell-reference.xlsx", workbook_entries(sheet_xml=sheet('<row r="1"><c r="1A" s="1"/></row>')),
              "malformed-xml no cell reference")


def outside_and_past():
    write_zip("cell-past-xfd.xlsx", workbook_entries(sheet_xml=sheet('<row r="1"><c r="XFE1" s="1"/></row>')),
              "cell-outside-sheet past XFD1048576")
    write_zip("row-past-1048576.xlsx", workbook_entries(sheet_xml=sheet('<row r="1048577"><c s="1"/></row>')),
              "cell-outside-sheet past row 1048576")
    write_zip("style-past-table.xlsx", workbook_entries(sheet_xml=sheet('<row r="1"><c r="A1" s="999"/></row>')),
              "style-past-table cell format 999, past the 2 formats")
    styles = STYLES.replace('<xf fillId="2"/>', '<xf fillId="500"/>')
    write_zip("fill-past-table.xlsx", workbook_entries(styles=styles), "style-past-table fill is past")
    corners = sheet('<row r="1"><c r="A1" s="1"/></row><row r="1048576"><c r="XFD1048576" s="1"/></row>')
    write_zip("used-range-whole-sheet.xlsx", workbook_entries(sheet_xml=corners), "too-large 16384 x 1048576 cells")
    tall = sheet('<row r="1"><c r="A1" s="1"/></row><row r="20000"><c r="B20000" s="1"/></row>')
    write_zip("used-range-20000-rows.xlsx", workbook_entries(sheet_xml=tall), "too-large 16384 x 16384 pixels")
    write_zip("nothing-filled.xlsx", workbook_entries(sheet_xml=sheet('<row r="1"><c r="A1"><v>1</v></c></row>')),
              "nothing-to-draw nothing to draw")


def big_but_bounded():
    # Two million cell formats (Excel keeps 64,000): the table kept is bounded; A1 still paints.
    styles = STYLES.replace("</cellXfs>", '<xf fillId="2"/>' * 2000000 + "</cellXfs>")
    write_zip("two-million-formats.xlsx", workbook_entries(styles=styles), "picture 1 1")
    # Two million times the same cell: one cell kept.
    cells = '<row r="1">' + '<c r="A1" s="1"/>' * 2000000 + "</row>"
    write_zip("same-cell-two-million-times.xlsx", workbook_entries(sheet_xml=sheet(cells)), "picture 1 1")
    # A million rows of their own height and one painted cell at the last of them: as one pixel
    # a cell the picture is a single column of a million pixels, refused.
    rows = '<row ht="3"/>' * 999999 + '<row ht="3"><c s="1"/></row>'
    write_zip("million-rows.xlsx", workbook_entries(sheet_xml=sheet(rows)), "too-large 1 x 1000000 cells")


def main():
    os.makedirs(ROOT, exist_ok=True)
    for old in os.listdir(ROOT):
        os.remove(os.path.join(ROOT, old))
    not_workbooks()
    damaged_zips()
    zip_bombs()
    xml_bombs()
    malformed()
    outside_and_past()
    big_but_bounded()
    with open(os.path.join(ROOT, "outcomes.txt"), "w") as out:
        out.write("\n".join(outcomes) + "\n")


if __name__ == "__main__":
    main()
