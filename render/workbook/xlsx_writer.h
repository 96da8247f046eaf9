#pragma once

#include <string>

#include "render/workbook/sheet_content.h"

struct SaveOutcome {
  bool written = false;
  // Why the workbook was not written, in plain English: the whole sentence naming the file,
  // and the reason alone ("there is not enough space left on the disk").
  std::string error;
  std::string reason;
  // The system's error number behind the failure (errno); 0 when none was involved.
  int systemError = 0;
};

// Writes a workbook holding the one sheet to exactly `path` (no extension added or
// changed), as an Office Open XML package. The file appears whole or not at all: a
// failed save leaves whatever was at `path` before untouched, whatever fails on either of
// the two threads the save uses: the failure comes back as the outcome.
SaveOutcome WriteWorkbook(const std::string& path, const SheetContent& sheet);
