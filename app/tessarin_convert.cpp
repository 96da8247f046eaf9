// tessarin-convert: the window's conversion for people who convert many pictures or work
// without a screen. Its options scale large pictures down, reduce their colours, make cells
// square and convert many pictures at once; the work itself is done by the converter's
// window-free use-cases (render/converter/), which prepare each picture and convert it by
// the same conversion as the window, through the same SpreadsheetLink and spreadsheet
// engine. What happened comes back as outcomes; here they become exit codes and lines. It
// needs no display and no Qt.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "canvas/pictures/picture_check.h"
#include "canvas/pictures/read_file_bytes.h"
#include "render/converter/batch_conversion.h"
#include "render/converter/colour_choice.h"
#include "render/converter/picture_conversion.h"
#include "render/converter/square_cells.h"
#include "render/engine/spreadsheet_server.h"
#include "render/reader/workbook_to_picture.h"

namespace {

// Exit codes, also listed by --help.
enum ExitCode {
  kConverted = 0,
  kUsageError = 1,
  kPictureTooLarge = 2,
  kNoPicture = 3,
  kNotSaved = 4,
  kSomeNotConverted = 5,
};

constexpr const char* kSynopsis =
    "Usage: tessarin-convert [OPTIONS] PICTURE WORKBOOK\n"
    "       tessarin-convert [OPTIONS] PICTURE... --output-dir DIR\n"
    "       tessarin-convert --to-picture [OPTIONS] WORKBOOK PICTURE\n";

constexpr const char* kHelp =
    "\n"
    "Renders PICTURE into the spreadsheet workbook WORKBOOK: every pixel becomes one cell\n"
    "filled with that pixel's colour, exactly as Tessarin's window does for a picture that\n"
    "was not painted on. WORKBOOK is written under exactly the name given. With --output-dir,\n"
    "each PICTURE is written to DIR/NAME.xlsx, NAME being the picture's file name without its\n"
    "extension; pictures of the same name get NAME-2.xlsx, NAME-3.xlsx ... in the order given,\n"
    "so none replaces another's workbook. The pictures are converted on all processor cores.\n"
    "\n"
    "PICTURE may be a Windows bitmap, JPEG, icon, cursor, GIF, PCX or PNG file of at most\n"
    "800 x 600 pixels, or larger with --fit; the format is recognised by the file's first\n"
    "bytes. A photo is turned upright as its EXIF orientation says, and measured upright.\n"
    "\n"
    "Options:\n"
    "  --fit[=WxH]      scale a larger picture down, keeping its shape, to fit a box of W x H\n"
    "                   pixels (default 798x598, the canvas, so every cell is filled; at most\n"
    "                   800x600); never scaled up. Pictures of up to 100 megapixels are taken.\n"
    "  --colours N      reduce the picture to at most N colours, N from 2 to 64000, chosen to\n"
    "                   look closest (also --colors). LibreOffice Calc opens a workbook of many\n"
    "                   colours slowly: for it choose 4096 or fewer (4 s to open; 16384 take\n"
    "                   about half a minute, 64000 about three minutes).\n"
    "  --dither         with --colours: spread each pixel's colour error over its neighbours,\n"
    "                   so that gradients stay smooth with few colours\n"
    "  --cell-size N    row height N points and the matching column width, N from 1 to 5, as\n"
    "                   the window offers them (default 1: the smallest cells)\n"
    "  --cell-pixels N  square cells of N x N screen pixels at 100 % zoom, N from 1 to 64\n"
    "                   (not with --cell-size)\n"
    "  --output-dir DIR write one workbook per PICTURE into the folder DIR\n"
    "  --verbose        say what was done to each picture: its size, fitting, colours and\n"
    "                   the colour error (mean and largest distance in sRGB units)\n"
    "  --help           show this text\n"
    "\n"
    "Exit status: 0 converted; 1 wrong usage; 2 picture larger than 800 x 600 (without\n"
    "--fit); 3 picture file unreadable, damaged, holding no picture Tessarin can show, or\n"
    "larger than --fit takes; 4 workbook not written; 5 with --output-dir: some pictures\n"
    "were not converted (each is reported on a line of its own; the others were written).\n";

struct Options {
  std::vector<std::string> operands;
  std::optional<std::string> outputDir;
  ConverterOptions converter;
  bool cellSizeGiven = false;
  bool cellPixelsGiven = false;
  bool verbose = false;
  bool help = false;
};

struct UsageError {
  std::string message;
};

// ---------------------------------------------------------------- reading the arguments

// A whole number of at most six digits from `low` to `high`: no sign, no blanks.
std::optional<int> WholeNumber(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "WxH" within the largest box.
std::optional<FitBox> ParseBox(std::string_view text) {
  const std::size_t by = text.find_first_of("xX");
  if (by == std::string_view::npos) return std::nullopt;
  const auto width = WholeNumber(text.substr(0, by), 1, kLargestFitBox.width);
  const auto height = WholeNumber(text.substr(by + 1), 1, kLargestFitBox.height);
  if (!width || !height) return std::nullopt;
  return FitBox{*width, *height};
}

// Whether `text` has the shape of a box, "WxH" in digits, whatever its numbers.
bool ShapedLikeABox(std::string_view text) {
  const std::size_t by = text.find_first_of("xX");
  auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return by != std::string_view::npos && digits(text.substr(0, by)) && digits(text.substr(by + 1));
}

// Reads options and operands in any order; "--" ends the options.
class ArgumentReader {
 public:
  ArgumentReader(int argc, char* argv[]) : arguments_(argv + 1, argv + argc) {}

  std::variant<Options, UsageError> Read() {
    for (at_ = 0; at_ < arguments_.size(); ++at_) {
      const std::string_view argument = arguments_[at_];
      if (argument == "--") {
        for (++at_; at_ < arguments_.size(); ++at_) options_.operands.emplace_back(arguments_[at_]);
      } else if (argument.size() > 1 && argument[0] == '-') {
        if (auto error = ReadOption(argument)) return *error;
      } else {
        options_.operands.emplace_back(argument);
      }
    }
    if (options_.help) return options_;
    if (auto error = CheckTogether()) return *error;
    return options_;
  }

 private:
  // The value of an option that takes one: after "=", or the next argument.
  std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view name) {
    if (argument.size() > name.size()) return argument.substr(name.size() + 1);
    if (at_ + 1 == arguments_.size()) return std::nullopt;
    return std::string_view(arguments_[++at_]);
  }

  static bool Names(std::string_view argument, std::string_view name) {
    return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                                argument[name.size()] == '=');
  }

