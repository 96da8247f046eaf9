/*
 * Draws a workbook given as bytes. It writes them into a scratch folder made for this call and
 * converts from that path, then reads the picture back. The folder goes when the call returns. The
 * outcome's reason is rewritten to name the files as the caller knows them.
 */
#include "web/workbook_drawing.h"

#include <optional>

#include "web/scratch_files.h"

namespace {

// `text` with every `from` replaced by `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a `to` containing `from` is not rescanned.
  // Replacing "a" by "aa" in "aa" gives "aaaa" and stops.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

DrawnWorkbook DrawWorkbook(std::string_view workbook, const WorkbookDrawingRequest& request) {
  DrawnWorkbook drawn;
  ScratchFiles files;
  WorkbookToPictureRequest toPicture;
  toPicture.transparent = request.transparent;
  toPicture.cellPixelsAsShown = request.cellPixelsAsShown;
  toPicture.sheet = request.sheet;
  // This name must match the one Take reads back below.
  toPicture.picturePath = files.PathOf(request.bmp ? "picture.bmp" : "picture.png");
  const std::optional<std::string> written = files.Write("workbook.xlsx", workbook);
  if (!written) {  // not even the bytes could be put down
    // A failure to write the bytes is reported as the workbook not being read, for lack of memory.
    drawn.outcome.kind = WorkbookToPictureOutcome::Kind::kNotRead;
    drawn.outcome.fault = ReadFault::kOutOfMemory;
    drawn.outcome.reason = request.workbookName + ": there is not enough memory to draw it";
    return drawn;
  }
  toPicture.workbookPath = *written;

  drawn.outcome = ConvertWorkbookToPicture(toPicture);
  // The reason names the files by their scratch paths; name them as the caller knows them.
  drawn.outcome.reason = Replaced(Replaced(drawn.outcome.reason, toPicture.workbookPath, request.workbookName),
                                  toPicture.picturePath, request.pictureName);
  // A picture reported as written that cannot be read back turns the outcome into
  // kPictureNotWritten.
  if (drawn.outcome.kind == WorkbookToPictureOutcome::Kind::kWritten) {
    std::optional<std::string> picture = files.Take(request.bmp ? "picture.bmp" : "picture.png");
    if (picture) {
      drawn.picture = std::move(*picture);
    } else {
      drawn.outcome.kind = WorkbookToPictureOutcome::Kind::kPictureNotWritten;
      drawn.outcome.reason = request.pictureName + ": the picture could not be read back";
    }
  }
  return drawn;
}
