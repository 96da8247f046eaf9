// OpenDocument spreadsheets as LibreOffice Calc reads and shows them: tessarin-convert writes
// one, Calc saves it again as a flat file (its own reading, cell by cell) and renders it (its
// own drawing, through scripts/render-workbook), and the cells must be there with their
// colours and exactly their sizes: N x N pixels at 100 % for --cell-pixels N. The way back
// reads spreadsheets as Calc writes them: ours, a workbook of ours and odfpy's, saved again
// by Calc. Skipped when LibreOffice is not installed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/bmp_writer.h"
#include "tests/support/expected_picture.h"
#include "tests/support/ods_reader.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/rendered_grid.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_spreadsheets.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr const char* kConverter = TESSARIN_BINARY_DIR "/tessarin-convert";
// Calc draws each row and column up to 0.15 points shorter than it keeps it.
constexpr double kCalcDrawingSlack = 0.2;  // points

bool LibreOfficeMissing() { return !OnPath("soffice") || !OnPath("pdftoppm"); }

// soffice's full path, as a program is started here without a shell.
std::string Soffice() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / "soffice";
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "soffice";
}

std::string Hex6(ColourValue colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(colour), GreenOf(colour), BlueOf(colour));
  return text;
}

// The picture's cells as the readers print them, row by row.
std::vector<std::string> PictureCells() {
  std::vector<std::string> cells;
  for (int row = 1; row <= kPictureHeight; ++row) {
    for (int column = 1; column <= kPictureWidth; ++column) {
      cells.push_back(std::string(1, static_cast<char>('A' + column - 1)) + std::to_string(row) + " " +
                      Hex6(CellColour(column - 1, row - 1)));
    }
  }
  return cells;
}

std::vector<std::string> Numbered(int count, int pixels) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(std::to_string(i) + " " + std::to_string(pixels));
  return lines;
}

// A size the converter is given and what Calc must make of it: the columns' pixels and the
// rows' points (a cell size's points as given, N x 0.75 for N pixels).
struct CellSize {
  const char* label;
  const char* option;
  int value;
  int columnPixels;
  double rowPoints;
  friend void PrintTo(const CellSize& size, std::ostream* out) { *out << size.label; }
};

class OdsInLibreOffice : public ::testing::TestWithParam<CellSize> {
 protected:
  void SetUp() override {
    if (LibreOfficeMissing()) GTEST_SKIP() << "LibreOffice is not installed (no soffice or pdftoppm on the PATH)";
    const std::string picture = WriteBmp(folder_ / "blocks.bmp", kPictureWidth, kPictureHeight, CellColour);
    const ProgramRun made =
        RunProgram({kConverter, GetParam().option, std::to_string(GetParam().value), picture, spreadsheet_}, kSlowProgram);
    ASSERT_EQ(made.exitCode, 0) << made.err;
  }

  ScratchFolder folder_;
  std::string spreadsheet_ = folder_ / "blocks.ods";
};

TEST_P(OdsInLibreOffice, CalcReadsEveryCellWithItsColourAndSizeInPixels) {
  const WorkbookFacts facts = ReadOds("libreoffice", spreadsheet_);
  ASSERT_EQ(facts.exitCode, 0) << facts.lines.back();
  EXPECT_THAT(facts.Values("cell"), ElementsAreArray(PictureCells()));
  EXPECT_THAT(facts.Values("column"), ElementsAreArray(Numbered(kPictureWidth, GetParam().columnPixels)));
  const int rowPixels = static_cast<int>(std::lround(GetParam().rowPoints * 96 / 72));
  EXPECT_THAT(facts.Values("row"), ElementsAreArray(Numbered(kPictureHeight, rowPixels)));
}

TEST_P(OdsInLibreOffice, CalcDrawsEveryCellAtItsSize) {
  const double columnPoints = GetParam().columnPixels * 0.75;
  // Fine enough that the smallest cell spans a dozen pixels, coarse enough for the largest.
  const int dpi = std::clamp(static_cast<int>(24 * 72 / std::min(columnPoints, GetParam().rowPoints)), 150, 1200);
  const std::string rendering = folder_ / "rendering.png";
  const ProgramRun render = RunProgram(
      {TESSARIN_SOURCE_DIR "/scripts/render-workbook", "--resolution", std::to_string(dpi), spreadsheet_, rendering},
      kSlowProgram);
  ASSERT_EQ(render.exitCode, 0) << render.out << render.err;
  const QImage image = QImage(QString::fromStdString(rendering)).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(image.isNull());
  const LocatedGrid grid = LocateGrid(image);
  ASSERT_FALSE(grid.bounds.isEmpty()) << "the rendering shows no cells at all";
  EXPECT_THAT(MisshownCells(image, grid), IsEmpty());
  const double width = grid.cellWidth * 72 / dpi, height = grid.cellHeight * 72 / dpi;
  RecordProperty("cell_width_points", std::to_string(width));
  RecordProperty("cell_height_points", std::to_string(height));
  EXPECT_NEAR(width, columnPoints, kCalcDrawingSlack) << "a cell " << width << " by " << height << " points";
  EXPECT_NEAR(height, GetParam().rowPoints, kCalcDrawingSlack) << "a cell " << width << " by " << height << " points";
}

INSTANTIATE_TEST_SUITE_P(Sizes, OdsInLibreOffice,
                         ::testing::Values(CellSize{"CellSize1", "--cell-size", 1, 1, 1},
                                           CellSize{"CellSize2", "--cell-size", 2, 2, 2},
                                           CellSize{"CellSize3", "--cell-size", 3, 3, 3},
                                           CellSize{"CellSize4", "--cell-size", 4, 4, 4},
                                           CellSize{"CellSize5", "--cell-size", 5, 5, 5},
                                           CellSize{"CellPixels1", "--cell-pixels", 1, 1, 0.75},
                                           CellSize{"CellPixels8", "--cell-pixels", 8, 8, 6},
                                           CellSize{"CellPixels64", "--cell-pixels", 64, 64, 48}),
                         [](const auto& named) { return std::string(named.param.label); });