  std::optional<UsageError> ReadOption(std::string_view argument) {
    if (argument == "--help" || argument == "-h") {
      options_.help = true;
    } else if (argument == "--verbose" || argument == "-v") {
      options_.verbose = true;
    } else if (argument == "--dither") {
      options_.converter.preparation.dither = true;
    } else if (argument == "--fit") {
      // --fit's box is optional, so a box after it would be taken for a file name: the
      // workbook, named like a size, or the picture, which then seems missing.
      if (at_ + 1 < arguments_.size() && ShapedLikeABox(arguments_[at_ + 1]))
        return UsageError{"--fit takes its box joined to it: write --fit=" + arguments_[at_ + 1] + ", not --fit " +
                          arguments_[at_ + 1]};
      options_.converter.preparation.fit = kDefaultFitBox;
    } else if (argument.starts_with("--fit=")) {
      const auto box = ParseBox(argument.substr(6));
      if (!box) return UsageError{"--fit=WxH takes a box of at most 800 x 600 pixels, such as --fit=640x480, not " +
                                  Quoted(argument.substr(6))};
      options_.converter.preparation.fit = box;
    } else if (Names(argument, "--colours") || Names(argument, "--colors")) {
      const std::string_view name = argument.substr(0, std::min(argument.find('='), argument.size()));
      const auto value = ValueOf(argument, name);
      if (!value) return UsageError{std::string(name) + " needs a number of colours"};
      const auto colours = WholeNumber(*value, kFewestChosenColours, kMostChosenColours);
      if (!colours) return UsageError{std::string(name) + " takes a whole number from 2 to 64000, not " + Quoted(*value)};
      options_.converter.preparation.colours = *colours;
    } else if (Names(argument, "--cell-size")) {
      const auto value = ValueOf(argument, "--cell-size");
      if (!value) return UsageError{"--cell-size needs a size from 1 to 5"};
      const auto size = WholeNumber(*value, 1, 5);
      if (!size || value->size() != 1) return UsageError{"--cell-size takes a size from 1 to 5, not " + Quoted(*value)};
      options_.converter.cells = CellSizingOfListItem(*size - 1);
      options_.cellSizeGiven = true;
    } else if (Names(argument, "--cell-pixels")) {
      const auto value = ValueOf(argument, "--cell-pixels");
      if (!value) return UsageError{"--cell-pixels needs a number of pixels from 1 to 64"};
      const auto pixels = WholeNumber(*value, kFewestCellPixels, kMostCellPixels);
      if (!pixels) return UsageError{"--cell-pixels takes a whole number from 1 to 64, not " + Quoted(*value)};
      options_.converter.cells = SquareCellSizing(*pixels);
      options_.cellPixelsGiven = true;
    } else if (Names(argument, "--output-dir")) {
      const auto value = ValueOf(argument, "--output-dir");
      if (!value || value->empty()) return UsageError{"--output-dir needs a folder"};
      options_.outputDir = std::string(*value);
    } else {
      return UsageError{"there is no option " + Quoted(argument)};
    }
    return std::nullopt;
  }

