// tessarin-convert --to-picture run as a person runs it: arguments in, exit code, messages
// and the picture out.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/case_names.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_workbook.h"
#include "tests/support/text_of.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Path of the built converter, joined at compile time from the build folder macro and the program
// name; every run starts from it.
constexpr const char* kConverter = TESSARIN_BINARY_DIR "/tessarin-convert";

// Each test gets a fresh fixture and so its own folder_. The Names() checks depend on that folder
// holding only what the test itself put there.
class ToPictureCommand : public ::testing::Test {
 protected:
  // Takes the arguments by value so it can put the converter's path in front as the program name;
  // callers pass only what follows it.
  ProgramRun Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), kConverter);
    return RunProgram(arguments);
  }

  // A workbook whose first worksheet paints A1 red and C2 blue.
  std::string Workbook(const std::string& name = "book.xlsx") {
    TestWorkbook workbook;
    workbook.styles = StylesPart({SolidFill("rgb=\"FFFF0000\""), SolidFill("rgb=\"FF0000FF\"")}, {0, 2, 3});
    // Only A1 and C2 are written, but the used range runs from A1 to C2. The drawing therefore
    // covers 3 columns by 2 rows, and the cells in between stay unpainted, which is white in the
    // default run.
    workbook.sheet = SheetPart("<row r=\"1\"><c r=\"A1\" s=\"1\"/></row><row r=\"2\"><c r=\"C2\" s=\"2\"/></row>");
    const std::vector<std::uint8_t> bytes = workbook.Zip();
    // The file name defaults to book.xlsx, which WrongToPictureUsage expects to be the only file
    // left after a refused run.
    const std::string path = folder_ / name;
    // Written as binary with the exact byte count so the zip reaches the converter unchanged. The
    // temporary stream closes at the end of the statement, before Run starts the program.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  ScratchFolder folder_;
};

// By default each cell is one pixel, so 3 x 2 cells give a 3 x 2 picture. Rgb takes (x, y), so (2,
// 1) is C2.
TEST_F(ToPictureCommand, DrawsTheWorkbookAndSaysWhatItWrote) {
  const std::string picture = folder_ / "drawing.png";
  const ProgramRun run = Run({"--to-picture", Workbook(), picture});
  // Stops before reading a picture that a failed run would not have written; the streamed err
  // shows why it failed.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, picture + ": 3 x 2 pixels from 3 x 2 cells\n");
  EXPECT_THAT(run.err, IsEmpty());
  const std::optional<RgbaPicture> drawn = ReadPng(picture);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_EQ(drawn->Rgb(0, 0), 0xFF0000u);
  EXPECT_EQ(drawn->Rgb(1, 0), 0xFFFFFFu);
  EXPECT_EQ(drawn->Rgb(2, 1), 0x0000FFu);
}

// Options are accepted before --to-picture too. With --cell-pixels-as-shown each cell takes its
// shown size: 3 x 64 = 192 pixels wide and 2 x 20 = 40 high.
TEST_F(ToPictureCommand, TakesItsOptionsInAnyOrder) {
  const std::string picture = folder_ / "drawing.png";
  const ProgramRun run = Run({"--cell-pixels-as-shown", "--transparent", "--to-picture", Workbook(), picture});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::optional<RgbaPicture> drawn = ReadPng(picture);
  ASSERT_TRUE(drawn.has_value());
  EXPECT_TRUE(drawn->hasAlpha);
  EXPECT_EQ(drawn->width, 3 * 64);   // the default column width
  EXPECT_EQ(drawn->height, 2 * 20);  // the default row height
  // x 100 falls in column B (pixels 64 to 127) of row 1, an unpainted cell that --transparent
  // leaves fully transparent. (5, 5) lies inside the red A1 and is opaque.
  EXPECT_EQ(drawn->Alpha(100, 5), 0);
  EXPECT_EQ(drawn->Alpha(5, 5), 255);
}

