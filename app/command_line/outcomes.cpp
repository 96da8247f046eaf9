/*
 * Turns use-case outcomes into what tessarin-convert reports: exit codes for both directions, and
 * the one-line messages for a conversion that failed or finished. The commands call ExitCodeOf and
 * WhyNotConverted when a conversion fails. When it succeeds they call ConvertedLine or DrawnLine,
 * and WhatWasDone or SheetDrawnLine only with --verbose. SizeText is the shared "W x H" form for
 * the sizes in these messages, so they all read alike. Nothing here keeps state: each function
 * builds its result only from what it is handed.
 */
#include "app/command_line/outcomes.h"

#include <cstdio>
#include <cstring>

// Failures that keep the picture from being used (over the --fit budget, no picture, no memory)
// share code 3. A workbook not written, an engine that could not start and any value not listed
// fall out of the switch and share code 4.
ExitCode ExitCodeOf(PictureConversionResult result) {
  switch (result) {
    case PictureConversionResult::kWritten: return kSucceeded;
    case PictureConversionResult::kTooLarge: return kTooLarge;
    case PictureConversionResult::kOverBudget:
    case PictureConversionResult::kNoPicture:
    case PictureConversionResult::kOutOfMemory: return kNotRead;
    case PictureConversionResult::kNotWritten:
    case PictureConversionResult::kNoSpreadsheet: break;
  }
  return kNotWritten;
}

// Only kNotRead, or a kind not listed, goes on to the second switch, where the read fault picks
// the code: too large gives 2, a zip or XML bomb 5, running out of memory 4, and any other fault
// 3.
ExitCode ExitCodeOf(const WorkbookToPictureOutcome& outcome) {
  using Kind = WorkbookToPictureOutcome::Kind;
  switch (outcome.kind) {
    case Kind::kWritten: return kSucceeded;
    case Kind::kInvalidRequest: return kWrongUsage;
    case Kind::kPictureNotWritten: return kNotWritten;
    case Kind::kNotRead: break;
  }
  switch (outcome.fault) {
    case ReadFault::kTooLarge: return kTooLarge;
    case ReadFault::kZipBomb:
    case ReadFault::kXmlBomb: return kRefusedAsUnsafe;
    case ReadFault::kOutOfMemory: return kNotWritten;
    default: return kNotRead;
  }
}

// Width comes first: SizeText(640, 480) gives "640 x 480".
std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