  // What the options and operands say only together.
  std::optional<UsageError> CheckTogether() const {
    if (options_.cellSizeGiven && options_.cellPixelsGiven)
      return UsageError{"--cell-size and --cell-pixels cannot be given together: choose one"};
    if (options_.converter.preparation.dither && options_.converter.preparation.colours == 0)
      return UsageError{"--dither works with --colours N: give the number of colours too"};
    const std::vector<std::string>& operands = options_.operands;
    // An empty name names no file: most likely an unset variable in the caller's script.
    if (std::any_of(operands.begin(), operands.end(), [](const std::string& name) { return name.empty(); }))
      return UsageError{"an empty name was given for a file"};
    if (options_.outputDir && operands.empty()) return UsageError{"give the pictures to convert into the folder"};
    if (!options_.outputDir && operands.size() != 2)
      return UsageError{"give a picture and a workbook, or pictures and --output-dir DIR"};
    return std::nullopt;
  }

  std::vector<std::string> arguments_;
  std::size_t at_ = 0;
  Options options_;
};

// ---------------------------------------------------------------- telling the user

// The full path a file dialog would give for `path`.
std::string FullPath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.string();
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Why a picture file gives no picture, in words a person can act on.
std::string WhyNoPicture(const std::string& path, const PictureCheck& check) {
  switch (check.problem) {
    case PictureFileProblem::kMissing: return path + ": no such file";
    case PictureFileProblem::kFolder: return path + ": is a folder, not a picture file";
    case PictureFileProblem::kNotARegularFile:
      return path + ": is a device, pipe or socket, not a picture file";
    case PictureFileProblem::kLargerThanAnyPicture:
      return path + ": is larger than any picture file Tessarin reads (" +
             std::to_string(kLargestPictureFile >> 20) + " MB at most)";
    case PictureFileProblem::kUnreadable:
      return path + ": cannot be read (" + std::strerror(check.systemError) + ")";
    case PictureFileProblem::kCannotBeShown:
      return path + ": holds a " + SizeText(check.width, check.height) +
             " picture stored in a form Tessarin cannot show";
    case PictureFileProblem::kDamaged:
      return path + ": holds a " + SizeText(check.width, check.height) + " picture whose data is damaged";
    case PictureFileProblem::kHoldsNoPicture:
    case PictureFileProblem::kNone: break;
  }
  return path + ": holds no picture that Tessarin can read";
}

ExitCode ExitCodeOf(PictureConversionResult result) {
  switch (result) {
    case PictureConversionResult::kWritten: return kConverted;
    case PictureConversionResult::kTooLarge: return kPictureTooLarge;
    case PictureConversionResult::kOverBudget:
    case PictureConversionResult::kNoPicture:
    case PictureConversionResult::kOutOfMemory: return kNoPicture;
    case PictureConversionResult::kNotWritten:
    case PictureConversionResult::kNoSpreadsheet: break;
  }
  return kNotSaved;
}

