// tessarin-convert's options for people who convert many pictures, run as a person would
// run them: fitting large pictures, choosing colours, square cells, many pictures into a
// folder. Workbooks are read back by openpyxl.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/case_names.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/ods_reader.h"
#include "tests/support/png_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_of.h"
#include "tests/support/workbook_reader.h"

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The converter's path is built at compile time by joining the string literal that the
// TESSARIN_BINARY_DIR macro expands to with "/tessarin-convert". Convert puts it in front of every
// argument list.
constexpr const char* kConverter = TESSARIN_BINARY_DIR "/tessarin-convert";

// Four quadrants of clearly different colours.
ColourValue Quadrant(int x, int y, int width, int height) {
  // The split is at half of each side, so for width 1600 the columns 800 to 1599 are "right". The
  // top row is red (220,30,30) on the left and green on the right. The bottom row is blue on the
  // left and yellow on the right, so each corner of a converted picture can be checked against one
  // colour.
  const bool right = x >= width / 2, bottom = y >= height / 2;
  if (!bottom) return right ? MakeColourValue(30, 200, 40) : MakeColourValue(220, 30, 30);
  return right ? MakeColourValue(240, 220, 40) : MakeColourValue(30, 40, 210);
}

PictureColours QuadrantsOf(int width, int height) {
  // Width and height are captured by value, so the returned colour function stays valid after this
  // call returns and can be handed to the picture writers.
  return [=](int x, int y) { return Quadrant(x, y, width, height); };
}

ColourValue Gradient(int x, int y) {
  // The divisors suit a 200 × 150 picture, so each channel runs from 0 to 255. For example, x =
  // 199 gives 255 and x = 100 gives 25500 / 199 = 128 by integer division, while x + y reaches at
  // most 199 + 149 = 348. Larger pictures would push the values past 255 before the cast.
  return MakeColourValue(static_cast<std::uint8_t>(x * 255 / 199), static_cast<std::uint8_t>(y * 255 / 149),
                         static_cast<std::uint8_t>((x + y) * 255 / 348));
}

// "RRGGBB" of a cell's fill as openpyxl reports it ("A1 solid FFRRGGBB").
ColourValue FillOf(const std::string& reported) {
  // The third word is the ARGB text, and at() throws if the report has fewer than three words.
  const std::string argb = Words(reported).at(2);
  // Each channel is two hexadecimal digits. Starting at 2 skips the alpha pair, so "FF1E28D2"
  // gives 0x1E = 30, 0x28 = 40 and 0xD2 = 210, the bottom-left blue.
  const auto channel = [&](int at) { return static_cast<std::uint8_t>(std::stoi(argb.substr(at, 2), nullptr, 16)); };
  return MakeColourValue(channel(2), channel(4), channel(6));
}

bool Near(ColourValue a, ColourValue b, int tolerance) {
  // All three channels must each lie within the tolerance, which is inclusive. JPEG tests use this
  // instead of equality because the format is lossy.
  return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
         std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

std::set<std::string> DistinctFills(const WorkbookFacts& facts) {
  std::set<std::string> fills;
  // Only the ARGB word of each cell goes into the set, so the set's size is the number of
  // different fill colours in the workbook.
  for (const std::string& cell : facts.Values("cell")) fills.insert(Words(cell).at(2));
  return fills;
}

class ConverterOptions : public ::testing::Test {
 protected:
  // The suite removes both display variables from this process's environment once, before its
  // first test, so every conversion here starts without a graphical session to find.
  static void SetUpTestSuite() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }

  ProgramRun Convert(std::vector<std::string> arguments, const ProgramOptions& options = {}) {
    // The arguments are taken by value, so adding the converter as the first argument never
    // changes the caller's vector.
    arguments.insert(arguments.begin(), kConverter);
    return RunProgram(arguments, options);
  }

  // A new fixture is built for each test, so each test gets its own scratch folder, and the
  // Names() checks see only what that test and its conversions created.
  ScratchFolder folder_;
};

// ---------------------------------------------------------------- wrong values

