// Crafted workbooks (tests/data/hostile-workbooks/, written by
// tests/data/make_hostile_workbooks.py), crafted OpenDocument spreadsheets
// (tests/data/hostile-ods/, by make_hostile_ods.py) and things that are no workbook files at
// all, sent through tessarin-convert --to-picture as a process of its own and through the
// use-case itself. Each must end in its own refusal with a one-line reason, or a picture,
// within a few seconds and in bounded memory; a refusal writes nothing.

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "render/reader/workbook_to_picture.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_workbook.h"
#include "tests/support/text_of.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Processor time, not wall time: the machines the tests run on are shared.
#ifdef TESSARIN_SANITIZED
constexpr double kSecondsAllowed = 10;  // the sanitizers slow the reader's own code down
#else
constexpr double kSecondsAllowed = 2;
#endif
constexpr long kMostResidentKb = 256 * 1024;
// What the reader may take for a sheet whose used range is small, whatever lies below it: the
// program, the libraries and the reader's tables. The sanitizers' own memory is far larger.
#ifdef TESSARIN_SANITIZED
constexpr long kMostResidentKbForASmallRange = kMostResidentKb;
#else
constexpr long kMostResidentKbForASmallRange = 24 * 1024;
#endif

struct Expectation {
  ReadFault fault;
  int exitCode;
};

// The kinds outcomes.txt names, each refused with its own kind and the command's exit code.
const std::map<std::string, Expectation>& Refusals() {
  static const std::map<std::string, Expectation> refusals = {
      {"not-a-zip", {ReadFault::kNotAZip, 3}},
      {"damaged-zip", {ReadFault::kDamagedZip, 3}},
      {"no-worksheet", {ReadFault::kNoWorksheet, 3}},
      {"zip-bomb", {ReadFault::kZipBomb, 5}},
      {"xml-bomb", {ReadFault::kXmlBomb, 5}},
      {"malformed-xml", {ReadFault::kMalformedXml, 3}},
      {"cell-outside-sheet", {ReadFault::kCellOutsideSheet, 3}},
      {"style-past-table", {ReadFault::kStylePastTable, 3}},
      {"too-large", {ReadFault::kTooLarge, 2}},
      {"nothing-to-draw", {ReadFault::kNothingToDraw, 3}},
      {"unreadable", {ReadFault::kUnreadableFile, 3}},
  };
  return refusals;
}

struct HostileCase {
  std::string label{};
  std::string outcome{};  // a key of Refusals(), or "picture"
  std::string reason{};   // part of the refusal's reason
  int width = 0;          // of a picture
  int height = 0;
  std::string corpusFile{};  // under tests/data, its folder first
  std::string (*make)(const ScratchFolder& folder) = nullptr;
  long mostResidentKb = kMostResidentKb;

  friend void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.label; }
};

std::string Label(const std::string& name) {
  std::string label;
  for (const char c : name) label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return label;
}

// The cases of the corpus in `folder`, from its outcomes.txt: "NAME FAULT WORDS..." or
// "NAME picture W H", one case a line.
std::vector<HostileCase> CorpusCases(const std::string& folder) {
  std::vector<HostileCase> cases;
  std::ifstream outcomes(TESSARIN_TEST_DATA "/" + folder + "/outcomes.txt");
  for (std::string line; std::getline(outcomes, line);) {
    const std::vector<std::string> words = Words(line);
    if (words.size() < 2) continue;
    HostileCase hostile{.label = Label(words[0]), .outcome = words[1], .corpusFile = folder + "/" + words[0]};
    if (hostile.outcome == "picture") {
      hostile.width = std::stoi(words.at(2));
      hostile.height = std::stoi(words.at(3));
    } else {
      const std::size_t start = line.find(words[1], words[0].size()) + words[1].size() + 1;
      hostile.reason = start < line.size() ? line.substr(start) : "";
    }
    cases.push_back(hostile);
  }
  return cases;
}

