// A produced workbook as a real spreadsheet application shows it: tessarin-convert turns a
// small picture into a workbook, scripts/render-workbook renders that with LibreOffice Calc
// headless into a PNG, and the rendering must show the picture cell for cell: every cell in
// its own row and column with its pixel's colour, the rows as high as the chosen cell size.
// Skipped when LibreOffice is not installed.

#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "canvas/pictures/colour_value.h"
#include "canvas/pictures/read_file_bytes.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/program_run.h"
#include "tests/support/rendered_grid.h"
#include "tests/support/scratch_folder.h"


namespace {

// Fine enough that cells of the smallest size still span several pixels.
constexpr int kResolutionDpi = 600;

// One cell size: the picture converted with it and the workbook rendered by LibreOffice.
class WorkbookInLibreOfficeTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!OnPath("soffice") || !OnPath("pdftoppm")) {
      GTEST_SKIP() << "LibreOffice is not installed (no soffice or pdftoppm on the PATH); "
                      "scripts/setup installs libreoffice-calc-nogui and poppler-utils";
    }
    const std::string picture = WriteBmp(folder_ / "blocks.bmp", kPictureWidth, kPictureHeight, CellColour);
    const ProgramRun conversion =
        RunProgram({TESSARIN_CONVERT, "--cell-size", std::to_string(GetParam()), picture, workbook_}, kSlowProgram);
    ASSERT_EQ(conversion.exitCode, 0) << conversion.out << conversion.err;
    written_ = ReadFileBytes(workbook_);
    ASSERT_FALSE(written_.empty());

    const std::string renderingPath = folder_ / "rendering.png";
    const ProgramRun render =
        RunProgram({TESSARIN_SOURCE_DIR "/scripts/render-workbook", "--resolution", std::to_string(kResolutionDpi),
                    workbook_, renderingPath},
                   kSlowProgram);
    ASSERT_EQ(render.exitCode, 0) << render.out << render.err;
    rendering_ = QImage(QString::fromStdString(renderingPath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(rendering_.isNull()) << "no picture at " << renderingPath;
  }

  ScratchFolder folder_;
  std::string workbook_ = folder_ / "blocks.xlsx";
  Bytes written_;
  QImage rendering_;
};

TEST_P(WorkbookInLibreOfficeTest, ShowsEveryCellInItsRowAndColumnWithItsPixelsColour) {
  const LocatedGrid grid = LocateGrid(rendering_);
  ASSERT_FALSE(grid.bounds.isEmpty()) << "the rendering shows no cells at all";
  // Sampling a centre means something only where a cell spans several pixels.
  ASSERT_GE(grid.cellWidth, 4.0);
  ASSERT_GE(grid.cellHeight, 4.0);
  EXPECT_THAT(MisshownCells(rendering_, grid), ::testing::IsEmpty());
  // Rendering works on a copy: the workbook the converter wrote stays exactly as it was.
  EXPECT_TRUE(FileHoldsBytes(workbook_, written_));
}

TEST_P(WorkbookInLibreOfficeTest, RowsAreAsHighAsTheCellSizeAndCellsRoughlySquare) {
  const LocatedGrid grid = LocateGrid(rendering_);
  ASSERT_FALSE(grid.bounds.isEmpty()) << "the rendering shows no cells at all";
  const double pointsPerPixel = 72.0 / kResolutionDpi;
  // Spreadsheet applications round row heights to whole screen pixels (0.75 points), so a
  // point of leeway; a row height the application ignored would give its default of 12.75
  // or 15 points.
  EXPECT_NEAR(grid.cellHeight * pointsPerPixel, GetParam(), 1.0);
  // The column widths are chosen to make cells about as wide as high; an ignored width
  // would leave the default of about 48 points.
  EXPECT_GT(grid.cellWidth, grid.cellHeight / 2);
  EXPECT_LT(grid.cellWidth, grid.cellHeight * 2);
}

