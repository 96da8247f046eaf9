#pragma once
// Small workbooks made in memory for the reader's tests: the parts every writer puts in a
// package, with the worksheet, styles and theme a test gives, zipped by tests/support/
// zip_builder.h. A test changes one part, or one entry, to get the case it needs.

#include <string>
#include <vector>

#include "tests/support/zip_builder.h"

inline constexpr const char* kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kPackageRelationshipsNamespace =
    "http://schemas.openxmlformats.org/package/2006/relationships";

// A worksheet part: `beforeData` (sheetFormatPr, cols) and the rows of <sheetData>.
inline std::string SheetPart(const std::string& rows, const std::string& beforeData = "") {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"") + kMainNamespace +
         "\" xmlns:r=\"" + kRelationshipsNamespace + "\">" + beforeData + "<sheetData>" + rows +
         "</sheetData></worksheet>";
}

// A solid fill of an ARGB or other colour attributes: SolidFill("rgb=\"FFFF0000\"").
inline std::string SolidFill(const std::string& colourAttributes) {
  return "<fill><patternFill patternType=\"solid\"><fgColor " + colourAttributes +
         "/><bgColor indexed=\"64\"/></patternFill></fill>";
}

// A styles part with the two fills every writer starts with, then `fills`, and one cell
// format per entry of `formatFills` (format 0 is the first entry). `extra` goes at the end
// (a <colors> palette, <dxfs>).
inline std::string StylesPart(const std::vector<std::string>& fills, const std::vector<int>& formatFills,
                              const std::string& extra = "", const std::string& fonts = "") {
  std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"") + kMainNamespace + "\">";
  xml += fonts.empty() ? "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>" : fonts;
  xml += "<fills><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
  for (const std::string& fill : fills) xml += fill;
  xml += "</fills><cellXfs>";
  for (const int fill : formatFills) xml += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"" + std::to_string(fill) + "\"/>";
  xml += "</cellXfs>" + extra + "</styleSheet>";
  return xml;
}

struct TestWorkbook {
  std::string sheet = SheetPart("");
  std::string styles = StylesPart({}, {0});  // empty: no styles part
  std::string theme;                         // empty: no theme part
  std::string sheetPath = "xl/worksheets/sheet1.xml";

  std::vector<ZipEntry> Entries() const {
    std::vector<ZipEntry> entries;
    entries.push_back({"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
    entries.push_back({"_rels/.rels", std::string("<Relationships xmlns=\"") + kPackageRelationshipsNamespace +
                                          "\"><Relationship Id=\"rId1\" Type=\"" + kRelationshipsNamespace +
                                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    entries.push_back({"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMainNamespace + "\" xmlns:r=\"" +
                                              kRelationshipsNamespace +
                                              "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
                                              "</sheets></workbook>"});
    std::string relationships = std::string("<Relationships xmlns=\"") + kPackageRelationshipsNamespace +
                                "\"><Relationship Id=\"rId1\" Type=\"" + kRelationshipsNamespace +
                                "/worksheet\" Target=\"/" + sheetPath + "\"/>";
    if (!styles.empty()) {
      relationships += std::string("<Relationship Id=\"rId2\" Type=\"") + kRelationshipsNamespace +
                       "/styles\" Target=\"styles.xml\"/>";
    }
    if (!theme.empty()) {
      relationships += std::string("<Relationship Id=\"rId3\" Type=\"") + kRelationshipsNamespace +
                       "/theme\" Target=\"theme/theme1.xml\"/>";
    }
    entries.push_back({"xl/_rels/workbook.xml.rels", relationships + "</Relationships>"});
    entries.push_back({sheetPath, sheet});
    if (!styles.empty()) entries.push_back({"xl/styles.xml", styles});
    if (!theme.empty()) entries.push_back({"xl/theme/theme1.xml", theme});
    return entries;
  }

  std::vector<std::uint8_t> Zip() const { return BuildZip(Entries()); }
};

// A sheet tab of a workbook of several: its name, its state ("", "hidden", "veryHidden"), and
// its worksheet part; a chart sheet when `sheet` is empty.
struct SheetTab {
  std::string name;
  std::string state;
  std::string sheet;
};

// A workbook of these tabs in order, opening on `activeTab` (from 0; none when negative),
// with the styles part `styles`.
inline std::vector<std::uint8_t> SheetTabsWorkbook(const std::string& styles, const std::vector<SheetTab>& tabs,
                                                   int activeTab) {
  std::string list, relationships;
  std::vector<ZipEntry> entries;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    const SheetTab& tab = tabs[i];
    const bool chart = tab.sheet.empty();
    const std::string id = "rId" + std::to_string(i + 10);
    const std::string part = (chart ? "chartsheets/sheet" : "worksheets/sheet") + std::to_string(i + 1) + ".xml";
    list += "<sheet name=\"" + tab.name + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"" + id + "\"" +
            (tab.state.empty() ? "" : " state=\"" + tab.state + "\"") + "/>";
    relationships += "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipsNamespace +
                     (chart ? "/chartsheet" : "/worksheet") + "\" Target=\"" + part + "\"/>";
    entries.push_back({"xl/" + part, chart ? "<chartsheet/>" : tab.sheet});
  }
  entries.push_back({"[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
  entries.push_back({"_rels/.rels", std::string("<Relationships xmlns=\"") + kPackageRelationshipsNamespace +
                                        "\"><Relationship Id=\"rId1\" Type=\"" + kRelationshipsNamespace +
                                        "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
  entries.push_back({"xl/workbook.xml", std::string("<workbook xmlns=\"") + kMainNamespace + "\" xmlns:r=\"" +
                                            kRelationshipsNamespace + "\">" +
                                            (activeTab < 0 ? "" : "<bookViews><workbookView activeTab=\"" +
                                                                      std::to_string(activeTab) + "\"/></bookViews>") +
                                            "<sheets>" + list + "</sheets></workbook>"});
  entries.push_back({"xl/_rels/workbook.xml.rels", std::string("<Relationships xmlns=\"") + kPackageRelationshipsNamespace +
                                                       "\">" + relationships + "<Relationship Id=\"rId2\" Type=\"" +
                                                       kRelationshipsNamespace +
                                                       "/styles\" Target=\"styles.xml\"/></Relationships>"});
  entries.push_back({"xl/styles.xml", styles});
  return BuildZip(entries);
}