struct WrongCase {
  const char* label;
  // The placeholders are replaced inside the test, because the real paths only exist once the
  // scratch folder does.
  std::vector<std::string> arguments;  // PICTURE, WORKBOOK and DIR stand for real paths
  // This text is matched as a prefix just after "tessarin-convert: ", so a short stem like
  // "--colours takes" is enough for cases that only need to reach the right message.
  const char* problem;                 // what the first line says
};

class WrongValues : public ConverterOptions, public ::testing::WithParamInterface<WrongCase> {};

// Each is refused before anything is read or written: exit code 1, what is wrong, the usage.
TEST_P(WrongValues, AreRefusedWithWhatIsWrong) {
  // The picture and an empty "out" folder are the only entries made here, so the final checks
  // prove the refused run created and wrote nothing, whether a single workbook or a batch folder
  // was asked for.
  const std::string picture = WriteBmp(folder_ / "picture.bmp", 3, 2);
  fs::create_directory(folder_ / "out");
  std::vector<std::string> arguments = GetParam().arguments;
  // A single argument can match only one placeholder, so the three ifs never rewrite the same
  // argument twice.
  for (std::string& argument : arguments) {
    if (argument == "PICTURE") argument = picture;
    if (argument == "WORKBOOK") argument = folder_ / "out.xlsx";
    if (argument == "DIR") argument = folder_ / "out";
  }

  const ProgramRun result = Convert(arguments);

  // Exit code 1 is the refusal of a wrong command line. It is also what UnusableFolder expects for
  // folders that cannot be used.
  EXPECT_EQ(result.exitCode, 1);
  // The usage text must follow on a later line of standard error, after the one-line reason.
  EXPECT_THAT(result.err, AllOf(StartsWith(std::string("tessarin-convert: ") + GetParam().problem),
                                HasSubstr("\nUsage: tessarin-convert")));
  EXPECT_THAT(result.out, IsEmpty());
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"picture.bmp", "out"}));
  EXPECT_THAT(folder_.Names(folder_ / "out"), IsEmpty());
}

// The range ends are checked on both sides: 1 and 64001 for --colours, 0 and 65 for --cell-pixels,
// and 801 and 601 against an 800 × 600 box. "--colors" is refused with its own spelling in the
// message. A separate "--fit 640x480" is told apart from a picture name even with an uppercase X
// and even when the box is too large, and the hint echoes the box as written.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongValues,
    ::testing::Values(
        WrongCase{"OneColour", {"--colours", "1", "PICTURE", "WORKBOOK"},
                  "--colours takes a whole number from 2 to 64000, not \"1\""},
        WrongCase{"TooManyColours", {"--colours=64001", "PICTURE", "WORKBOOK"}, "--colours takes"},
        WrongCase{"ColoursNotANumber", {"--colours", "lots", "PICTURE", "WORKBOOK"}, "--colours takes"},
        WrongCase{"ColoursNegative", {"--colours=-5", "PICTURE", "WORKBOOK"}, "--colours takes"},
        WrongCase{"ColoursWithoutAValue", {"PICTURE", "WORKBOOK", "--colours"}, "--colours needs"},
        WrongCase{"ColorsSpelledTheAmericanWay", {"--colors", "0", "PICTURE", "WORKBOOK"}, "--colors takes"},
        WrongCase{"DitherWithoutColours", {"--dither", "PICTURE", "WORKBOOK"}, "--dither works with --colours"},
        WrongCase{"FitWiderThanTheWindow", {"--fit=801x600", "PICTURE", "WORKBOOK"}, "--fit=WxH takes a box"},
        WrongCase{"FitHigherThanTheWindow", {"--fit=800x601", "PICTURE", "WORKBOOK"}, "--fit=WxH takes a box"},
        WrongCase{"FitOfNothing", {"--fit=0x100", "PICTURE", "WORKBOOK"}, "--fit=WxH takes a box"},
        WrongCase{"FitOfOneSide", {"--fit=640", "PICTURE", "WORKBOOK"}, "--fit=WxH takes a box"},
        WrongCase{"FitEmpty", {"--fit=", "PICTURE", "WORKBOOK"}, "--fit=WxH takes a box"},
        WrongCase{"FitWithItsBoxApartLast", {"PICTURE", "--fit", "640x480"},
                  "--fit takes its box joined to it: write --fit=640x480, not --fit 640x480"},
        WrongCase{"FitWithItsBoxApartFirst", {"--fit", "640X480", "PICTURE", "WORKBOOK"},
                  "--fit takes its box joined to it: write --fit=640X480"},
        WrongCase{"FitWithABoxTooLargeApart", {"--fit", "1024x768", "PICTURE", "WORKBOOK"}, "--fit takes its box joined"},
        WrongCase{"CellPixelsZero", {"--cell-pixels", "0", "PICTURE", "WORKBOOK"},
                  "--cell-pixels takes a whole number from 1 to 64"},
        WrongCase{"CellPixelsTooMany", {"--cell-pixels=65", "PICTURE", "WORKBOOK"}, "--cell-pixels takes"},
        WrongCase{"BothCellOptions", {"--cell-size", "2", "--cell-pixels", "4", "PICTURE", "WORKBOOK"},
                  "--cell-size and --cell-pixels cannot be given together"},
        WrongCase{"AFolderWithoutPictures", {"--output-dir", "DIR"}, "give the pictures"},
        WrongCase{"AnEmptyFolderName", {"--output-dir=", "PICTURE"}, "--output-dir needs a folder"},
        WrongCase{"ThreeNamesWithoutAFolder", {"PICTURE", "PICTURE", "WORKBOOK"},
                  "give a picture and a workbook, or pictures and --output-dir DIR"}),
    CaseLabel());