// The line that says why a picture was not converted.
std::string WhyNotConverted(const std::string& picture, const std::string& workbook,
                            const PictureConversionOutcome& outcome, const ConverterOptions& options) {
  const PictureCheck& check = outcome.check;
  switch (outcome.result) {
    case PictureConversionResult::kTooLarge:
      return picture + " is " + SizeText(check.width, check.height) +
             " pixels; Tessarin takes pictures of at most 800 x 600 pixels. Give --fit to scale it "
             "down, or make it smaller and try again.";
    case PictureConversionResult::kOverBudget: {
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
    case PictureConversionResult::kNoSpreadsheet:
    case PictureConversionResult::kWritten: break;
  }
  return "the spreadsheet engine could not start";
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// With --verbose: what was done to the picture, indented under its line.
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

void PrintLine(std::FILE* stream, const std::string& line) { std::fprintf(stream, "%s\n", line.c_str()); }

// ---------------------------------------------------------------- one picture

// The rows being filled, on standard error when it is a terminal.
class RowProgressBar {
 public:
  RowProgressBar() : enabled_(::isatty(STDERR_FILENO) == 1) {}
  void Show(int row, int rows) {
    if (!enabled_ || rows <= 0) return;
    constexpr int kWidth = 40;
    const int filled = row * kWidth / rows;
    std::fprintf(stderr, "\r[%.*s%.*s] row %d of %d", filled, "########################################",
                 kWidth - filled, "........................................", row, rows);
    if (row == rows) std::fputc('\n', stderr);
  }

 private:
  bool enabled_;
};

// Whether writing the workbook would replace the picture itself (the same file under any
// name). The window's save dialog asks before replacing a file; here nobody is asked.
bool WorkbookIsThePicture(const std::string& picture, const std::string& workbook) {
  std::error_code notThere;
  return std::filesystem::equivalent(picture, workbook, notThere);
}

int ConvertOne(const Options& options) {
  const std::string picturePath = FullPath(options.operands[0]);
  const std::string& workbookName = options.operands[1];
  const std::string workbookPath = FullPath(workbookName);
  if (WorkbookIsThePicture(picturePath, workbookName)) {
    PrintLine(stderr, "tessarin-convert: " + workbookName + " is the picture itself (" + picturePath +
                          "); give the workbook another name");
    return kUsageError;
  }

  RowProgressBar progress;
  ApplicationLink application;
  WorkbookLink workbook;
  const PictureConversionOutcome outcome =
      ConvertPictureFile(picturePath, workbookPath, options.converter, application, workbook,
                         [&](int row, int rows) { progress.Show(row, rows); });
  if (outcome.result != PictureConversionResult::kWritten) {
    PrintLine(stderr, "tessarin-convert: " + WhyNotConverted(picturePath, workbookPath, outcome, options.converter));
    return ExitCodeOf(outcome.result);
  }
  PrintLine(stdout, workbookPath + ": " + SizeText(outcome.report.width, outcome.report.height) + " cells");
  if (options.verbose) PrintLine(stdout, WhatWasDone(outcome));
  return kConverted;
}

// ---------------------------------------------------------------- --to-picture
// The way back: the first worksheet of a workbook drawn as a picture. Self-contained: its own
// options, usage and exit codes, reached from main before anything of the other direction.

namespace to_picture {

enum ExitCode {
  kDrawn = 0,
  kWrongUsage = 1,
  kTooLarge = 2,
  kNotRead = 3,
  kNotWritten = 4,
  kRefusedAsUnsafe = 5,
};

constexpr const char* kUsage =
    "\n"
    "Usage: tessarin-convert --to-picture [--transparent] [--cell-pixels-as-shown] WORKBOOK PICTURE\n"
    "\n"
    "With --to-picture, draws the first worksheet of the .xlsx workbook WORKBOOK into PICTURE:\n"
    "every cell's fill colour becomes one pixel, the cell in row r and column c the pixel\n"
    "(c-1, r-1), from A1 to the last filled cell; cells without a fill are white. PICTURE is a\n"
    "PNG picture, or a 24-bit BMP when its name ends in .bmp, written under exactly that name.\n"
    "Colours are read as spreadsheet applications write them (rgb, indexed with the default or\n"
    "the workbook's own palette, theme with tint, auto); a patterned fill is drawn as the mix\n"
    "of its two colours seen from a distance. Gradients and conditional formats are ignored.\n"
    "\n"
    "  --transparent           cells without a fill are transparent (PNG only)\n"
    "  --cell-pixels-as-shown  each cell is as many pixels wide and high as a spreadsheet\n"
    "                          application shows it at 100 %, so the picture looks like the sheet\n"
    "\n"
    "Limits: at most 512 MB of the workbook's parts are read, the used range may hold at most\n"
    "16777216 cells, and the picture may be at most 16384 x 16384 pixels.\n"
    "\n"
    "Exit status with --to-picture: 0 drawn; 1 wrong usage; 2 used range too large for a\n"
    "picture; 3 workbook unreadable, damaged or without a filled cell; 4 picture not written;\n"
    "5 workbook refused as unsafe (a zip bomb or an XML bomb).\n";

// Whether the command asks for the way back: --to-picture among the options.
bool Wanted(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--") return false;
    if (argument == "--to-picture") return true;
  }
  return false;
}

int WrongUsage() {
  std::fputs(kUsage + 1, stderr);
  return kWrongUsage;
}

int ExitCodeFor(const WorkbookToPictureOutcome& outcome) {
  using Kind = WorkbookToPictureOutcome::Kind;
  switch (outcome.kind) {
    case Kind::kWritten: return kDrawn;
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

int Run(int argc, char* argv[], const char* otherUsage) {
  WorkbookToPictureRequest request;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(otherUsage, stdout);
      std::fputs(kUsage, stdout);
      return kDrawn;
    }
    if (argument == "--to-picture") continue;
    if (argument == "--transparent") {
      request.transparent = true;
    } else if (argument == "--cell-pixels-as-shown") {
      request.cellPixelsAsShown = true;
    } else if (argument == "--") {
      for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
    } else if (argument.size() > 1 && argument[0] == '-') {
      return WrongUsage();
    } else {
      operands.emplace_back(argument);
    }
  }
  if (operands.size() != 2 || operands[0].empty() || operands[1].empty()) return WrongUsage();
  request.workbookPath = operands[0];
  request.picturePath = operands[1];

  const WorkbookToPictureOutcome outcome = ConvertWorkbookToPicture(request);
  if (outcome.kind != WorkbookToPictureOutcome::Kind::kWritten) {
    std::fprintf(stderr, "tessarin-convert: %s\n", outcome.reason.c_str());
    return ExitCodeFor(outcome);
  }
  std::printf("%s: %d x %d pixels from %d x %d cells\n", request.picturePath.c_str(), outcome.width, outcome.height,
              outcome.columns, outcome.rows);
  return kDrawn;
}

}  // namespace to_picture

// ---------------------------------------------------------------- many pictures

// Why a folder cannot take the batch's workbooks; nothing when it can.
std::optional<std::string> WhyFolderUnusable(const std::string& folder) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) return folder + ": no such folder";
  if (!std::filesystem::is_directory(status)) return folder + ": is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return folder + ": the workbooks cannot be written there (" + std::strerror(errno) + ")";
  return std::nullopt;
}