// ---------------------------------------------------------------------------------------
// Spreadsheets as Calc writes them, drawn back.

// `file` saved again by Calc as an OpenDocument spreadsheet into `folder`; its path.
std::string SaveAgainInCalc(const ScratchFolder& folder, const std::string& file) {
  const ProgramRun calc =
      RunProgram({Soffice(), "--headless", "--norestore", "-env:UserInstallation=file://" + (folder / "profile"),
                  "--convert-to", "ods", "--outdir", folder / "calc", file},
                 kSlowProgram);
  EXPECT_EQ(calc.exitCode, 0) << calc.out << calc.err;
  const std::string stem = std::filesystem::path(file).stem().string();
  return folder / ("calc/" + stem + ".ods");
}

RgbaPicture DrawnBack(const std::string& spreadsheet, const std::string& picture, bool asShown = false) {
  std::vector<std::string> arguments{kConverter, "--to-picture", spreadsheet, picture};
  if (asShown) arguments.push_back("--cell-pixels-as-shown");
  const ProgramRun drawn = RunProgram(arguments);
  EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
  return ReadPng(picture).value_or(RgbaPicture{});
}

// How many pixels of `picture` differ from the picture's cells, each `cellPixels` a side.
int Differences(const RgbaPicture& picture, int cellPixels) {
  int different = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const ColourValue cell = CellColour(x / cellPixels, y / cellPixels);
      different += picture.Rgb(x, y) != (std::uint32_t{RedOf(cell)} << 16 | std::uint32_t{GreenOf(cell)} << 8 | BlueOf(cell));
    }
  }
  return different;
}

class SavedAgainByCalc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (LibreOfficeMissing()) GTEST_SKIP() << "LibreOffice is not installed (no soffice on the PATH)";
    picture_ = WriteBmp(folder_ / "blocks.bmp", kPictureWidth, kPictureHeight, CellColour);
  }

  ScratchFolder folder_;
  std::string picture_;
};

TEST_F(SavedAgainByCalc, OurSpreadsheetComesBackExactlyAndAsLarge) {
  ASSERT_EQ(RunProgram({kConverter, "--cell-pixels", "8", picture_, folder_ / "ours.ods"}).exitCode, 0);
  const std::string calc = SaveAgainInCalc(folder_, folder_ / "ours.ods");
  const RgbaPicture back = DrawnBack(calc, folder_ / "back.png");
  ASSERT_EQ(back.width, kPictureWidth);
  ASSERT_EQ(back.height, kPictureHeight);
  EXPECT_EQ(Differences(back, 1), 0);
  const RgbaPicture shown = DrawnBack(calc, folder_ / "shown.png", true);
  ASSERT_EQ(shown.width, kPictureWidth * 8);
  ASSERT_EQ(shown.height, kPictureHeight * 8);
  EXPECT_EQ(Differences(shown, 8), 0);
}

TEST_F(SavedAgainByCalc, OurWorkbookSavedAsASpreadsheetComesBackExactly) {
  ASSERT_EQ(RunProgram({kConverter, "--cell-size", "3", picture_, folder_ / "ours.xlsx"}).exitCode, 0);
  const RgbaPicture back = DrawnBack(SaveAgainInCalc(folder_, folder_ / "ours.xlsx"), folder_ / "back.png");
  ASSERT_EQ(back.width, kPictureWidth);
  ASSERT_EQ(back.height, kPictureHeight);
  EXPECT_EQ(Differences(back, 1), 0);
}

// odfpy's spreadsheets (tests/data/make_ods_fixtures.py) saved again by Calc, which writes
// most backgrounds as its columns' default cell styles and its merged areas its own way.
struct OdfpyScript {
  static constexpr const char* kName = "make_ods_fixtures.py";
  static constexpr const char* kModules = "odfpy (python3-odf)";
};

class OdfpySavedAgainByCalc : public ScriptedSpreadsheets<OdfpyScript> {};

TEST_P(OdfpySavedAgainByCalc, DrawsWhatOdfpyWrote) {
  if (LibreOfficeMissing()) GTEST_SKIP() << "LibreOffice is not installed (no soffice on the PATH)";
  const Expected& expected = expected_;
  const RgbaPicture back = DrawnBack(SaveAgainInCalc(*folder_, InFolder(".ods")), InFolder(".png"));
  ASSERT_EQ(back.width, expected.columns);
  ASSERT_EQ(back.height, expected.rows);
  std::vector<std::string> wrong;
  for (int y = 0; y < back.height; ++y) {
    for (int x = 0; x < back.width; ++x) {
      const std::string& cell = expected.cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (back.Rgb(x, y) != ExpectedColour(cell)) wrong.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ")");
    }
  }
  EXPECT_THAT(wrong, IsEmpty());
}

// Not odfpy-row-default: LibreOffice 7.4 gives a row's default cell style to other rows too,
// where the format (and gnumeric) give it to that row's cells.
INSTANTIATE_TEST_SUITE_P(Spreadsheets, OdfpySavedAgainByCalc,
                         ::testing::Values("odfpy-parents", "odfpy-repeats", "odfpy-column-defaults", "odfpy-merged",
                                           "odfpy-sizes", "odfpy-hidden-first-table"),
                         [](const ::testing::TestParamInfo<std::string>& name) {
                           std::string label;
                           for (const char c : name.param) label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return label;
                         });

}  // namespace