// Three tabs: a hidden one painted red, one painted green, and one painted blue.
std::string ThreeTabs(const ScratchFolder& folder, int activeTab) {
  // Each sheet paints only A1, so every picture is 1 x 1 and its single pixel shows which sheet
  // was drawn.
  auto painted = [](int style) { return SheetPart("<row r=\"1\"><c r=\"A1\" s=\"" + std::to_string(style) + "\"/></row>"); };
  const std::vector<std::uint8_t> bytes = SheetTabsWorkbook(
      StylesPart({SolidFill("rgb=\"FFFF0000\""), SolidFill("rgb=\"FF00FF00\""), SolidFill("rgb=\"FF0000FF\"")}, {0, 2, 3, 4}),
      {{"Hidden", "hidden", painted(1)}, {"Green", "", painted(2)}, {"Blue", "", painted(3)}}, activeTab);
  const std::string path = folder / "tabs.xlsx";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// With the hidden sheet as the active tab, Green, the first visible sheet, is drawn; with tab 2
// active, Blue is drawn. --sheet picks even a hidden sheet by a name in another case, and
// --sheet=2 counts from 1.
TEST_F(ToPictureCommand, DrawsTheSheetShownOnOpeningOrTheOneAskedForAndSaysWhichWithVerbose) {
  struct Asked {
    std::vector<std::string> options;
    int activeTab;
    std::uint32_t colour;
    std::string said;
  };
  for (const Asked& asked : std::vector<Asked>{
           {{}, 0, 0x00FF00, "  sheet 2 of 3, \"Green\": the first visible worksheet"},
           {{}, 2, 0x0000FF, "  sheet 3 of 3, \"Blue\": the tab the workbook opens on"},
           {{"--sheet", "hidden"}, 2, 0xFF0000, "  sheet 1 of 3, \"Hidden\": the one asked for"},
           {{"--sheet=2"}, 2, 0x00FF00, "  sheet 2 of 3, \"Green\": the one asked for"}}) {
    const std::string picture = folder_ / "drawing.png";
    std::vector<std::string> arguments{"--to-picture", "--verbose", ThreeTabs(folder_, asked.activeTab), picture};
    // The options go in at position 1, after --to-picture and before --verbose and the operands.
    arguments.insert(arguments.begin() + 1, asked.options.begin(), asked.options.end());
    const ProgramRun run = Run(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // --verbose adds a second line, indented by two spaces, giving the sheet's 1-based number, its
    // name and why it was chosen.
    EXPECT_EQ(run.out, picture + ": 1 x 1 pixels from 1 x 1 cells\n" + asked.said + "\n");
    const std::optional<RgbaPicture> drawn = ReadPng(picture);
    ASSERT_TRUE(drawn.has_value());
    EXPECT_EQ(drawn->Rgb(0, 0), asked.colour) << asked.said;
  }
}

// An unknown name and a number past the last of three sheets both exit 1. Each gives one line
// listing every sheet by number, marks the hidden one, and leaves nothing beside the workbook.
TEST_F(ToPictureCommand, ASheetTheWorkbookDoesNotHaveIsAWrongUsageThatListsItsSheets) {
  for (const char* sheet : {"Purple", "4"}) {
    const ProgramRun run = Run({"--to-picture", "--sheet", sheet, ThreeTabs(folder_, 0), folder_ / "drawing.png"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr("its sheets are 1 \"Hidden\" (hidden), 2 \"Green\", 3 \"Blue\"\n"));
    // The first newline being the last character shows that standard error is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(folder_.Names(), std::set<std::string>{"tabs.xlsx"});
  }
}

// Plain --help and --help after --to-picture both print the full help, covering both directions,
// on standard output with exit 0.
TEST_F(ToPictureCommand, HelpShowsBothDirectionsOnStandardOutput) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"--to-picture", "--help"}}) {
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_THAT(run.out, AllOf(StartsWith("Usage: tessarin-convert [OPTIONS] PICTURE WORKBOOK"),
                               HasSubstr("Usage: tessarin-convert --to-picture [--sheet NAME|N] [--transparent] "
                                         "[--cell-pixels-as-shown]"),
                               HasSubstr("  --sheet NAME|N"),
                               HasSubstr("Gradients and conditional formats are ignored"),
                               HasSubstr("5 workbook refused as unsafe")));
    EXPECT_THAT(run.err, IsEmpty());
  }
}

// Wrong usage: what is wrong on standard error (with the usage when the command line itself
// is wrong), exit code 1, and nothing written. "WORKBOOK" and "PICTURE" stand for a real
// workbook and a picture path in the scratch folder.
struct UsageCase {
  // What PrintTo prints for the case in gtest's messages.
  const char* label;
  std::vector<std::string> arguments;
  // An empty error, as in the last two cases, checks only the "tessarin-convert: " prefix.
  std::string error;  // how standard error starts

  friend void PrintTo(const UsageCase& usage, std::ostream* out) { *out << usage.label; }
};

class WrongToPictureUsage : public ToPictureCommand, public ::testing::WithParamInterface<UsageCase> {};

