/*
 * Checks a request, reads one sheet of the workbook, draws it and writes the picture, stopping at
 * the first step that fails. The reader is picked by what the file holds, not by its name: the
 * OpenDocument reader or the worksheet reader. Either reader fills a ChosenWorksheet, which
 * SheetPicture draws and WritePictureFile writes. Each failure becomes an outcome whose kind and
 * one-line reason the caller shows; read failures also carry the fault and whatever sheet list the
 * reader gathered. The public entry turns running out of memory anywhere in this into an
 * out-of-memory outcome instead of an exception.
 */
#include "render/reader/workbook_to_picture.h"

#include <sys/stat.h>

#include <new>

#include "render/reader/byte_source.h"
#include "render/reader/ods_document.h"
#include "render/reader/picture_file.h"
#include "render/reader/sheet_picture.h"

namespace {

using Kind = WorkbookToPictureOutcome::Kind;

WorkbookToPictureOutcome Outcome(Kind kind, std::string reason) {
  WorkbookToPictureOutcome outcome;
  outcome.kind = kind;
  outcome.reason = std::move(reason);
  return outcome;
}

// The reason starts with the workbook's path, so "book.xlsx: <status reason>".
WorkbookToPictureOutcome NotRead(const std::string& workbook, const ReadStatus& status) {
  WorkbookToPictureOutcome outcome = Outcome(Kind::kNotRead, workbook + ": " + status.reason());
  outcome.fault = status.fault();
  return outcome;
}

// The outcome with the workbook's sheets and the one drawn.
WorkbookToPictureOutcome Naming(WorkbookToPictureOutcome outcome, ChosenWorksheet& sheet) {
  outcome.sheets = std::move(sheet.sheets);
  outcome.sheetIndex = sheet.index;
  outcome.sheetPick = sheet.pick;
  return outcome;
}

// Whether both names lead to the same file.
bool SameFile(const std::string& first, const std::string& second) {
  // Comparing device and inode also catches two different spellings of one file, such as a link. A
  // picture that does not exist yet fails stat, so it never counts as the workbook.
  struct stat a {}, b {};
  return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

WorkbookToPictureOutcome Convert(const WorkbookToPictureRequest& request) {
  const PictureFileType format = PictureFileTypeFor(request.picturePath);
  if (request.workbookPath.empty() || request.picturePath.empty()) {
    return Outcome(Kind::kInvalidRequest, "both a workbook and a picture must be named");
  }
  if (request.transparent && format == PictureFileType::kBmp) {
    return Outcome(Kind::kInvalidRequest, request.picturePath +
                                              ": a BMP picture cannot be transparent; name a .png picture "
                                              "or leave out --transparent");
  }
  // Checked before anything is read, since writing the picture would overwrite the workbook.
  if (SameFile(request.workbookPath, request.picturePath)) {
    return Outcome(Kind::kInvalidRequest, request.picturePath + " is the workbook itself; give the picture another name");
  }

  std::string why;
  const std::unique_ptr<FileByteSource> source = FileByteSource::Open(request.workbookPath, why);
  if (!source) return NotRead(request.workbookPath, ReadStatus::Fail(ReadFault::kUnreadableFile, why));
  ChosenWorksheet sheet;
  // HoldsOpenDocument looks at the bytes, so a misnamed file still gets the right reader.
  const ReadStatus read =
      HoldsOpenDocument(*source)
          ? ReadOpenDocumentSheet(*source, request.limits, request.cellPixelsAsShown, request.sheet, sheet)
          : ReadChosenWorksheet(*source, request.limits, request.cellPixelsAsShown, request.sheet, sheet);
  if (!read.ok()) {
    WorkbookToPictureOutcome outcome = NotRead(request.workbookPath, read);
    // A missing sheet is the request's fault: the kind changes but the fault stays kNoSuchSheet,
    // and Naming passes on the sheets the workbook has.
    if (read.fault() == ReadFault::kNoSuchSheet) outcome.kind = Kind::kInvalidRequest;
    return Naming(std::move(outcome), sheet);
  }

  // A successful read leaves sheet.index pointing into sheet.sheets; the name goes into the
  // picture's shape.
  SheetPicture picture(sheet.cells, sheet.maxDigitWidth,
                       PictureShape{.cellPixelsAsShown = request.cellPixelsAsShown,
                                    .transparent = request.transparent,
                                    .mostSide = request.limits.mostPictureSide,
                                    .sheetName = sheet.sheets[static_cast<std::size_t>(sheet.index)].name});
  if (!picture.status().ok()) {
    return Naming(NotRead(request.workbookPath, picture.status()), sheet);
  }
  const std::string notWritten = WritePictureFile(request.picturePath, format, picture);
  // A write failure carries no sheet list, only the picture path and the writer's reason.
  if (!notWritten.empty()) return Outcome(Kind::kPictureNotWritten, request.picturePath + ": " + notWritten);

  WorkbookToPictureOutcome outcome = Outcome(Kind::kWritten, {});
  outcome.width = picture.Width();
  outcome.height = picture.Height();
  outcome.columns = sheet.cells.columns();
  outcome.rows = sheet.cells.rows();
  return Naming(std::move(outcome), sheet);
}

}  // namespace

WorkbookToPictureOutcome ConvertWorkbookToPicture(const WorkbookToPictureRequest& request) {
  try {
    return Convert(request);
  } catch (const std::bad_alloc&) {
    WorkbookToPictureOutcome outcome =
        Outcome(Kind::kNotRead, request.workbookPath + ": there is not enough memory to draw it");
    outcome.fault = ReadFault::kOutOfMemory;
    return outcome;
  }
}
