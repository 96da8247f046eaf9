#pragma once

#include <string>

#include "render/workbook/sheet_content.h"
#include "render/workbook/xlsx_writer.h"

// Writes a spreadsheet holding the one sheet to exactly `path` (no extension added or
// changed), as an OpenDocument spreadsheet package: "mimetype" first and uncompressed, then
// the manifest and content.xml. It keeps the colour limit of a workbook (at most
// kMostSheetColours fills, the closest colours merged past it). The file appears whole or not
// at all: a failed save leaves whatever was at `path` before untouched.
SaveOutcome WriteOpenDocumentSpreadsheet(const std::string& path, const SheetContent& sheet);
