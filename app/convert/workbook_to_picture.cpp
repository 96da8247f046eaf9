// --to-picture WORKBOOK PICTURE: the way back, a worksheet drawn as a picture.

#include <cstdio>

#include "app/convert/commands.h"
#include "app/command_line/outcomes.h"
#include "render/reader/workbook_to_picture.h"

int DrawWorkbookAsPicture(const CommandLine& command) {
  WorkbookToPictureRequest request;
  // The operands are the workbook, then the picture, passed as given; no full path is made, so
  // DrawnLine names the picture as typed.
  request.workbookPath = command.operands[0];
  request.picturePath = command.operands[1];
  request.transparent = command.transparent;
  request.cellPixelsAsShown = command.cellPixelsAsShown;
  request.sheet = command.sheet;

  const WorkbookToPictureOutcome outcome = ConvertWorkbookToPicture(request);
  // The use-case supplies its own reason; any kind but kWritten exits with the code ExitCodeOf
  // picks.
  if (outcome.kind != WorkbookToPictureOutcome::Kind::kWritten) {
    std::fprintf(stderr, "tessarin-convert: %s\n", outcome.reason.c_str());
    return ExitCodeOf(outcome);
  }
  std::printf("%s\n", DrawnLine(request.picturePath, outcome).c_str());
  if (command.verbose) std::printf("%s\n", SheetDrawnLine(outcome).c_str());
  return kSucceeded;
}