// One bar for the whole batch on standard error, with lines printed above it. The share
// of a picture is the share of its rows filled.
class BatchProgressBar {
 public:
  explicit BatchProgressBar(std::size_t pictures) : shares_(pictures, 0.0) {}

  void RowFilled(std::size_t item, int row, int rows) {
    SetShare(item, rows > 0 ? static_cast<double>(row) / rows : 1.0);
    Draw(false);
  }
  void Finished(std::size_t item) {
    SetShare(item, 1.0);
    ++finished_;
    Draw(false);
  }
  // Prints `line` on `stream` where the bar was, and the bar again below it.
  void PrintAbove(std::FILE* stream, const std::string& line) {
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
    PrintLine(stream, line);
    std::fflush(stream);
    Draw(true);
  }
  void End() { std::fputc('\n', stderr); }

 private:
  static constexpr int kWidth = 40;

  void SetShare(std::size_t item, double share) {
    done_ += share - shares_[item];
    shares_[item] = share;
  }

  void Draw(bool always) {
    const int filled = std::clamp(static_cast<int>(done_ * kWidth / static_cast<double>(shares_.size())), 0, kWidth);
    if (!always && filled == drawnFilled_ && finished_ == drawnFinished_) return;
    drawnFilled_ = filled;
    drawnFinished_ = finished_;
    std::fprintf(stderr, "\r[%.*s%.*s] %zu of %zu pictures", filled, "########################################",
                 kWidth - filled, "........................................", finished_, shares_.size());
    std::fflush(stderr);
  }

