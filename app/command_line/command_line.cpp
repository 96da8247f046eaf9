#include "app/command_line/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "render/converter/colour_choice.h"
#include "render/converter/square_cells.h"
#include "render/text/ascii_text.h"

namespace {

// A whole number of at most six digits from `low` to `high`: no sign, no blanks.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

// Whether `text` has the shape of a box, "WxH" in digits, whatever its numbers.
bool ShapedLikeABox(std::string_view text) {
  const std::size_t by = text.find_first_of("xX");
  auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return by != std::string_view::npos && digits(text.substr(0, by)) && digits(text.substr(by + 1));
}

// "WxH" within the largest box.
std::optional<FitBox> ParseBox(std::string_view text) {
  const std::size_t by = text.find_first_of("xX");
  if (by == std::string_view::npos) return std::nullopt;
  const auto width = WholeNumber(text.substr(0, by), 1, kLargestFitBox.width);
  const auto height = WholeNumber(text.substr(by + 1), 1, kLargestFitBox.height);
  if (!width || !height) return std::nullopt;
  return FitBox{*width, *height};
}

// What an option does with its value (empty for an option that takes none): nothing when
// it is right, else what is wrong. `name` is the option as it was written.
using Apply = std::optional<std::string> (*)(CommandLine&, std::string_view name, std::string_view value);

enum class Value {
  kNone,      // a flag
  kRequired,  // "--option value" or "--option=value"
  kJoined,    // optional, so only "--option=value"
};

enum Directions : unsigned {
  kToWorkbook = 1u << static_cast<unsigned>(Direction::kPictureToWorkbook),
  kToPicture = 1u << static_cast<unsigned>(Direction::kWorkbookToPicture),
  kBoth = kToWorkbook | kToPicture,
};

struct Option {
  std::string_view name;
  std::string_view alias;      // another spelling, or empty
  unsigned directions;         // of Directions
  Value value;
  std::string_view needs;      // what to give when the value is missing
  Apply apply;
};

constexpr std::array kOptions{
    Option{"--help", "-h", kBoth, Value::kNone, "",
           [](CommandLine& line, std::string_view, std::string_view) -> std::optional<std::string> {
             line.help = true;
             return std::nullopt;
           }},
    Option{"--to-picture", "", kToPicture, Value::kNone, "",
           [](CommandLine&, std::string_view, std::string_view) -> std::optional<std::string> { return std::nullopt; }},
    Option{"--verbose", "-v", kBoth, Value::kNone, "",
           [](CommandLine& line, std::string_view, std::string_view) -> std::optional<std::string> {
             line.verbose = true;
             return std::nullopt;
           }},
    Option{"--fit", "", kToWorkbook, Value::kJoined, "",
           [](CommandLine& line, std::string_view, std::string_view value) -> std::optional<std::string> {
             if (value.data() == nullptr) {
               line.converter.preparation.fit = kDefaultFitBox;
               return std::nullopt;
             }
             const auto box = ParseBox(value);
             if (!box) return "--fit=WxH takes a box of at most 800 x 600 pixels, such as --fit=640x480, not " + Quoted(value);
             line.converter.preparation.fit = box;
             return std::nullopt;
           }},
    Option{"--colours", "--colors", kToWorkbook, Value::kRequired, "a number of colours",
           [](CommandLine& line, std::string_view name, std::string_view value) -> std::optional<std::string> {
             const auto colours = WholeNumber(value, kFewestChosenColours, kMostChosenColours);
             if (!colours) return std::string(name) + " takes a whole number from 2 to 64000, not " + Quoted(value);
             line.converter.preparation.colours = *colours;
             return std::nullopt;
           }},
    Option{"--dither", "", kToWorkbook, Value::kNone, "",
           [](CommandLine& line, std::string_view, std::string_view) -> std::optional<std::string> {
             line.converter.preparation.dither = true;
             return std::nullopt;
           }},
    Option{"--cell-size", "", kToWorkbook, Value::kRequired, "a size from 1 to 5",
           [](CommandLine& line, std::string_view, std::string_view value) -> std::optional<std::string> {
             const auto size = WholeNumber(value, 1, 5);
             if (!size || value.size() != 1) return "--cell-size takes a size from 1 to 5, not " + Quoted(value);
             line.converter.cells = CellSizingOfListItem(*size - 1);
             return std::nullopt;
           }},
    Option{"--cell-pixels", "", kToWorkbook, Value::kRequired, "a number of pixels from 1 to 64",
           [](CommandLine& line, std::string_view, std::string_view value) -> std::optional<std::string> {
             const auto pixels = WholeNumber(value, kFewestCellPixels, kMostCellPixels);
             if (!pixels) return "--cell-pixels takes a whole number from 1 to 64, not " + Quoted(value);
             line.converter.cells = SquareCellSizing(*pixels);
             return std::nullopt;
           }},
    Option{"--format", "", kToWorkbook, Value::kRequired, "a file format, ods or xlsx",
           [](CommandLine& line, std::string_view, std::string_view value) -> std::optional<std::string> {
             if (value == "ods") {
               line.converter.format = SaveFormat::kOpenDocumentSpreadsheet;
             } else if (value == "xlsx") {
               line.converter.format = SaveFormat::kDefault;
             } else {
               return "--format takes ods or xlsx, not " + Quoted(value);
             }
             return std::nullopt;
           }},
    Option{"--output-dir", "", kToWorkbook, Value::kRequired, "a folder",
           [](CommandLine& line, std::string_view, std::string_view value) -> std::optional<std::string> {
             if (value.empty()) return "--output-dir needs a folder";
             line.outputDir = std::string(value);
             return std::nullopt;
           }},
    Option{"--transparent", "", kToPicture, Value::kNone, "",
           [](CommandLine& line, std::string_view, std::string_view) -> std::optional<std::string> {
             line.transparent = true;
             return std::nullopt;
           }},
    Option{"--cell-pixels-as-shown", "", kToPicture, Value::kNone, "",
           [](CommandLine& line, std::string_view, std::string_view) -> std::optional<std::string> {
             line.cellPixelsAsShown = true;
             return std::nullopt;
           }},
    Option{"--sheet", "", kToPicture, Value::kRequired, "a sheet's name or its position from 1",
           [](CommandLine& line, std::string_view, std::string_view value) -> std::optional<std::string> {
             if (value.empty()) return "--sheet needs a sheet's name or its position from 1";
             line.sheet = std::string(value);
             return std::nullopt;
           }},
};

const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions) {
    if (name == option.name || (!option.alias.empty() && name == option.alias)) return &option;
  }
  return nullptr;
}