// The placeholder words become real paths before the run; BMP gives a path ending in .bmp, used to
// pair --transparent with a bitmap.
TEST_P(WrongToPictureUsage, SaysWhyAndWritesNothing) {
  const std::string workbook = Workbook();
  std::vector<std::string> arguments = GetParam().arguments;
  for (std::string& argument : arguments) {
    if (argument == "WORKBOOK") argument = workbook;
    if (argument == "PICTURE") argument = folder_ / "drawing.png";
    if (argument == "BMP") argument = folder_ / "drawing.bmp";
  }
  const ProgramRun run = Run(arguments);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, StartsWith("tessarin-convert: " + GetParam().error));
  EXPECT_THAT(run.out, IsEmpty());
  // book.xlsx, made by Workbook() above, must remain the only file, so no picture, not even a
  // partial one, was written.
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"book.xlsx"});
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongToPictureUsage,
    ::testing::Values(
        UsageCase{"NothingButTheOption", {"--to-picture"}, "give a workbook and a picture\nUsage: tessarin-convert --to-picture"},
        UsageCase{"OnlyTheWorkbook", {"--to-picture", "WORKBOOK"}, "give a workbook and a picture\n"},
        UsageCase{"ThreeOperands", {"--to-picture", "WORKBOOK", "PICTURE", "PICTURE"}, "give a workbook and a picture\n"},
        UsageCase{"UnknownOption", {"--to-picture", "--gradients", "WORKBOOK", "PICTURE"},
                  "there is no option \"--gradients\"\nUsage: tessarin-convert --to-picture"},
        UsageCase{"CellSizeBelongsToTheOtherWay", {"--to-picture", "--cell-size", "3", "WORKBOOK", "PICTURE"},
                  "--cell-size does not go with --to-picture\n"},
        UsageCase{"EmptyPictureName", {"--to-picture", "WORKBOOK", ""}, "an empty name was given for a file\n"},
        UsageCase{"TransparentBitmap", {"--to-picture", "--transparent", "WORKBOOK", "BMP"}, ""},
        UsageCase{"PictureIsTheWorkbook", {"--to-picture", "WORKBOOK", "WORKBOOK"}, ""}),
    CaseLabel());

// A picture that cannot be written exits 4, and a workbook that cannot be read exits 3.
TEST_F(ToPictureCommand, AFailedWriteLeavesNothingAndKeepsWhatWasThere) {
  const std::string workbook = Workbook();
  // A folder that is not there: exit 4 and one line.
  const ProgramRun missing = Run({"--to-picture", workbook, folder_ / "no-folder/drawing.png"});
  EXPECT_EQ(missing.exitCode, 4);
  EXPECT_THAT(missing.err, HasSubstr("does not exist"));
  EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1);
  // A picture name that is a folder.
  mkdir((folder_ / "drawing.png").c_str(), 0755);
  const ProgramRun folder = Run({"--to-picture", workbook, folder_ / "drawing.png"});
  EXPECT_EQ(folder.exitCode, 4);
  EXPECT_THAT(folder.err, HasSubstr("that name belongs to a folder"));
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"book.xlsx", "drawing.png"}));
  // A workbook that cannot be read leaves an earlier picture as it was.
  const std::string earlier = folder_ / "earlier.png";
  std::ofstream(earlier) << "an earlier picture";
  // missing.xlsx is never created, so the read fails and earlier.png must keep its text.
  const ProgramRun unread = Run({"--to-picture", folder_ / "missing.xlsx", earlier});
  EXPECT_EQ(unread.exitCode, 3);
  EXPECT_EQ(FileText(earlier), "an earlier picture");
}

// The upper-case .BMP ending still gives a bitmap. The earlier file is replaced whole, keeps its
// 0640 permissions, and leaves no other file beside it.
TEST_F(ToPictureCommand, ReplacesAnEarlierPictureWhole) {
  const std::string picture = folder_ / "drawing.BMP";
  std::ofstream(picture) << "an earlier picture";
  chmod(picture.c_str(), 0640);
  const ProgramRun run = Run({"--to-picture", Workbook(), picture});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string written = FileText(picture);
  EXPECT_EQ(written.substr(0, 2), "BM");
  // 54 header bytes, then rows of 3 pixels x 3 bytes = 9, padded to a multiple of 4, which is 12;
  // two rows give 54 + 24 = 78 bytes.
  EXPECT_EQ(written.size(), 54u + 2 * 12);  // two rows of 3 pixels, padded to 12 bytes
  struct stat status {};
  stat(picture.c_str(), &status);
  // Masking with 0777 keeps only the permission bits.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"book.xlsx", "drawing.BMP"}));
}

}  // namespace