// ---------------------------------------------------------------- --fit

TEST_F(ConverterOptions, FitScalesALargePictureIntoTheCanvasOrAGivenBox) {
  const std::string picture = WriteBmp(folder_ / "large.bmp", 1600, 1200, QuadrantsOf(1600, 1200));

  // Without a box, --fit alone still takes the next word as the picture and fits the picture to
  // the canvas. The height follows from the width at 4:3: 797 × 1200 / 1600 = 597.75, which is
  // reported as 598.
  const ProgramRun canvas = Convert({"--fit", picture, folder_ / "canvas.xlsx"});
  ASSERT_EQ(canvas.exitCode, 0) << canvas.err;
  EXPECT_EQ(canvas.out, folder_ / "canvas.xlsx" + ": 797 x 598 cells\n");

  const std::string workbook = folder_ / "box.xlsx";
  // With a 200 × 100 box the height limits the size: 100 rows and 100 × 1600 / 1200 = 133.3, so
  // 133 columns. Column EC is 5 × 26 + 3 = 133, so A1, EC1, A100 and EC100 are the four corner
  // cells.
  const ProgramRun box = Convert({"--fit=200x100", picture, workbook});
  ASSERT_EQ(box.exitCode, 0) << box.err;
  const WorkbookFacts facts = ReadWorkbook("openpyxl", workbook, {"A1", "EC1", "A100", "EC100"});
  ASSERT_EQ(facts.exitCode, 0);
  EXPECT_THAT(facts.Values("rows"), ElementsAre("100 columns 133"));
  const std::vector<std::string> corners = facts.Values("cell");
  ASSERT_THAT(corners, SizeIs(4));
  // A BMP is lossless and each corner lies deep inside one quadrant, so scaling must give the
  // exact source colour there, not a blend.
  EXPECT_EQ(FillOf(corners[0]), Quadrant(0, 0, 1600, 1200));
  EXPECT_EQ(FillOf(corners[1]), Quadrant(1599, 0, 1600, 1200));
  EXPECT_EQ(FillOf(corners[2]), Quadrant(0, 1199, 1600, 1200));
  EXPECT_EQ(FillOf(corners[3]), Quadrant(1599, 1199, 1600, 1200));
}

