#pragma once
// tessarin-convert's commands, one per form of its command line. Each runs a use-case, tells
// what happened on standard output and standard error, and returns the exit code.

#include "app/command_line/command_line.h"

// PICTURE WORKBOOK
int ConvertPictureToWorkbook(const CommandLine& command);
// PICTURE... --output-dir DIR
int ConvertPicturesIntoFolder(const CommandLine& command);
// --to-picture WORKBOOK PICTURE
int DrawWorkbookAsPicture(const CommandLine& command);