INSTANTIATE_TEST_SUITE_P(CellSizes, WorkbookInLibreOfficeTest, ::testing::Values(1, 3, 5),
                         [](const ::testing::TestParamInfo<int>& size) {
                           return "CellSize" + std::to_string(size.param);
                         });

// Square cells (--cell-pixels N) as LibreOffice Calc draws them. Its own rounding, found by
// reading back what it makes of a workbook (as a flat ODS file) and how it draws it (PDF):
//  - a row of N × 0.75 points is exactly that high;
//  - a column of w characters is w × 1.96 mm wide: the widest digit of the default font
//    (Carlito 11, metric-compatible with Calibri) is 1.967 mm, which Calc keeps to whole
//    hundredths of a millimetre, and it adds no padding and does not round to pixels. The
//    standard's rule (what Excel shows) gives a digit 7 pixels at 96 dpi, 1.852 mm, so
//    Calc's columns are 1.96 / 1.852 = 5.8 % wider than the rule for the same stored width
//    (Tessarin stores the rule's width exactly, to the 1/256 a workbook keeps);
//  - drawing, it makes each row and column up to 0.15 points shorter than that.
// Cells are square when a column is as wide as a row is high, times Calc's 5.8 %, within
// those 0.15 points and the resolution of the rendering.
constexpr double kCalcWidening = 1.96 / (7 * 25.4 / 96);
constexpr double kCalcDrawingSlack = 0.2;  // points
constexpr int kSquareCellsDpi = 1200;

class SquareCellsInLibreOffice : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!OnPath("soffice") || !OnPath("pdftoppm")) {
      GTEST_SKIP() << "LibreOffice is not installed (no soffice or pdftoppm on the PATH)";
    }
    const std::string picture = WriteBmp(folder_ / "blocks.bmp", kPictureWidth, kPictureHeight, CellColour);
    const ProgramRun conversion = RunProgram(
        {TESSARIN_CONVERT, "--cell-pixels", std::to_string(GetParam()), picture, workbook_}, kSlowProgram);
    ASSERT_EQ(conversion.exitCode, 0) << conversion.out << conversion.err;
    const std::string renderingPath = folder_ / "rendering.png";
    const ProgramRun render = RunProgram({TESSARIN_SOURCE_DIR "/scripts/render-workbook", "--resolution",
                                          std::to_string(kSquareCellsDpi), workbook_, renderingPath},
                                         kSlowProgram);
    ASSERT_EQ(render.exitCode, 0) << render.out << render.err;
    rendering_ = QImage(QString::fromStdString(renderingPath)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(rendering_.isNull()) << "no picture at " << renderingPath;
  }

  ScratchFolder folder_;
  std::string workbook_ = folder_ / "square.xlsx";
  QImage rendering_;
};

TEST_P(SquareCellsInLibreOffice, AreAsWideAsHighWithinCalcsOwnRounding) {
  const int pixels = GetParam();
  const LocatedGrid grid = LocateGrid(rendering_);
  ASSERT_FALSE(grid.bounds.isEmpty()) << "the rendering shows no cells at all";
  EXPECT_THAT(MisshownCells(rendering_, grid), ::testing::IsEmpty());
  const double pointsPerPixel = 72.0 / kSquareCellsDpi;
  const double width = grid.cellWidth * pointsPerPixel;
  const double height = grid.cellHeight * pointsPerPixel;
  RecordProperty("cell_width_points", std::to_string(width));
  RecordProperty("cell_height_points", std::to_string(height));
  EXPECT_NEAR(height, pixels * 0.75, kCalcDrawingSlack);
  EXPECT_NEAR(width, height * kCalcWidening, kCalcDrawingSlack) << "a cell " << width << " by " << height << " points";
}

INSTANTIATE_TEST_SUITE_P(Pixels, SquareCellsInLibreOffice, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& pixels) {
                           return "CellPixels" + std::to_string(pixels.param);
                         });

}  // namespace