  std::vector<double> shares_;
  double done_ = 0;  // the sum of the shares
  std::size_t finished_ = 0;
  int drawnFilled_ = -1;
  std::size_t drawnFinished_ = 0;
};

// The processor cores this process may run on: all of the machine's, unless it was
// confined to fewer (taskset, a container's share).
int AvailableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int ConvertMany(const Options& options) {
  const std::string folder = FullPath(*options.outputDir);
  if (const auto why = WhyFolderUnusable(folder)) {
    PrintLine(stderr, "tessarin-convert: --output-dir " + *why);
    return kUsageError;
  }
  std::vector<std::string> pictures;
  for (const std::string& operand : options.operands) pictures.push_back(FullPath(operand));
  const std::vector<std::string> workbooks = BatchWorkbookNames(pictures, folder);
  std::vector<BatchItem> items;
  for (std::size_t i = 0; i < pictures.size(); ++i) items.push_back({pictures[i], workbooks[i]});

  // On a terminal, one bar for the batch and only what failed (and with --verbose, what was
  // done) on lines of their own; otherwise one line per picture.
  const bool drawBar = ::isatty(STDERR_FILENO) == 1;
  const bool listWritten = !drawBar || ::isatty(STDOUT_FILENO) != 1 || options.verbose;
  BatchProgressBar bar(items.size());
  const auto print = [&](std::FILE* stream, const std::string& line) {
    drawBar ? bar.PrintAbove(stream, line) : PrintLine(stream, line);
  };
  BatchListener listener;
  if (drawBar) listener.rowFilled = [&](std::size_t item, int row, int rows) { bar.RowFilled(item, row, rows); };
  listener.finished = [&](std::size_t item, const PictureConversionOutcome& outcome) {
    const BatchItem& done = items[item];
    if (outcome.result != PictureConversionResult::kWritten) {
      print(stderr, "tessarin-convert: " + WhyNotConverted(done.picture, done.workbook, outcome, options.converter));
    } else if (listWritten) {
      std::string line = done.workbook + ": " + SizeText(outcome.report.width, outcome.report.height) +
                         " cells, from " + done.picture;
      if (options.verbose) line += "\n" + WhatWasDone(outcome);
      print(stdout, line);
    }
    if (drawBar) bar.Finished(item);
  };

  const std::vector<PictureConversionOutcome> outcomes = RunBatch(items, options.converter, AvailableCores(), listener);
  const auto written = static_cast<std::size_t>(std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) {
    return o.result == PictureConversionResult::kWritten;
  }));
  if (drawBar) {
    bar.End();
    PrintLine(stdout, std::to_string(written) + " of " + std::to_string(items.size()) + " workbooks written to " +
                          folder);
  }
  return written == items.size() ? kConverted : kSomeNotConverted;
}

std::string HelpText() { return std::string(kSynopsis) + kHelp; }

}  // namespace

int main(int argc, char* argv[]) {
  if (to_picture::Wanted(argc, argv)) return to_picture::Run(argc, argv, HelpText().c_str());
  const std::variant<Options, UsageError> read = ArgumentReader(argc, argv).Read();
  if (const auto* error = std::get_if<UsageError>(&read)) {
    std::fprintf(stderr, "tessarin-convert: %s\n%sTry 'tessarin-convert --help' for the options.\n",
                 error->message.c_str(), kSynopsis);
    return kUsageError;
  }
  const Options& options = std::get<Options>(read);
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    std::fputs(to_picture::kUsage, stdout);
    return kConverted;
  }
  InitialiseAutomation();
  return options.outputDir ? ConvertMany(options) : ConvertOne(options);
}
