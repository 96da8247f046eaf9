// The web edition's API bound to JavaScript, once (embind): a picture's bytes to a workbook's
// bytes in steps, a workbook's bytes back to a picture, and tessarin-convert's whole command
// for the Node command. Options are given as tessarin-convert's own arguments and read by
// its option reader; refusals carry its exit code and its message, and what the page needs
// to say them in its own words.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/command_line/outcomes.h"
#include "app/convert/commands.h"
#include "web/picture_to_workbook.h"
#include "web/workbook_drawing.h"

using emscripten::val;

namespace {

// The names a conversion's files go by in its messages when the caller gives none.
constexpr const char* kPictureName = "picture";
constexpr const char* kWorkbookName = "workbook.xlsx";

std::vector<std::string> Strings(const val& array) {
  std::vector<std::string> strings;
  if (array.isUndefined() || array.isNull()) return strings;
  const int length = array["length"].as<int>();
  for (int i = 0; i < length; ++i) strings.push_back(array[i].as<std::string>());
  return strings;
}

// The text of `object[name]`, or `otherwise` when there is none.
std::string FieldOr(const val& object, const char* name, const char* otherwise) {
  if (object.isUndefined() || object.isNull() || object.typeOf().as<std::string>() != "object") return otherwise;
  const val value = object[name];
  return value.isString() ? value.as<std::string>() : std::string(otherwise);
}

// A copy of `bytes` as a Uint8Array of JavaScript's own, valid after the C++ side is gone.
val BytesOf(std::string_view bytes) {
  const val view(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
  return val::global("Uint8Array").new_(view);
}

// A refusal: tessarin-convert's exit code and its line, without the program's name.
val Refusal(int exitCode, const std::string& message) {
  val refusal = val::object();
  refusal.set("ok", false);
  refusal.set("exitCode", exitCode);
  refusal.set("message", message);
  return refusal;
}

val UsageRefusal(const UsageError& error) { return Refusal(kWrongUsage, error.message); }

// The command line of `options` (tessarin-convert's own arguments) around two stand-in names,
// read by its option reader.
std::variant<CommandLine, UsageError> ReadOptions(const val& options, std::vector<std::string> names) {
  std::vector<std::string> arguments = Strings(options);
  arguments.emplace_back("--");
  for (std::string& name : names) arguments.push_back(std::move(name));
  return ReadCommandLine(arguments);
}

const char* ResultName(PictureConversionResult result) {
  switch (result) {
    case PictureConversionResult::kWritten: return "written";
    case PictureConversionResult::kTooLarge: return "tooLarge";
    case PictureConversionResult::kOverBudget: return "overBudget";
    case PictureConversionResult::kNoPicture: return "noPicture";
    case PictureConversionResult::kOutOfMemory: return "outOfMemory";
    case PictureConversionResult::kNotWritten: return "notWritten";
    case PictureConversionResult::kNoSpreadsheet: break;
  }
  return "noSpreadsheet";
}

const char* ProblemName(PictureFileProblem problem) {
  switch (problem) {
    case PictureFileProblem::kNone: return "none";
    case PictureFileProblem::kMissing: return "missing";
    case PictureFileProblem::kFolder: return "folder";
    case PictureFileProblem::kNotARegularFile: return "notARegularFile";
    case PictureFileProblem::kLargerThanAnyPicture: return "largerThanAnyPicture";
    case PictureFileProblem::kUnreadable: return "unreadable";
    case PictureFileProblem::kHoldsNoPicture: return "holdsNoPicture";
    case PictureFileProblem::kCannotBeShown: return "cannotBeShown";
    case PictureFileProblem::kDamaged: break;
  }
  return "damaged";
}

// What was done to the picture, and how it went, as one object.
val Described(const PictureConversionOutcome& outcome) {
  val described = val::object();
  described.set("result", ResultName(outcome.result));
  described.set("problem", ProblemName(outcome.check.problem));
  described.set("pictureWidth", outcome.check.width);
  described.set("pictureHeight", outcome.check.height);
  const PreparationReport& report = outcome.report;
  described.set("width", report.width);
  described.set("height", report.height);
  described.set("fitted", report.fitted);
  described.set("coloursChosen", report.coloursChosen);
  described.set("colours", report.colours);
  val error = val::object();
  error.set("mean", report.colourError.mean);
  error.set("largest", report.colourError.largest);
  described.set("colourError", error);
  described.set("rowsFilled", outcome.rows);
  return described;
}

// One picture converted in steps, for JavaScript: prepare, fillRows until it returns false,
// save; or cancel.
class PictureJob {
 public:
  // {ok: true, rows, columns, ...what was done} when rows are to be filled; otherwise a refusal
  // with its exit code and message. `names` ({picture, workbook}) are what messages call the
  // files; `onRow(row, rows)` is told each row as it is filled.
  val Prepare(const val& picture, const val& options, const val& names, const val& onRow) {
    pictureName_ = FieldOr(names, "picture", kPictureName);
    workbookName_ = FieldOr(names, "workbook", kWorkbookName);
    const std::variant<CommandLine, UsageError> read = ReadOptions(options, {pictureName_, workbookName_});
    if (const auto* wrong = std::get_if<UsageError>(&read)) return UsageRefusal(*wrong);
    const CommandLine& command = std::get<CommandLine>(read);
    if (command.help || command.outputDir || command.direction != Direction::kPictureToWorkbook) {
      return Refusal(kWrongUsage, "one picture is converted here: give only the options of a conversion");
    }
    options_ = command.converter;
    std::function<void(int, int)> rowFilled;
    if (onRow.typeOf().as<std::string>() == "function") {
      rowFilled = [onRow](int row, int rows) { onRow(row, rows); };
    }
    if (!conversion_.Prepare(picture.as<std::string>(), options_, std::move(rowFilled))) return Refused();
    val ready = Described(conversion_.Outcome());
    ready.set("ok", true);
    ready.set("rows", conversion_.Rows());
    ready.set("columns", conversion_.Columns());
    return ready;
  }

  // {width, height, pixels}: the picture as its cells will show it, RGBA, for a canvas.
  val Preview() const {
    const std::vector<std::uint8_t> pixels = conversion_.PreviewPixels();
    val preview = val::object();
    preview.set("width", conversion_.Columns());
    preview.set("height", conversion_.Rows());
    const val view(emscripten::typed_memory_view(pixels.size(), pixels.data()));
    preview.set("pixels", val::global("Uint8ClampedArray").new_(view));
    return preview;
  }

  bool FillRows(int most) { return conversion_.FillRows(most); }

  // {ok: true, workbook: Uint8Array, line, ...what was done}, or a refusal.
  val Save() {
    const std::optional<std::string> workbook = conversion_.Save();
    if (!workbook) return Refused();
    val saved = Described(conversion_.Outcome());
    saved.set("ok", true);
    saved.set("workbook", BytesOf(*workbook));
    saved.set("line", ConvertedLine(workbookName_, conversion_.Outcome()));
    saved.set("whatWasDone", WhatWasDone(conversion_.Outcome()));
    return saved;
  }

  void Cancel() { conversion_.Cancel(); }

 private:
  val Refused() const {
    const PictureConversionOutcome& outcome = conversion_.Outcome();
    val refusal = Refusal(ExitCodeOf(outcome.result),
                          WhyNotConverted(pictureName_, workbookName_, outcome, options_));
    const val described = Described(outcome);
    val::global("Object").call<void>("assign", refusal, described);
    return refusal;
  }

  PictureToWorkbook conversion_;
  ConverterOptions options_;
  std::string pictureName_ = kPictureName;
  std::string workbookName_ = kWorkbookName;
};

// A workbook's bytes drawn as a picture: {ok: true, picture: Uint8Array, line, width, height,
// columns, rows}, or a refusal. `options` are --to-picture's own (--transparent,
// --cell-pixels-as-shown); `names` ({workbook, picture}) are what messages call the files,
// and a picture name ending in ".bmp" asks for a BMP.
val DrawWorkbookBytes(const val& workbook, const val& options, const val& names) {
  WorkbookDrawingRequest request;
  request.workbookName = FieldOr(names, "workbook", kWorkbookName);
  request.pictureName = FieldOr(names, "picture", "picture.png");
  std::vector<std::string> arguments = Strings(options);
  arguments.insert(arguments.begin(), "--to-picture");
  arguments.insert(arguments.end(), {"--", request.workbookName, request.pictureName});
  const std::variant<CommandLine, UsageError> read = ReadCommandLine(arguments);
  if (const auto* wrong = std::get_if<UsageError>(&read)) return UsageRefusal(*wrong);
  const CommandLine& command = std::get<CommandLine>(read);
  if (command.help || command.direction != Direction::kWorkbookToPicture) {
    return Refusal(kWrongUsage, "one workbook is drawn here: give only the options of the way back");
  }
  request.transparent = command.transparent;
  request.cellPixelsAsShown = command.cellPixelsAsShown;
  request.sheet = command.sheet;
  const std::string& name = request.pictureName;
  request.bmp = name.size() >= 4 && (name.ends_with(".bmp") || name.ends_with(".BMP"));

  const DrawnWorkbook drawn = DrawWorkbook(workbook.as<std::string>(), request);
  if (drawn.outcome.kind != WorkbookToPictureOutcome::Kind::kWritten) {
    return Refusal(ExitCodeOf(drawn.outcome), drawn.outcome.reason);
  }
  val result = val::object();
  result.set("ok", true);
  result.set("picture", BytesOf(drawn.picture));
  result.set("line", DrawnLine(request.pictureName, drawn.outcome));
  result.set("width", drawn.outcome.width);
  result.set("height", drawn.outcome.height);
  result.set("columns", drawn.outcome.columns);
  result.set("rows", drawn.outcome.rows);
  // The sheet drawn, and the workbook's worksheets in the order of their tabs to choose from.
  const std::vector<SheetEntry>& sheets = drawn.outcome.sheets;
  const int index = drawn.outcome.sheetIndex;
  result.set("sheet", index >= 0 && index < static_cast<int>(sheets.size()) ? sheets[index].name : std::string());
  val worksheets = val::array();
  for (const SheetEntry& sheet : sheets) {
    if (sheet.kind == SheetKind::kWorksheet) worksheets.call<void>("push", sheet.name);
  }
  result.set("sheets", worksheets);
  return result;
}

// tessarin-convert's whole command over the files the module sees (the Node command mounts
// the machine's folders): its exit code, everything it printed flushed.
int RunCommand(const val& arguments) {
  const std::vector<std::string> strings = Strings(arguments);
  const int code = RunTessarinConvert(strings);
  std::fflush(stdout);
  std::fflush(stderr);
  return code;
}

}  // namespace

EMSCRIPTEN_BINDINGS(tessarin) {
  emscripten::class_<PictureJob>("PictureJob")
      .constructor<>()
      .function("prepare", &PictureJob::Prepare)
      .function("preview", &PictureJob::Preview)
      .function("fillRows", &PictureJob::FillRows)
      .function("save", &PictureJob::Save)
      .function("cancel", &PictureJob::Cancel);
  emscripten::function("drawWorkbook", &DrawWorkbookBytes);
  emscripten::function("runCommand", &RunCommand);
}
