#pragma once
// tessarin-convert's commands, one per form of its command line. Each runs a use-case, tells
// what happened on standard output and standard error, and returns the exit code.

#include <span>
#include <string>

#include "app/command_line/command_line.h"

// The whole command for `arguments` (the program's name not among them): the command line
// read, then the command of its form run; the exit code.
int RunTessarinConvert(std::span<const std::string> arguments);

// PICTURE WORKBOOK
int ConvertPictureToWorkbook(const CommandLine& command);
// PICTURE... --output-dir DIR
int ConvertPicturesIntoFolder(const CommandLine& command);
// --to-picture WORKBOOK PICTURE
int DrawWorkbookAsPicture(const CommandLine& command);