// A picture within the box is converted cell for cell as without --fit.
TEST_F(ConverterOptions, FitNeverEnlargesAPicture) {
  const std::string picture = WriteBmp(folder_ / "small.bmp", 30, 20);
  // Both runs convert the same 30 × 20 picture, and every cell is compared, so --fit must leave a
  // small picture unchanged.
  ASSERT_EQ(Convert({picture, folder_ / "plain.xlsx"}).exitCode, 0);
  ASSERT_EQ(Convert({"--fit", picture, folder_ / "fitted.xlsx"}).exitCode, 0);
  const WorkbookFacts plain = ReadWorkbook("openpyxl", folder_ / "plain.xlsx", {"all"});
  const WorkbookFacts fitted = ReadWorkbook("openpyxl", folder_ / "fitted.xlsx", {"all"});
  ASSERT_EQ(fitted.exitCode, 0);
  EXPECT_THAT(fitted.Values("rows"), ElementsAre("20 columns 30"));
  EXPECT_EQ(fitted.Values("cell"), plain.Values("cell"));
}

// A 24-megapixel photo is decoded at a quarter of its size: the whole conversion needs far
// less than the 96 MB its full size would take.
TEST_F(ConverterOptions, FitsALargePhotoWithoutAFullSizeBuffer) {
  // Held at four bytes a pixel, 6000 × 4000 is 96,000,000 bytes. The fitted size keeps the 3:2
  // shape: 798 × 4000 / 6000 = 532 exactly.
  const std::string photo = WriteJpeg(folder_ / "photo.jpg", 6000, 4000, QuadrantsOf(6000, 4000));
  const ProgramRun result = Convert({"--fit", photo, folder_ / "photo.xlsx"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, folder_ / "photo.xlsx" + ": 798 x 532 cells\n");
#ifndef TESSARIN_SANITIZED  // the sanitizers' shadow memory would count too
  // maxResidentKb is in kilobytes, so the limit is 90 × 1024 kB, below the size of a full decode.
  EXPECT_LT(result.maxResidentKb, 90 * 1024);
#endif
}

// A picture within the fitting limits may need more memory than the process may have: it is
// refused with the reason, rather than ending the program.
TEST_F(ConverterOptions, FitRefusesAPictureThereIsNoMemoryFor) {
#ifdef TESSARIN_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here";
#endif
  // The red channel is x / 24, which reaches at most 5999 / 24 = 249, so it stays within a byte.
  const std::string picture = WritePng(folder_ / "wide.png", 6000, 4000, [](int x, int) {
    return MakeColourValue(static_cast<std::uint8_t>(x / 24), 90, 160);
  });
  // Enough to convert, not enough for the 96 MB of its pixels.
  const ProgramRun result = Convert({"--fit", picture, folder_ / "wide.xlsx"}, {.addressSpaceBytes = 100u << 20});
  // Exit code 3 marks a picture that could not be converted. The folder then holds only the PNG,
  // so no partial workbook is left behind.
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.err, "tessarin-convert: " + picture + ": there is not enough memory for its 6000 x 4000 picture\n");
  EXPECT_EQ(folder_.Names(), std::set<std::string>{"wide.png"});
}

// Stored 1600 × 1200 and marked to be turned a quarter clockwise: fitted upright.
TEST_F(ConverterOptions, FitsAPhotoUpright) {
  const std::string photo =
      WriteJpeg(folder_ / "sideways.jpg", 1600, 1200, QuadrantsOf(1600, 1200), {.orientation = 6});
  const std::string workbook = folder_ / "upright.xlsx";
  // The 300 × 300 box is limited by the upright height: 300 rows and 300 × 1200 / 1600 = 225
  // columns. HQ is 8 × 26 + 17 = 225, the top-right cell.
  const ProgramRun result = Convert({"--fit=300x300", photo, workbook});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const WorkbookFacts facts = ReadWorkbook("openpyxl", workbook, {"A1", "HQ1"});
  EXPECT_THAT(facts.Values("rows"), ElementsAre("300 columns 225"));
  const std::vector<std::string> corners = facts.Values("cell");
  ASSERT_THAT(corners, SizeIs(2));
  // Turned clockwise: the stored bottom-left corner is at the top-left, the top-left at the top-right.
  EXPECT_TRUE(Near(FillOf(corners[0]), Quadrant(0, 1199, 1600, 1200), 10)) << corners[0];
  EXPECT_TRUE(Near(FillOf(corners[1]), Quadrant(0, 0, 1600, 1200), 10)) << corners[1];
}

