#include "render/workbook/ods_writer.h"

#include <cerrno>
#include <future>
#include <new>
#include <vector>

#include "compat/standard_library.h"
#include "render/workbook/deflate_joining.h"
#include "render/workbook/deflated_part.h"
#include "render/workbook/fill_palette.h"
#include "render/workbook/ods_parts.h"
#include "render/workbook/replacing_file.h"
#include "render/workbook/work_aside.h"
#include "render/workbook/zip_container.h"

namespace {

constexpr const char* kContentPartName = "content.xml";

// How many bytes of the rows' text the second core deflates after the styles, so that both
// cores finish together; none when the text is too short to be worth two pieces. The second
// core writes and deflates the styles (some 125 bytes a colour), this one writes the rows'
// text, at about a fifth of the time it takes to deflate it, and deflates the rest.
std::size_t RowsStartBytes(std::size_t rowsBytes, std::size_t stylesBytes) {
  if constexpr (!compat::kThreads) return 0;  // one core deflates them whole
  constexpr std::size_t kSmallestPiece = 256 * 1024;
  const double start = (static_cast<double>(rowsBytes) * 1.2 - static_cast<double>(stylesBytes) * 1.1) / 2;
  if (start < kSmallestPiece || static_cast<double>(rowsBytes) - start < kSmallestPiece) return 0;
  return static_cast<std::size_t>(start);
}

// What the second core hands back: the parts before content.xml, and content.xml's start
// (its styles) and the start of its rows, each deflated as a piece.
struct PartsAside {
  std::vector<DeflatedPart> beforeTheContent;
  DeflatedPart contentStart;
  DeflatedPart rowsStart;
};

// The styles and the rows are nearly all of the work: a second core writes and deflates the
// small parts and the styles, then deflates the start of the rows' text, while this one
// writes the rows and deflates the rest. The pieces join into content.xml's one stream.
std::vector<DeflatedPart> PackageParts(const SheetContent& sheet, const FillPalette& palette) {
  // Declared before the work aside starts, so that they outlive it on every path.
  XmlBuffer rows;
  std::size_t startBytes = 0;
  std::promise<void> rowsWritten;
  std::future<void> rowsReady = rowsWritten.get_future();
  auto aside = StartAside([&] {
    PartDeflater deflater;
    PartsAside result;
    result.beforeTheContent.push_back(StoredPart("mimetype", kOdsMediaType));
    result.beforeTheContent.push_back(deflater.Deflate("META-INF/manifest.xml", OdsManifestPart().view()));
    const XmlBuffer start = OdsContentStart(sheet, palette);
    result.contentStart = deflater.DeflatePiece(start.view());
    rowsReady.get();
    if (startBytes > 0) result.rowsStart = deflater.DeflatePiece(rows.view().substr(0, startBytes));
    return result;
  });
  try {
    AppendOdsRows(rows, sheet, palette);
    rows.Append(OdsContentEnd());
    startBytes = RowsStartBytes(rows.size(), palette.colours.size() * 125);
    rowsWritten.set_value();
  } catch (...) {
    rowsWritten.set_exception(std::current_exception());
    throw;
  }
  const DeflatedPart rest = PartDeflater().Deflate({}, rows.view().substr(startBytes));
  PartsAside fromAside = aside.get();

  JoinedDeflateStream content;
  content.Reserve(fromAside.contentStart.size + fromAside.rowsStart.size + rest.size + 8);
  for (const DeflatedPart* piece : {&fromAside.contentStart, &fromAside.rowsStart}) {
    if (piece->originalSize > 0) content.AppendFlushed({piece->data.get(), piece->size}, piece->crc32, piece->originalSize);
  }
  std::vector<DeflatedPart> parts = std::move(fromAside.beforeTheContent);
  parts.push_back(content.FinishWith({rest.data.get(), rest.size}, rest.crc32, rest.originalSize, kContentPartName));
  return parts;
}

SaveOutcome Failed(const std::string& path, std::string reason, int systemError) {
  return {false, "The workbook could not be saved as \"" + path + "\": " + reason + ".", std::move(reason),
          systemError};
}

}  // namespace

SaveOutcome WriteOpenDocumentSpreadsheet(const std::string& path, const SheetContent& sheet) {
  if (sheet.rows < 0 || sheet.columns < 0 || sheet.rows > kSheetRows || sheet.columns > kSheetColumns) {
    return Failed(path, "the sheet is larger than a workbook can hold (1048576 rows, 16384 columns)", 0);
  }
  try {
    ReplacingFile file(path);
    if (!file.ok()) return Failed(path, file.reason(), file.errorNumber());
    const std::vector<DeflatedPart> parts = PackageParts(sheet, BuildFillPalette(sheet));
    if (!WriteZipContainer(file, parts) || !file.Commit()) {
      if (file.errorNumber() != 0) return Failed(path, file.reason(), file.errorNumber());
      return Failed(path, "the zip container could not be written", EIO);
    }
    return {true, {}, {}, 0};
  } catch (const std::bad_alloc&) {
    return Failed(path, "there is not enough memory", ENOMEM);
  }
}
