// PICTURE WORKBOOK: one picture converted by the window's conversion, with the converter's
// options around it.

#include <cstdio>
#include <string>

#include "app/convert/commands.h"
#include "app/convert/file_names.h"
#include "app/command_line/outcomes.h"
#include "app/convert/progress_bar.h"
#include "render/spreadsheet_link.h"

int ConvertPictureToWorkbook(const CommandLine& command) {
  // Made absolute, as a file dialog would give it; the conversion and every message use this full
  // path.
  const std::string picturePath = FullPath(command.operands[0]);
  const std::string& workbookName = command.operands[1];
  const std::string workbookPath = FullPath(workbookName);
  // The full picture path is compared with the workbook name as given; a workbook that does not
  // exist yet compares unequal, so a new name goes ahead. A match is refused with code 1 before
  // anything is read or written.
  if (SameFile(picturePath, workbookName)) {
    std::fprintf(stderr, "tessarin-convert: %s is the picture itself (%s); give the workbook another name\n",
                 workbookName.c_str(), picturePath.c_str());
    return kWrongUsage;
  }

  TerminalProgressBar progress;
  ApplicationLink application;
  WorkbookLink workbook;
  const PictureConversionOutcome outcome =
      ConvertPictureFile(picturePath, workbookPath, command.converter, application, workbook, [&](int row, int rows) {
        // The rows > 0 test keeps the division defined; at row 150 of 600 the bar is a quarter
        // full.
        if (rows > 0) progress.Show(static_cast<double>(row) / rows, "row " + std::to_string(row) + " of " + std::to_string(rows));
      });
  // Ending the bar's line first puts any message below it on a line of its own.
  progress.End();
  if (outcome.result != PictureConversionResult::kWritten) {
    std::fprintf(stderr, "tessarin-convert: %s\n",
                 WhyNotConverted(picturePath, workbookPath, outcome, command.converter).c_str());
    return ExitCodeOf(outcome.result);
  }
  std::printf("%s\n", ConvertedLine(workbookPath, outcome).c_str());
  if (command.verbose) std::printf("%s\n", WhatWasDone(outcome).c_str());
  return kSucceeded;
}