// A file that claims more than fitting takes is refused from its header alone, and one
// whose data is damaged once it is decoded is refused too: exit code 3, nothing written.
TEST_F(ConverterOptions, FitRefusesHugeAndDamagedPicturesWithTheReason) {
  // The PNG is built by hand so that only its header claims a size. The IHDR holds width and
  // height as 20000, then bit depth 8, colour type 2 and zero compression, filter and interlace.
  // 20000 × 20000 is 400 megapixels, over the 100-megapixel limit in the message.
  Bytes huge = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes header;
  png_writer::PutU32(header, 20000);
  png_writer::PutU32(header, 20000);
  header.insert(header.end(), {8, 2, 0, 0, 0});
  png_writer::PutChunk(huge, "IHDR", header);
  png_writer::PutChunk(huge, "IDAT", {0x78, 0x01});  // the start of a zlib stream, and no more
  png_writer::PutChunk(huge, "IEND", {});
  WriteFileBytes(folder_ / "huge.png", huge);
  // Cutting a real 1000 × 800 PNG in half keeps its header readable, so the message can give the
  // size while the pixel data fails to decode.
  Bytes cut = PngBytes(1000, 800, PatternColour);
  cut.resize(cut.size() / 2);
  WriteFileBytes(folder_ / "cut.png", cut);

  const ProgramRun hugeRun = Convert({"--fit", folder_ / "huge.png", folder_ / "huge.xlsx"});
  EXPECT_EQ(hugeRun.exitCode, 3);
  EXPECT_EQ(hugeRun.err, "tessarin-convert: " + folder_ / "huge.png" +
                             " is 20000 x 20000 pixels, more than --fit takes (100 megapixels, and 65535 pixels "
                             "a side, at most)\n");
  const ProgramRun cutRun = Convert({"--fit", folder_ / "cut.png", folder_ / "cut.xlsx"});
  EXPECT_EQ(cutRun.exitCode, 3);
  EXPECT_EQ(cutRun.err, "tessarin-convert: " + folder_ / "cut.png" +
                            ": holds a 1000 x 800 picture whose data is damaged\n");
  // Neither refused picture leaves a workbook behind.
  EXPECT_EQ(folder_.Names(), (std::set<std::string>{"huge.png", "cut.png"}));
}

// ---------------------------------------------------------------- --colours, --dither

struct ColourCase {
  const char* label;
  std::vector<std::string> options;
  // This is the upper bound on distinct fills for the case. It equals the requested count.
  std::size_t most;
};

class ColourOptions : public ConverterOptions, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourOptions, FillTheCellsWithAtMostThatManyColours) {
  // The 200 × 150 size matches Gradient's divisors, so the picture has far more colours than any
  // case allows.
  const std::string picture = WriteBmp(folder_ / "gradient.bmp", 200, 150, Gradient);
  const std::string workbook = folder_ / "few.xlsx";
  std::vector<std::string> arguments = GetParam().options;
  // The options go first and the names last. The American case puts --dither before --colors, so
  // the order of options does not matter.
  arguments.insert(arguments.end(), {"--verbose", picture, workbook});

  const ProgramRun result = Convert(arguments);