// The direction asked for: back to a picture when --to-picture comes before any "--".
Direction DirectionOf(std::span<const std::string> arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--to-picture") return Direction::kWorkbookToPicture;
  }
  return Direction::kPictureToWorkbook;
}

class Reader {
 public:
  explicit Reader(std::span<const std::string> arguments) : arguments_(arguments) {
    line_.direction = DirectionOf(arguments);
  }

  std::variant<CommandLine, UsageError> Read() {
    for (at_ = 0; at_ < arguments_.size(); ++at_) {
      const std::string_view argument = arguments_[at_];
      if (argument == "--") {
        for (++at_; at_ < arguments_.size(); ++at_) line_.operands.push_back(arguments_[at_]);
      } else if (argument.size() > 1 && argument[0] == '-') {
        if (auto error = ReadOption(argument)) return UsageError{*error, line_.direction};
      } else {
        line_.operands.emplace_back(argument);
      }
    }
    if (line_.help) return line_;
    if (auto error = CheckTogether()) return UsageError{*error, line_.direction};
    if (NamesAnOpenDocumentSpreadsheet()) line_.converter.format = SaveFormat::kOpenDocumentSpreadsheet;
    return line_;
  }

 private:
  std::optional<std::string> ReadOption(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = FindOption(name);
    if (option == nullptr) return "there is no option " + Quoted(argument);
    given_.emplace_back(option->name);
    if ((option->directions & (1u << static_cast<unsigned>(line_.direction))) == 0) {
      return line_.direction == Direction::kWorkbookToPicture
                 ? std::string(name) + " does not go with --to-picture"
                 : std::string(name) + " works only with --to-picture";
    }
    std::string_view value;  // null when none was given
    if (equals != std::string_view::npos) {
      if (option->value == Value::kNone) return std::string(name) + " takes no value";
      value = argument.substr(equals + 1);
    } else if (option->value == Value::kRequired) {
      if (at_ + 1 == arguments_.size()) return std::string(name) + " needs " + std::string(option->needs);
      value = arguments_[++at_];
    } else if (option->value == Value::kJoined && at_ + 1 < arguments_.size() &&
               ShapedLikeABox(arguments_[at_ + 1])) {
      // The box is optional, so one apart from --fit would be taken for a file name: the
      // workbook, named like a size, or the picture, which would then seem missing.
      const std::string& box = arguments_[at_ + 1];
      return std::string(name) + " takes its box joined to it: write " + std::string(name) + "=" + box + ", not " +
             std::string(name) + " " + box;
    }
    return option->apply(line_, name, value);
  }

  bool Given(std::string_view name) const { return std::find(given_.begin(), given_.end(), name) != given_.end(); }

  // Whether, without --format, the one workbook is named as an OpenDocument spreadsheet
  // (".ods", in any case), which it is then written as.
  bool NamesAnOpenDocumentSpreadsheet() const {
    if (line_.direction != Direction::kPictureToWorkbook || line_.outputDir || Given("--format")) return false;
    const std::string& workbook = line_.operands.at(1);
    constexpr std::string_view kExtension = ".ods";
    if (workbook.size() <= kExtension.size()) return false;
    return FoldedAsciiCase(std::string_view(workbook).substr(workbook.size() - kExtension.size())) == kExtension;
  }

  // What the options and operands say only together.
  std::optional<std::string> CheckTogether() const {
    if (Given("--cell-size") && Given("--cell-pixels"))
      return "--cell-size and --cell-pixels cannot be given together: choose one";
    if (line_.converter.preparation.dither && line_.converter.preparation.colours == 0)
      return "--dither works with --colours N: give the number of colours too";
    const std::vector<std::string>& operands = line_.operands;
    // An empty name names no file: most likely an unset variable in the caller's script.
    if (std::any_of(operands.begin(), operands.end(), [](const std::string& name) { return name.empty(); }))
      return "an empty name was given for a file";
    if (line_.direction == Direction::kWorkbookToPicture) {
      if (operands.size() != 2) return "give a workbook and a picture";
      return std::nullopt;
    }
    if (line_.outputDir && operands.empty()) return "give the pictures to convert into the folder";
    if (!line_.outputDir && operands.size() != 2) return "give a picture and a workbook, or pictures and --output-dir DIR";
    return std::nullopt;
  }

  std::span<const std::string> arguments_;
  std::size_t at_ = 0;
  CommandLine line_;
  std::vector<std::string_view> given_;  // the options given, by their names
};

}  // namespace

std::variant<CommandLine, UsageError> ReadCommandLine(std::span<const std::string> arguments) {
  return Reader(arguments).Read();
}