std::string Written(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A sheet painted at AMJ1, so 1,024 cells wide, with `rows` rows below it made by `row`: none
// of them is drawn, and none may cost memory. Formats: 1 filled, 2 without a fill.
template <typename Row>
std::vector<std::uint8_t> WideRowOver(int rows, const std::string& beforeData, Row row) {
  TestWorkbook workbook;
  workbook.styles = StylesPart({SolidFill("rgb=\"FF2E86C1\"")}, {0, 2, 0});
  std::string data = "<row r=\"1\"><c r=\"AMJ1\" s=\"1\"/></row>";
  data.reserve(static_cast<std::size_t>(rows) * 48);
  for (int number = 2; number < rows + 2; ++number) data += row(std::to_string(number));
  workbook.sheet = SheetPart(data, beforeData);
  return workbook.Zip();
}

std::vector<HostileCase> MadeCases() {
  return {
      // A filled style on every column, and a cell without a fill in each row below.
      {.label = "a_column_fill_over_100000_rows_of_cells_without_one", .outcome = "picture", .width = 1024, .height = 1,
       .make = [](const ScratchFolder& folder) {
         return Written(folder / "columns.xlsx",
                        WideRowOver(100000, "<cols><col min=\"1\" max=\"1024\" style=\"1\"/></cols>",
                                    [](const std::string& n) { return "<row r=\"" + n + "\"><c r=\"A" + n + "\"/></row>"; }));
       },
       .mostResidentKb = kMostResidentKbForASmallRange},
      // Rows filled by their own format, and cells without a fill in them.
      {.label = "row_fills_over_100000_rows_of_cells_without_one", .outcome = "picture", .width = 1024, .height = 1,
       .make = [](const ScratchFolder& folder) {
         return Written(folder / "rows.xlsx", WideRowOver(100000, "", [](const std::string& n) {
                          return "<row r=\"" + n + "\" s=\"1\" customFormat=\"1\" ht=\"9\"><c r=\"B" + n +
                                 "\" s=\"2\"/></row>";
                        }));
       },
       .mostResidentKb = kMostResidentKbForASmallRange},
      // As many entries as a zip may have: its directory read in large pieces, not byte by byte.
      {.label = "a_zip_of_100000_entries", .outcome = "picture", .width = 1, .height = 1,
       .make = [](const ScratchFolder& folder) {
         TestWorkbook workbook;
         workbook.styles = StylesPart({SolidFill("rgb=\"FF2E86C1\"")}, {0, 2});
         workbook.sheet = SheetPart("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>");
         std::vector<ZipEntry> entries = workbook.Entries();
         while (entries.size() < 100000) entries.push_back({"padding/" + std::to_string(entries.size()), "", false});
         return Written(folder / "entries.xlsx", BuildZip(entries));
       }},
      {.label = "a_folder", .outcome = "unreadable", .reason = "is a folder",
       .make = [](const ScratchFolder& folder) {
         mkdir((folder / "book.xlsx").c_str(), 0755);
         return folder / "book.xlsx";
       }},
      {.label = "a_named_pipe", .outcome = "unreadable", .reason = "pipe",
       .make = [](const ScratchFolder& folder) {
         mkfifo((folder / "book.xlsx").c_str(), 0644);
         return folder / "book.xlsx";
       }},
      {.label = "no_such_file", .outcome = "unreadable", .reason = "no such file",
       .make = [](const ScratchFolder& folder) { return folder / "missing.xlsx"; }},
      // A sparse file of 4 GB of zeros: the zip directory is looked for at its end only.
      {.label = "a_4_GB_file_of_zeros", .outcome = "not-a-zip", .reason = "not a zip container",
       .make = [](const ScratchFolder& folder) {
         const std::string path = folder / "huge.xlsx";
         std::ofstream(path).put('x');
         truncate(path.c_str(), std::int64_t{4} << 30);
         return path;
       }},
  };
}

std::vector<HostileCase> AllCases() {
  std::vector<HostileCase> cases = CorpusCases("hostile-workbooks");
  for (const HostileCase& crafted : CorpusCases("hostile-ods")) cases.push_back(crafted);
  for (const HostileCase& made : MadeCases()) cases.push_back(made);
  return cases;
}

class HostileWorkbook : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    const HostileCase& hostile = GetParam();
    workbook_ = hostile.make ? hostile.make(inputs_) : TESSARIN_TEST_DATA "/" + hostile.corpusFile;
  }

  ScratchFolder inputs_;
  ScratchFolder outputs_;
  std::string workbook_;
};