  ASSERT_EQ(result.exitCode, 0) << result.err;
  // With --verbose a second, indented line gives the source size, the colour count and the colour
  // error. Only its form is checked, because the numbers depend on how colours are chosen.
  EXPECT_THAT(result.out, MatchesRegex(".*: 200 x 150 cells\n  picture 200 x 150, at its own size; [0-9]+ colours; "
                                       "colour error [0-9.]+ on average, [0-9.]+ at most\n"));
  const WorkbookFacts facts = ReadWorkbook("openpyxl", workbook, {"all"});
  ASSERT_EQ(facts.exitCode, 0);
  // There is no --fit, so there is one cell per pixel: 200 × 150 = 30,000.
  EXPECT_THAT(facts.Values("cell"), SizeIs(200 * 150));
  const std::set<std::string> fills = DistinctFills(facts);
  EXPECT_LE(fills.size(), GetParam().most);
  // At least two fills rules out a picture flattened to one colour, which the upper bound alone
  // would accept.
  EXPECT_GE(fills.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ColourOptions,
    ::testing::Values(ColourCase{"Two", {"--colours", "2"}, 2}, ColourCase{"Sixteen", {"--colours=16"}, 16},
                      ColourCase{"SixteenDithered", {"--colours", "16", "--dither"}, 16},
                      ColourCase{"SixtyFourDitheredAmerican", {"--dither", "--colors=64"}, 64}),
    CaseLabel());

// ---------------------------------------------------------------- --cell-pixels

class CellPixels : public ConverterOptions, public ::testing::WithParamInterface<int> {};

// Rows of N × 0.75 points, columns that a spreadsheet application shows N pixels wide.
TEST_P(CellPixels, SizeRowsAndColumnsToTheSameNumberOfPixels) {
  const int pixels = GetParam();
  const std::string workbook = folder_ / "square.xlsx";
  ASSERT_EQ(Convert({"--cell-pixels", std::to_string(pixels), WriteBmp(folder_ / "p.bmp", 3, 2), workbook}).exitCode,
            0);
  const WorkbookFacts facts = ReadWorkbook("openpyxl", workbook);
  ASSERT_EQ(facts.exitCode, 0);
  ASSERT_THAT(facts.Values("default-row-height"), SizeIs(1));
  // A point is 0.75 of a pixel at 96 pixels per inch. For example, 4 pixels give 3.0, as
  // OptionsCombine expects.
  EXPECT_DOUBLE_EQ(std::stod(Words(facts.Values("default-row-height")[0])[0]), pixels * 0.75);
  ASSERT_THAT(facts.Values("column"), SizeIs(1));
  // The stored width is the pixels over the widest digit's 7, in 256ths.
  EXPECT_EQ(std::lround(std::stod(Words(facts.Values("column")[0])[2]) * 7), pixels);
}

// The sizes include both ends of the allowed range, 1 and 64, and 7, where the width is exactly
// one digit.
INSTANTIATE_TEST_SUITE_P(Sizes, CellPixels, ::testing::Values(1, 4, 7, 11, 12, 13, 33, 64));

// ---------------------------------------------------------------- together

TEST_F(ConverterOptions, OptionsCombine) {
  // The channels stay within a byte for this size: 1599 / 7 = 228, 1199 / 5 = 239 and 2798 / 11 =
  // 254.
  const std::string picture = WritePng(folder_ / "large.png", 1600, 1200, [](int x, int y) {
    return MakeColourValue(static_cast<std::uint8_t>(x / 7), static_cast<std::uint8_t>(y / 5),
                           static_cast<std::uint8_t>((x + y) / 11));
  });
  const std::string workbook = folder_ / "all.xlsx";
  // The 160 × 120 box has the same 4:3 shape as the picture, so every option shows up at an exact
  // size. Four pixels a cell give a 3.0-point row, and dithering to 32 colours is expected to use
  // at least 16 of them.
  const ProgramRun result =
      Convert({"--fit=160x120", "--colours", "32", "--dither", "--cell-pixels", "4", picture, workbook});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const WorkbookFacts facts = ReadWorkbook("openpyxl", workbook, {"all"});
  ASSERT_EQ(facts.exitCode, 0);
  EXPECT_THAT(facts.Values("rows"), ElementsAre("120 columns 160"));
  EXPECT_THAT(facts.Values("default-row-height"), ElementsAre(StartsWith("3.0 ")));
  const std::set<std::string> fills = DistinctFills(facts);
  EXPECT_LE(fills.size(), 32u);
  EXPECT_GE(fills.size(), 16u);
}

// ---------------------------------------------------------------- many pictures

TEST_F(ConverterOptions, ABatchWritesEveryGoodPictureAndReportsTheBadOne) {
  // Each picture sits in its own folder, so two pictures named "beach" can be given together and
  // clash in the output folder.
  for (const char* sub : {"a", "b", "c", "out"}) fs::create_directory(folder_ / sub);
  const std::string first = WriteBmp(folder_ / "a/beach.bmp", 40, 30);
  const std::string second = WriteJpeg(folder_ / "b/beach.jpg", 1000, 500, QuadrantsOf(1000, 500));
  const std::string broken = folder_ / "c/broken.png";
  // Plain text under a .png name checks that the file's content, not its name, decides that it is
  // no picture.
  std::ofstream(broken) << "not a picture";
  const std::string third = WritePng(folder_ / "c/sea.png", 20, 10, PatternColour);
  const std::string out = folder_ / "out";

  // The 1000 × 500 JPEG is limited by width in the 200 × 150 box: 200 columns and 100 rows. The 40
  // × 30 and 20 × 10 pictures already fit, so they keep their size.
  const ProgramRun result = Convert({"--fit=200x150", first, second, broken, third, "--output-dir", out});

  // Exit code 5 is a batch where some pictures failed and others were written. The good pictures
  // after the broken one are still converted.
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.err, "tessarin-convert: " + broken + ": holds no picture that Tessarin can read\n");
  std::set<std::string> lines;  // in the order the pictures were done
  std::istringstream printed(result.out);
  // A set compares the lines without regard to their order, so the test does not depend on which
  // picture finished first.
  for (std::string line; std::getline(printed, line);) lines.insert(line);
  // The first "beach" given keeps the plain name, and the second gets "-2".
  EXPECT_THAT(lines, (std::set<std::string>{out + "/beach.xlsx: 40 x 30 cells, from " + first,
                                     out + "/beach-2.xlsx: 200 x 100 cells, from " + second,
                                     out + "/sea.xlsx: 20 x 10 cells, from " + third}));
  EXPECT_EQ(folder_.Names(out), (std::set<std::string>{"beach.xlsx", "beach-2.xlsx", "sea.xlsx"}));
  const WorkbookFacts facts = ReadWorkbook("openpyxl", out + "/beach-2.xlsx");
  EXPECT_THAT(facts.Values("rows"), ElementsAre("100 columns 200"));
}

