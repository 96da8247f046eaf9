#include "render/workbook/xlsx_writer.h"

#include <cerrno>
#include <ctime>
#include <future>
#include <new>
#include <vector>

#include "compat/standard_library.h"
#include "render/workbook/deflate_joining.h"
#include "render/workbook/deflated_part.h"
#include "render/workbook/fill_palette.h"
#include "render/workbook/replacing_file.h"
#include "render/workbook/work_aside.h"
#include "render/workbook/workbook_parts.h"
#include "render/workbook/zip_container.h"

namespace {

std::string SheetName(const SheetContent& sheet) { return sheet.name.empty() ? "Sheet1" : sheet.name; }

// The small parts that come before the styles, in the package's order.
std::vector<DeflatedPart> PartsBeforeTheStyles(PartDeflater& deflater, const std::string& sheetName) {
  std::vector<DeflatedPart> parts;
  auto add = [&](const char* name, const XmlBuffer& text) { parts.push_back(deflater.Deflate(name, text.view())); };
  add("[Content_Types].xml", ContentTypesPart());
  add("_rels/.rels", PackageRelationshipsPart());
  add("docProps/app.xml", AppPropertiesPart(sheetName));
  add("docProps/core.xml", CorePropertiesPart(std::time(nullptr)));
  add("xl/workbook.xml", WorkbookPart(sheetName));
  add("xl/_rels/workbook.xml.rels", WorkbookRelationshipsPart());
  return parts;
}

// What the second core hands back: the parts before the sheet, in order, and the start of
// the sheet's text deflated as a piece.
struct PartsAside {
  std::vector<DeflatedPart> beforeTheSheet;
  DeflatedPart sheetStart;
};

// How many bytes of the sheet's text the second core deflates after the styles, so that
// both cores finish together; none when the text is too short to be worth two pieces. In
// the time to deflate a byte of sheet, igzip deflates about four of styles (some 190 bytes
// a colour), and this core writes the sheet's text at about a twentieth.
std::size_t SheetStartBytes(std::size_t sheetBytes, std::size_t colours) {
  if constexpr (!compat::kThreads) return 0;  // one core deflates it whole
  constexpr std::size_t kSmallestPiece = 256 * 1024;
  const double styles = static_cast<double>(colours) * 190 / 4;
  const double start = (static_cast<double>(sheetBytes) * 1.05 - styles) / 2;
  if (start < kSmallestPiece || static_cast<double>(sheetBytes) - start < kSmallestPiece) return 0;
  return static_cast<std::size_t>(start);
}

// The sheet's part: its start, deflated as a piece, then the rest, deflated whole.
DeflatedPart JoinSheetPieces(const DeflatedPart& start, const DeflatedPart& rest, std::string name) {
  JoinedDeflateStream joined;
  joined.Reserve(start.size + rest.size + 8);
  joined.AppendFlushed({start.data.get(), start.size}, start.crc32, start.originalSize);
  return joined.FinishWith({rest.data.get(), rest.size}, rest.crc32, rest.originalSize, std::move(name));
}

// The styles and the sheet are nearly all of the work. A second core writes and deflates
// the small parts and the styles, then the start of the sheet's text, while this one
// writes the sheet's text and deflates the rest; the two are joined into one stream.
std::vector<DeflatedPart> DeflatedParts(const SheetContent& sheet, const FillPalette& palette) {
  const std::string sheetName = SheetName(sheet);
  // Declared before the work aside starts, so that they outlive it on every path.
  XmlBuffer sheetText;
  std::size_t startBytes = 0;
  std::promise<void> sheetWritten;
  std::future<void> sheetReady = sheetWritten.get_future();
  auto aside = StartAside([&] {
    PartDeflater deflater;
    PartsAside result;
    result.beforeTheSheet = PartsBeforeTheStyles(deflater, sheetName);
    result.beforeTheSheet.push_back(deflater.Deflate("xl/styles.xml", StylesPart(palette).view()));
    sheetReady.get();
    if (startBytes > 0) result.sheetStart = deflater.DeflatePiece(sheetText.view().substr(0, startBytes));
    return result;
  });
  try {
    sheetText = WorksheetPart(sheet, palette);
    startBytes = SheetStartBytes(sheetText.size(), palette.colours.size());
    sheetWritten.set_value();
  } catch (...) {
    sheetWritten.set_exception(std::current_exception());
    throw;
  }
  const char* const sheetPartName = "xl/worksheets/sheet1.xml";
  DeflatedPart rest = PartDeflater().Deflate(sheetPartName, sheetText.view().substr(startBytes));
  PartsAside fromAside = aside.get();
  std::vector<DeflatedPart> parts = std::move(fromAside.beforeTheSheet);
  parts.push_back(startBytes == 0 ? std::move(rest)
                                  : JoinSheetPieces(fromAside.sheetStart, rest, sheetPartName));
  return parts;
}

SaveOutcome Failed(const std::string& path, std::string reason, int systemError) {
  return {false, "The workbook could not be saved as \"" + path + "\": " + reason + ".",
          std::move(reason), systemError};
}

SaveOutcome FailedFile(const std::string& path, const ReplacingFile& file) {
  return Failed(path, file.reason(), file.errorNumber());
}

}  // namespace

SaveOutcome WriteWorkbook(const std::string& path, const SheetContent& sheet) {
  if (sheet.rows < 0 || sheet.columns < 0 || sheet.rows > kSheetRows ||
      sheet.columns > kSheetColumns) {
    return Failed(path, "the sheet is larger than a workbook can hold (1048576 rows, 16384 columns)", 0);
  }
  try {
    ReplacingFile file(path);
    if (!file.ok()) return FailedFile(path, file);
    const std::vector<DeflatedPart> parts = DeflatedParts(sheet, BuildFillPalette(sheet));
    if (!WriteZipContainer(file, parts) || !file.Commit()) {
      if (file.errorNumber() != 0) return FailedFile(path, file);
      return Failed(path, "the zip container could not be written", EIO);
    }
    return {true, {}, {}, 0};
  } catch (const std::bad_alloc&) {
    return Failed(path, "there is not enough memory", ENOMEM);
  } catch (const std::exception& error) {
    // Whatever else either thread ran into: the save failed, and the file is left as it was.
    return Failed(path, std::string("it failed unexpectedly (") + error.what() + ")", EIO);
  }
}