// Memory is bounded from outside: an address space the converter cannot grow past in the
// ordinary build, the sanitizer's own limits in the sanitizer build (which reserves terabytes
// of address space for itself).
ProgramOptions ConverterLimits() {
  ProgramOptions limits{.killAfterSeconds = 30};
#ifdef TESSARIN_SANITIZED
  limits.environment = {"ASAN_OPTIONS=detect_leaks=1:max_allocation_size_mb=256:hard_rss_limit_mb=512"};
#else
  limits.addressSpaceBytes = std::uint64_t{1} << 30;
#endif
  return limits;
}

TEST_P(HostileWorkbook, GetsItsOwnAnswerFromTheCommandLine) {
  const HostileCase& hostile = GetParam();
  const std::string picture = outputs_ / "drawing.png";
  const ProgramRun run =
      RunProgram({TESSARIN_BINARY_DIR "/tessarin-convert", "--to-picture", workbook_, picture}, ConverterLimits());
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.endedInTime) << "still running after 30 s";
  RecordProperty("exit", run.exitCode);
  RecordProperty("ms", static_cast<int>(run.seconds * 1000));
  RecordProperty("maxrss_kb", static_cast<int>(run.maxResidentKb));
  EXPECT_EQ(run.signal, 0) << run.err;
  EXPECT_LT(run.processorSeconds, kSecondsAllowed);
  EXPECT_LT(run.maxResidentKb, hostile.mostResidentKb);
  EXPECT_THAT(run.err, Not(HasSubstr("Sanitizer")));

  if (hostile.outcome == "picture") {
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::optional<RgbaPicture> drawn = ReadPng(picture);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->width, hostile.width);
    EXPECT_EQ(drawn->height, hostile.height);
    EXPECT_THAT(outputs_.Names(), ElementsAre("drawing.png"));
    return;
  }
  EXPECT_EQ(run.exitCode, Refusals().at(hostile.outcome).exitCode) << run.err;
  EXPECT_THAT(run.err, StartsWith("tessarin-convert: " + workbook_ + ": "));
  EXPECT_THAT(run.err, HasSubstr(hostile.reason));
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_THAT(run.out, IsEmpty());
  EXPECT_THAT(outputs_.Names(), IsEmpty()) << "a refusal wrote something";
}

TEST_P(HostileWorkbook, IsRefusedByTheUseCaseWithItsOwnKind) {
  const HostileCase& hostile = GetParam();
  const WorkbookToPictureOutcome outcome =
      ConvertWorkbookToPicture({.workbookPath = workbook_, .picturePath = outputs_ / "drawing.bmp"});
  if (hostile.outcome == "picture") {
    EXPECT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kWritten) << outcome.reason;
    EXPECT_EQ(outcome.width, hostile.width);
    EXPECT_EQ(outcome.height, hostile.height);
    return;
  }
  EXPECT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kNotRead);
  EXPECT_EQ(outcome.fault, Refusals().at(hostile.outcome).fault) << outcome.reason;
  EXPECT_THAT(outcome.reason, HasSubstr(hostile.reason));
  EXPECT_THAT(outputs_.Names(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileWorkbook, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<HostileCase>& test) { return test.param.label; });

}  // namespace
