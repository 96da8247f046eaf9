// tessarin-convert's command line read without running the program: every option in each of
// its forms, in both directions, and what is refused and why. A command line read is
// described field by field, so that two forms of one option can be seen to say the same.

#include "app/command_line/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/case_names.h"

namespace {

// Every field of a command line read, or "wrong: " and why it was refused.
std::string Described(const std::vector<std::string>& arguments) {
  const std::variant<CommandLine, UsageError> read = ReadCommandLine(arguments);
  if (const auto* error = std::get_if<UsageError>(&read)) return "wrong: " + error->message;
  const CommandLine& line = std::get<CommandLine>(read);
  std::ostringstream out;
  out << (line.direction == Direction::kWorkbookToPicture ? "to picture" : "to workbook");
  if (line.help) out << "; help";
  if (line.verbose) out << "; verbose";
  const PreparationOptions& preparation = line.converter.preparation;
  if (preparation.fit) out << "; fit " << preparation.fit->width << "x" << preparation.fit->height;
  if (preparation.colours != 0) out << "; colours " << preparation.colours;
  if (preparation.dither) out << "; dither";
  out << "; rows " << line.converter.cells.rowHeight << " pt, columns " << line.converter.cells.columnWidth;
  if (line.converter.format == SaveFormat::kOpenDocumentSpreadsheet) out << "; ods";
  if (line.outputDir) out << "; into " << *line.outputDir;
  if (line.transparent) out << "; transparent";
  if (line.cellPixelsAsShown) out << "; as shown";
  if (!line.sheet.empty()) out << "; sheet " << line.sheet;
  for (const std::string& operand : line.operands) out << " [" << operand << "]";
  return out.str();
}

struct FormsCase {
  const char* label;
  std::vector<std::vector<std::string>> forms;  // command lines that all say the same
  std::string said;
};

class OptionForms : public ::testing::TestWithParam<FormsCase> {};

TEST_P(OptionForms, SayTheSame) {
  for (const std::vector<std::string>& form : GetParam().forms) {
    SCOPED_TRACE(::testing::PrintToString(form));
    EXPECT_EQ(Described(form), GetParam().said);
  }
}

const std::string kSmallestCells = "rows 1 pt, columns 0.08";

INSTANTIATE_TEST_SUITE_P(
    EveryOption, OptionForms,
    ::testing::Values(
        FormsCase{"Plain", {{"a.jpg", "a.xlsx"}, {"--", "a.jpg", "a.xlsx"}}, "to workbook; " + kSmallestCells + " [a.jpg] [a.xlsx]"},
        FormsCase{"Colours",
                  {{"--colours", "16", "a.jpg", "a.xlsx"}, {"--colours=16", "a.jpg", "a.xlsx"},
                   {"a.jpg", "--colors", "16", "a.xlsx"}, {"a.jpg", "a.xlsx", "--colors=16"}},
                  "to workbook; colours 16; " + kSmallestCells + " [a.jpg] [a.xlsx]"},
        FormsCase{"Dither", {{"--colours", "8", "--dither", "a.jpg", "a.xlsx"}, {"--dither", "a.jpg", "a.xlsx", "--colours=8"}},
                  "to workbook; colours 8; dither; " + kSmallestCells + " [a.jpg] [a.xlsx]"},
        FormsCase{"CellSize", {{"--cell-size", "3", "a.jpg", "a.xlsx"}, {"--cell-size=3", "a.jpg", "a.xlsx"}},
                  "to workbook; rows 3 pt, columns 0.23 [a.jpg] [a.xlsx]"},
        FormsCase{"CellPixels", {{"--cell-pixels", "8", "a.jpg", "a.xlsx"}, {"a.jpg", "a.xlsx", "--cell-pixels=8"}},
                  "to workbook; rows 6 pt, columns 0.67 [a.jpg] [a.xlsx]"},
        FormsCase{"OutputDir",
                  {{"--output-dir", "out", "a.jpg", "b.png"}, {"a.jpg", "--output-dir=out", "b.png"}},
                  "to workbook; " + kSmallestCells + "; into out [a.jpg] [b.png]"},
        FormsCase{"OpenDocument",
                  {{"--format", "ods", "a.jpg", "a.xlsx"}, {"a.jpg", "a.xlsx", "--format=ods"}},
                  "to workbook; " + kSmallestCells + "; ods [a.jpg] [a.xlsx]"},
        FormsCase{"OpenDocumentByItsName", {{"a.jpg", "a.ods"}, {"--format=ods", "a.jpg", "a.ods"}},
                  "to workbook; " + kSmallestCells + "; ods [a.jpg] [a.ods]"},
        FormsCase{"OpenDocumentByItsNameInCapitals", {{"a.jpg", "Drawing.ODS"}},
                  "to workbook; " + kSmallestCells + "; ods [a.jpg] [Drawing.ODS]"},
        FormsCase{"WorkbookAsAskedWhateverItsName", {{"--format", "xlsx", "a.jpg", "a.ods"}, {"a.jpg", "a.ods", "--format=xlsx"}},
                  "to workbook; " + kSmallestCells + " [a.jpg] [a.ods]"},
        FormsCase{"NamesThatOnlyEndLikeIt", {{"a.jpg", ".ods"}}, "to workbook; " + kSmallestCells + " [a.jpg] [.ods]"},
        FormsCase{"OpenDocumentIntoAFolder", {{"--format=ods", "--output-dir", "out", "a.jpg"}},
                  "to workbook; " + kSmallestCells + "; ods; into out [a.jpg]"},
        FormsCase{"FitToTheCanvas", {{"--fit", "a.jpg", "a.xlsx"}, {"a.jpg", "a.xlsx", "--fit"}},
                  "to workbook; fit 798x598; " + kSmallestCells + " [a.jpg] [a.xlsx]"},
        FormsCase{"FitIntoABox", {{"--fit=640x480", "a.jpg", "a.xlsx"}, {"a.jpg", "--fit=640X480", "a.xlsx"}},
                  "to workbook; fit 640x480; " + kSmallestCells + " [a.jpg] [a.xlsx]"},
        FormsCase{"Verbose", {{"--verbose", "a.jpg", "a.xlsx"}, {"-v", "a.jpg", "a.xlsx"}},
                  "to workbook; verbose; " + kSmallestCells + " [a.jpg] [a.xlsx]"},
        FormsCase{"Help", {{"--help"}, {"-h"}}, "to workbook; help; " + kSmallestCells},
        FormsCase{"HelpBeforeAnythingIsChecked", {{"--help", "--dither", "a.jpg"}}, "to workbook; help; dither; " + kSmallestCells + " [a.jpg]"},
        FormsCase{"HelpBackToAPicture", {{"--to-picture", "--help"}}, "to picture; help; " + kSmallestCells},
        FormsCase{"NamesThatLookLikeOptions", {{"-", "--", "--fit"}, {"--", "-", "--fit"}},
                  "to workbook; " + kSmallestCells + " [-] [--fit]"},
        FormsCase{"ToPicture",
                  {{"--to-picture", "book.xlsx", "book.png"}, {"book.xlsx", "book.png", "--to-picture"}},
                  "to picture; " + kSmallestCells + " [book.xlsx] [book.png]"},
        FormsCase{"ToPictureWithItsOptions",
                  {{"--transparent", "--to-picture", "--cell-pixels-as-shown", "book.xlsx", "book.png"},
                   {"--to-picture", "book.xlsx", "--cell-pixels-as-shown", "book.png", "--transparent"}},
                  "to picture; " + kSmallestCells + "; transparent; as shown [book.xlsx] [book.png]"},
        FormsCase{"ToPictureOfASheet",
                  {{"--to-picture", "--sheet", "My colours", "book.xlsx", "book.png"},
                   {"book.xlsx", "--sheet=My colours", "book.png", "--to-picture"}},
                  "to picture; " + kSmallestCells + "; sheet My colours [book.xlsx] [book.png]"},
        FormsCase{"ToPictureVerbose", {{"--to-picture", "-v", "book.xlsx", "book.png"}, {"--verbose", "book.xlsx", "book.png", "--to-picture"}},
                  "to picture; verbose; " + kSmallestCells + " [book.xlsx] [book.png]"},
        FormsCase{"ToPictureAfterTheEndOfOptionsIsAName", {{"--", "--to-picture", "a.jpg"}},
                  "to workbook; " + kSmallestCells + " [--to-picture] [a.jpg]"}),
    CaseLabel());

struct RefusedCase {
  const char* label;
  std::vector<std::string> arguments;
  std::string why;
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhy) { EXPECT_EQ(Described(GetParam().arguments), "wrong: " + GetParam().why); }

INSTANTIATE_TEST_SUITE_P(
    WrongCommandLines, Refused,
    ::testing::Values(
        RefusedCase{"UnknownOption", {"--sparkle", "a.jpg", "a.xlsx"}, "there is no option \"--sparkle\""},
        RefusedCase{"UnknownOptionWithAValue", {"--sparkle=3", "a.jpg", "a.xlsx"}, "there is no option \"--sparkle=3\""},
        RefusedCase{"FlagWithAValue", {"--dither=yes", "--colours", "4", "a.jpg", "a.xlsx"}, "--dither takes no value"},
        RefusedCase{"ValueMissingAtTheEnd", {"a.jpg", "a.xlsx", "--colours"}, "--colours needs a number of colours"},
        RefusedCase{"AmericanValueMissing", {"a.jpg", "a.xlsx", "--colors"}, "--colors needs a number of colours"},
        RefusedCase{"ColoursOutOfRange", {"--colors=1", "a.jpg", "a.xlsx"}, "--colors takes a whole number from 2 to 64000, not \"1\""},
        RefusedCase{"CellSizeOutOfRange", {"--cell-size", "6", "a.jpg", "a.xlsx"}, "--cell-size takes a size from 1 to 5, not \"6\""},
        RefusedCase{"CellPixelsOutOfRange", {"--cell-pixels=65", "a.jpg", "a.xlsx"},
                    "--cell-pixels takes a whole number from 1 to 64, not \"65\""},
        RefusedCase{"FitBoxTooLarge", {"--fit=801x600", "a.jpg", "a.xlsx"},
                    "--fit=WxH takes a box of at most 800 x 600 pixels, such as --fit=640x480, not \"801x600\""},
        RefusedCase{"FitBoxApart", {"a.jpg", "--fit", "640x480"},
                    "--fit takes its box joined to it: write --fit=640x480, not --fit 640x480"},
        RefusedCase{"EmptyFolder", {"--output-dir=", "a.jpg"}, "--output-dir needs a folder"},
        RefusedCase{"UnknownFormat", {"--format", "xls", "a.jpg", "a.xls"}, "--format takes ods or xlsx, not \"xls\""},
        RefusedCase{"FormatMissing", {"a.jpg", "a.xlsx", "--format"}, "--format needs a file format, ods or xlsx"},
        RefusedCase{"FormatBackToAPicture", {"--to-picture", "--format=ods", "b.ods", "b.png"},
                    "--format does not go with --to-picture"},
        RefusedCase{"BothCellSizes", {"--cell-size=2", "--cell-pixels=4", "a.jpg", "a.xlsx"},
                    "--cell-size and --cell-pixels cannot be given together: choose one"},
        RefusedCase{"DitherAlone", {"--dither", "a.jpg", "a.xlsx"}, "--dither works with --colours N: give the number of colours too"},
        RefusedCase{"EmptyName", {"a.jpg", ""}, "an empty name was given for a file"},
        RefusedCase{"FolderWithoutPictures", {"--output-dir", "out"}, "give the pictures to convert into the folder"},
        RefusedCase{"ThreeNames", {"a.jpg", "b.jpg", "a.xlsx"}, "give a picture and a workbook, or pictures and --output-dir DIR"},
        RefusedCase{"AWorkbookOptionBackToAPicture", {"--to-picture", "--colours", "8", "b.xlsx", "b.png"},
                    "--colours does not go with --to-picture"},
        RefusedCase{"APictureOptionToAWorkbook", {"--transparent", "a.jpg", "a.xlsx"}, "--transparent works only with --to-picture"},
        RefusedCase{"ToPictureWithOneName", {"--to-picture", "b.xlsx"}, "give a workbook and a picture"},
        RefusedCase{"ASheetToAWorkbook", {"--sheet", "2", "a.jpg", "a.xlsx"}, "--sheet works only with --to-picture"},
        RefusedCase{"SheetMissingAtTheEnd", {"--to-picture", "b.xlsx", "b.png", "--sheet"},
                    "--sheet needs a sheet's name or its position from 1"},
        RefusedCase{"SheetEmpty", {"--to-picture", "--sheet=", "b.xlsx", "b.png"},
                    "--sheet needs a sheet's name or its position from 1"}),
    CaseLabel());

}  // namespace