TEST_F(ConverterOptions, ABatchOfGoodPicturesExitsWithZero) {
  fs::create_directory(folder_ / "out");
  // The output folder comes before the pictures here, the other way round from the previous test.
  const ProgramRun result = Convert({"--output-dir", folder_ / "out", WriteBmp(folder_ / "one.bmp", 4, 3),
                                     WriteBmp(folder_ / "two.bmp", 5, 2)});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_THAT(result.err, IsEmpty());
  EXPECT_EQ(folder_.Names(folder_ / "out"), (std::set<std::string>{"one.xlsx", "two.xlsx"}));
}

// With --format ods every picture becomes an OpenDocument spreadsheet NAME.ods, as odfpy
// reads it.
TEST_F(ConverterOptions, ABatchWritesOpenDocumentSpreadsheetsWhenAsked) {
  fs::create_directory(folder_ / "out");
  const ProgramRun result = Convert({"--format", "ods", "--cell-pixels", "4", "--output-dir", folder_ / "out",
                                     WriteBmp(folder_ / "one.bmp", 4, 3), WriteBmp(folder_ / "two.bmp", 5, 2)});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(folder_.Names(folder_ / "out"), (std::set<std::string>{"one.ods", "two.ods"}));
  const WorkbookFacts facts = ReadOds("odfpy", folder_ / "out/two.ods");
  ASSERT_EQ(facts.exitCode, 0);
  // The used area of the 5 × 2 picture is reported as 5 2. Each column entry pairs its number with
  // the 4 given by --cell-pixels.
  EXPECT_THAT(facts.Values("used"), ElementsAre("5 2"));
  EXPECT_THAT(facts.Values("column"), ElementsAre("1 4", "2 4", "3 4", "4 4", "5 4"));
}