namespace {

// Why a picture file gives no picture, in words a person can act on.
std::string WhyNoPicture(const std::string& path, const PictureCheck& check) {
  // kHoldsNoPicture and kNone have no sentence of their own and end at the general line below the
  // switch.
  switch (check.problem) {
    case PictureFileProblem::kMissing: return path + ": no such file";
    case PictureFileProblem::kFolder: return path + ": is a folder, not a picture file";
    case PictureFileProblem::kNotARegularFile: return path + ": is a device, pipe or socket, not a picture file";
    case PictureFileProblem::kLargerThanAnyPicture:
      // Shifting right by 20 divides by 1,048,576, so the size shows in whole megabytes, rounded
      // down.
      return path + ": is larger than any picture file Tessarin reads (" + std::to_string(kLargestPictureFile >> 20) +
             " MB at most)";
    // systemError is handed to strerror as an errno value, which turns it into the system's words
    // for that error.
    case PictureFileProblem::kUnreadable: return path + ": cannot be read (" + std::strerror(check.systemError) + ")";
    case PictureFileProblem::kCannotBeShown:
      return path + ": holds a " + SizeText(check.width, check.height) + " picture stored in a form Tessarin cannot show";
    case PictureFileProblem::kDamaged:
      return path + ": holds a " + SizeText(check.width, check.height) + " picture whose data is damaged";
    case PictureFileProblem::kHoldsNoPicture:
    case PictureFileProblem::kNone: break;
  }
  return path + ": holds no picture that Tessarin can read";
}

// Two decimals, rounded by printf: 3.14159 gives "3.14".
std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

// Meant for a result other than kWritten. Most lines start with the picture, but a workbook not
// written starts with the workbook, the file that went wrong.
std::string WhyNotConverted(const std::string& picture, const std::string& workbook,
                            const PictureConversionOutcome& outcome, const ConverterOptions& options) {
  const PictureCheck& check = outcome.check;
  switch (outcome.result) {
    case PictureConversionResult::kTooLarge:
      // The 800 x 600 here is literal text and must be changed together with the help text that
      // states the same limit.
      return picture + " is " + SizeText(check.width, check.height) +
             " pixels; Tessarin takes pictures of at most 800 x 600 pixels. Give --fit to scale it "
             "down, or make it smaller and try again.";
    case PictureConversionResult::kOverBudget: {
      // The budget comes from the same options the conversion was run with. Integer division shows
      // the pixel limit in whole millions: a limit of 100,000,000 pixels reads as 100 megapixels.
      const PictureLimits& limits = options.preparation.fittingLimits;
      return picture + " is " + SizeText(check.width, check.height) + " pixels, more than --fit takes (" +
             std::to_string(limits.pixels / 1'000'000) + " megapixels, and " + std::to_string(limits.width) +
             " pixels a side, at most)";
    }
    case PictureConversionResult::kNoPicture: return WhyNoPicture(picture, check);
    case PictureConversionResult::kOutOfMemory:
      return picture + ": there is not enough memory for its " + SizeText(check.width, check.height) + " picture";
    case PictureConversionResult::kNotWritten:
      return workbook + ": the workbook could not be written: " + outcome.reasonNotWritten + "; nothing was saved";
    // kNoSpreadsheet, and kWritten if it ever arrives here, end at the engine line below, which
    // names no file.
    case PictureConversionResult::kNoSpreadsheet:
    case PictureConversionResult::kWritten: break;
  }
  return "the spreadsheet engine could not start";
}

// For example, "  picture 1596 x 1196, fitted to 798 x 598; 256 colours; colour error 1.20 on
// average, 6.75 at most". When neither fitting nor a colour choice took place it reads "  picture
// 64 x 64, at its own size; its own colours".
std::string WhatWasDone(const PictureConversionOutcome& outcome) {
  const PreparationReport& report = outcome.report;
  std::string line = "  picture " + SizeText(outcome.check.width, outcome.check.height);
  line += report.fitted ? ", fitted to " + SizeText(report.width, report.height) : ", at its own size";
  if (report.coloursChosen) {
    line += "; " + std::to_string(report.colours) + " colours; colour error " + Decimal(report.colourError.mean) +
            " on average, " + Decimal(report.colourError.largest) + " at most";
  } else {
    line += "; its own colours";
  }
  return line;
}

// The size is the prepared picture's, after any fitting, because each of its pixels is one cell: a
// picture fitted to 798 x 598 reports "798 x 598 cells".
std::string ConvertedLine(const std::string& workbook, const PictureConversionOutcome& outcome) {
  return workbook + ": " + SizeText(outcome.report.width, outcome.report.height) + " cells";
}

// Columns come before rows, matching the width-before-height order of the pixel size.
std::string DrawnLine(const std::string& picture, const WorkbookToPictureOutcome& outcome) {
  return picture + ": " + SizeText(outcome.width, outcome.height) + " pixels from " +
         SizeText(outcome.columns, outcome.rows) + " cells";
}

std::string SheetDrawnLine(const WorkbookToPictureOutcome& outcome) {
  // An index outside the sheet list gives an empty string instead of reading past the list.
  if (outcome.sheetIndex < 0 || static_cast<std::size_t>(outcome.sheetIndex) >= outcome.sheets.size()) return {};
  // The position in the text counts from 1, as --sheet does: sheetIndex 1 among three sheets reads
  // "sheet 2 of 3".
  std::string line = "  sheet " + std::to_string(outcome.sheetIndex + 1) + " of " + std::to_string(outcome.sheets.size()) +
                     ", " + SheetNameText(outcome.sheets[static_cast<std::size_t>(outcome.sheetIndex)].name) + ": ";
  switch (outcome.sheetPick) {
    case SheetPick::kActiveTab: return line + "the tab the workbook opens on";
    case SheetPick::kFirstVisible: return line + "the first visible worksheet";
    case SheetPick::kFirstHidden: return line + "the first worksheet, hidden: no worksheet is visible";
    // kAsked, and any pick not listed, ends at the line saying the sheet was the one --sheet
    // named.
    case SheetPick::kAsked: break;
  }
  return line + "the one asked for";
}
