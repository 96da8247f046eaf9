#pragma once
// How tessarin-convert tells what happened: the exit codes of both directions in one table,
// and the lines that say what was done or why it was not. The use-cases return outcomes;
// here they become words and numbers.

#include <string>

#include "canvas/pictures/picture_check.h"
#include "canvas/pictures/read_file_bytes.h"
#include "render/converter/picture_conversion.h"
#include "render/reader/workbook_to_picture.h"

enum ExitCode : int {
  kSucceeded = 0,
  kWrongUsage = 1,
  kTooLarge = 2,          // a picture larger than 800 x 600; a used range too large for a picture
  kNotRead = 3,           // unreadable, damaged, or holding no picture or filled cell
  kNotWritten = 4,        // the output was not written; nothing at its name was damaged
  kSomeNotConverted = 5,  // many pictures: some were not converted
  kRefusedAsUnsafe = 5,   // --to-picture: a zip bomb or an XML bomb
};

ExitCode ExitCodeOf(PictureConversionResult result);
ExitCode ExitCodeOf(const WorkbookToPictureOutcome& outcome);

// "W x H".
std::string SizeText(int width, int height);

// Why a picture was not converted into `workbook`, one line starting with the file it is
// about.
std::string WhyNotConverted(const std::string& picture, const std::string& workbook,
                            const PictureConversionOutcome& outcome, const ConverterOptions& options);

// What was done to a picture converted (--verbose), indented under its line.
std::string WhatWasDone(const PictureConversionOutcome& outcome);

// "WORKBOOK: W x H cells", the line of a picture converted.
std::string ConvertedLine(const std::string& workbook, const PictureConversionOutcome& outcome);

// "PICTURE: W x H pixels from C x R cells", the line of a workbook drawn.
std::string DrawnLine(const std::string& picture, const WorkbookToPictureOutcome& outcome);

// Which sheet was drawn and why (--verbose), indented under its line: "  sheet 2 of 3,
// "Colours": the tab the workbook opens on".
std::string SheetDrawnLine(const WorkbookToPictureOutcome& outcome);