// A picture in the output folder named like a workbook is never written over.
TEST_F(ConverterOptions, ABatchNeverWritesOverItsOwnPictures) {
  fs::create_directory(folder_ / "out");
  // The bitmap is named like the workbook its own stem would produce, so converting it would write
  // over itself under that name.
  const std::string inFolder = WriteBmp(folder_ / "out/p.xlsx", 4, 3);
  const std::string before = FileText(inFolder);
  const std::string elsewhere = WriteBmp(folder_ / "p.bmp", 5, 2);

  // Both inputs have the stem "p", so the names clash three ways: the existing file and two new
  // workbooks.
  const ProgramRun result = Convert({inFolder, elsewhere, "--output-dir", folder_ / "out"});

  EXPECT_EQ(result.exitCode, 0) << result.err;
  // The picture in the folder must come through byte for byte.
  EXPECT_EQ(FileText(inFolder), before);
  EXPECT_EQ(folder_.Names(folder_ / "out"), (std::set<std::string>{"p.xlsx", "p-2.xlsx", "p-3.xlsx"}));
}

struct FolderCase {
  const char* label;
  // Captureless lambdas in the cases convert to this function pointer. Each one creates what it
  // needs in the scratch folder and returns the path to pass.
  std::string (*prepare)(const ScratchFolder& folder);  // gives the --output-dir
  const char* reason;
};

class UnusableFolder : public ConverterOptions, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UnusableFolder, IsRefusedBeforeAnyConversion) {
  const std::string picture = WriteBmp(folder_ / "p.bmp", 4, 3);
  const std::string folder = GetParam().prepare(folder_);
  // The snapshot is taken after prepare, so whatever prepare made counts as already there.
  const std::set<std::string> before = folder_.Names();

  // The read-only case depends on running as an ordinary user, because a privileged user can write
  // regardless of the mode bits.
  const ProgramRun result = Convert({picture, "--output-dir", folder}, {.asOrdinaryUser = true});

  EXPECT_EQ(result.exitCode, 1);
  // The message names the folder exactly as given, then gives the reason after a colon.
  EXPECT_THAT(result.err, AllOf(StartsWith("tessarin-convert: --output-dir " + folder + ": "),
                                HasSubstr(GetParam().reason)));
  EXPECT_THAT(result.out, IsEmpty());
  EXPECT_EQ(folder_.Names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, UnusableFolder,
    ::testing::Values(
        FolderCase{"Missing", [](const ScratchFolder& f) { return f / "nowhere"; }, "no such folder"},
        FolderCase{"AFile",
                   [](const ScratchFolder& f) {
                     std::ofstream(f / "file") << "x";
                     return f / "file";
                   },
                   "is not a folder"},
        FolderCase{"ReadOnly",
                   [](const ScratchFolder& f) {
                     fs::create_directory(f / "locked");
                     // Mode 0555 allows reading and entering the folder but not writing to it.
                     chmod((f / "locked").c_str(), 0555);
                     return f / "locked";
                   },
                   "cannot be written there"}),
    CaseLabel());

// On a terminal: one bar for the batch, what failed on a line of its own above it, and a
// closing count.
TEST_F(ConverterOptions, ABatchOnATerminalDrawsOneBar) {
  fs::create_directory(folder_ / "out");
  const std::string broken = folder_ / "broken.bmp";
  // The file starts like a BMP but stops there, so it is refused as a picture that cannot be read.
  std::ofstream(broken) << "BM but no more";
  const ProgramRun result = Convert({"--output-dir", folder_ / "out", WriteBmp(folder_ / "one.bmp", 40, 30), broken,
                                     WriteBmp(folder_ / "two.bmp", 50, 20)},
                                    {.errorToTerminal = true});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_THAT(result.err, AllOf(HasSubstr("of 3 pictures"), HasSubstr("3 of 3 pictures"),
                                HasSubstr("tessarin-convert: " + broken + ": holds no picture")));
  // The count is of workbooks written against pictures given, so the broken file makes it 2 of 3.
  EXPECT_THAT(result.out, HasSubstr("2 of 3 workbooks written to " + folder_ / "out" + "\n"));
}

}  // namespace
