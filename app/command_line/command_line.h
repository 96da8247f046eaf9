#pragma once
// What a tessarin-convert command line asks for, read from its arguments in one pass for
// both directions: a picture to a workbook (one, or many into a folder) and, with
// --to-picture, a workbook back to a picture. Every option that takes a value takes it as
// `--option value` or `--option=value`; --fit's box is optional and so only joined
// (`--fit=WxH`). Options and operands come in any order; "--" ends the options. Reading
// checks everything that can be checked without touching a file, so that a wrong command
// is refused before anything is read or written.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "render/converter/picture_conversion.h"

enum class Direction {
  kPictureToWorkbook,  // PICTURE WORKBOOK, or PICTURE... --output-dir DIR
  kWorkbookToPicture,  // --to-picture WORKBOOK PICTURE
};

struct CommandLine {
  Direction direction = Direction::kPictureToWorkbook;
  bool help = false;
  bool verbose = false;
  std::vector<std::string> operands;

  // A picture to a workbook.
  ConverterOptions converter;
  std::optional<std::string> outputDir;

  // A workbook to a picture.
  bool transparent = false;
  bool cellPixelsAsShown = false;
  std::string sheet;  // a name or a position from 1; empty: the sheet shown on opening
};

// What is wrong with a command line, in one sentence without the program's name, and the
// direction it asked for, whose usage goes with the sentence.
struct UsageError {
  std::string message;
  Direction direction = Direction::kPictureToWorkbook;
};

// The command line of `arguments`, the program's name not among them.
std::variant<CommandLine, UsageError> ReadCommandLine(std::span<const std::string> arguments);
