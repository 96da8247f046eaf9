// Workbooks written by XlsxWriter and openpyxl (made at test time by
// tests/data/make_workbook_fixtures.py), drawn by the reader and compared pixel for pixel
// with what the script worked out from the writers' own tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "render/reader/workbook_to_picture.h"
#include "tests/support/expected_picture.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_spreadsheets.h"
#include "tests/support/text_of.h"

namespace {

// The script that builds the fixture workbooks, and the Python modules it depends on, given as
// text.
struct WritersScript {
  static constexpr const char* kName = "make_workbook_fixtures.py";
  static constexpr const char* kModules = "XlsxWriter or openpyxl (python3-xlsxwriter, python3-openpyxl)";
};

class WrittenByOthers : public ScriptedSpreadsheets<WritersScript> {
 protected:
  void SetUp() override {
    ScriptedSpreadsheets::SetUp();
    // Each picture Draw writes is named from the same folder with its own suffix, so the three
    // tests' pictures do not overwrite one another.
    workbook_ = InFolder(".xlsx");
  }

  // Converts workbook_ to a PNG and reads it back. asShown draws each cell at its displayed size
  // rather than as one pixel. Checks use EXPECT, so the callers' size ASSERTs stop the test, and
  // an unreadable PNG comes back as an empty picture.
  RgbaPicture Draw(const std::string& suffix, bool asShown, bool transparent = false) {
    const std::string picture = InFolder(suffix + ".png");
    const WorkbookToPictureOutcome outcome = ConvertWorkbookToPicture(
        {.workbookPath = workbook_, .picturePath = picture, .transparent = transparent, .cellPixelsAsShown = asShown});
    EXPECT_EQ(outcome.kind, WorkbookToPictureOutcome::Kind::kWritten) << outcome.reason;
    EXPECT_EQ(outcome.columns, expected_.columns);
    EXPECT_EQ(outcome.rows, expected_.rows);
    const std::optional<RgbaPicture> read = ReadPng(picture);
    EXPECT_TRUE(read.has_value()) << picture;
    return read.value_or(RgbaPicture{});
  }

  std::string workbook_;
};

// Gathers every wrong pixel with its position, its colour and the cell's expected fill, so one
// failure lists all of them.
TEST_P(WrittenByOthers, EveryCellIsOnePixelOfItsFillColour) {
  const RgbaPicture picture = Draw("", false);
  ASSERT_EQ(picture.width, expected_.columns);
  ASSERT_EQ(picture.height, expected_.rows);
  EXPECT_FALSE(picture.hasAlpha);
  std::vector<std::string> wrong;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::string& cell = expected_.cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (picture.Rgb(x, y) != ExpectedColour(cell)) {
        wrong.push_back("(" + std::to_string(x) + "," + std::to_string(y) + ") is " + Hex(picture.Rgb(x, y)) +
                        ", the cell's fill " + cell);
      }
    }
  }
  EXPECT_THAT(wrong, ::testing::IsEmpty());
}

// With transparency, unpainted cells get alpha 0 and their colour is not checked; painted cells
// must have alpha 255 and their exact fill.
TEST_P(WrittenByOthers, TransparentLeavesOnlyUnfilledCellsClear) {
  const RgbaPicture picture = Draw("-transparent", false, true);
  ASSERT_EQ(picture.width, expected_.columns);
  ASSERT_EQ(picture.height, expected_.rows);
  EXPECT_TRUE(picture.hasAlpha);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const bool painted = expected_.cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != kUnpaintedCell;
      EXPECT_EQ(picture.Alpha(x, y), painted ? 255 : 0) << "at (" << x << "," << y << ")";
      if (painted) {
        EXPECT_EQ(picture.Rgb(x, y), ExpectedColour(expected_.cells[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
      }
    }
  }
}

// Sizes the writer chose, and the defaults where it chose none.
TEST_P(WrittenByOthers, AsShownEachCellIsAsLargeAsTheWriterMadeIt) {
  // The size tables must match the grid before they are summed into the expected picture size.
  ASSERT_EQ(static_cast<int>(expected_.widths.size()), expected_.columns);
  ASSERT_EQ(static_cast<int>(expected_.heights.size()), expected_.rows);
  const RgbaPicture picture = Draw("-as-shown", true);
  ASSERT_EQ(picture.width, std::accumulate(expected_.widths.begin(), expected_.widths.end(), 0));
  ASSERT_EQ(picture.height, std::accumulate(expected_.heights.begin(), expected_.heights.end(), 0));
  int wrongPixels = 0;
  // top and left add up the heights and widths of the rows and columns before the current one.
  // With widths 3 and 5, for example, the second column covers x from 3 to 7.
  for (int row = 0, top = 0; row < expected_.rows; top += expected_.heights[static_cast<std::size_t>(row++)]) {
    for (int column = 0, left = 0; column < expected_.columns; left += expected_.widths[static_cast<std::size_t>(column++)]) {
      const std::uint32_t colour = ExpectedColour(expected_.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
      for (int y = top; y < top + expected_.heights[static_cast<std::size_t>(row)]; ++y) {
        for (int x = left; x < left + expected_.widths[static_cast<std::size_t>(column)]; ++x) {
          // Counts wrong pixels rather than listing them, since one wrong cell spans a whole
          // block.
          wrongPixels += picture.Rgb(x, y) != colour;
        }
      }
    }
  }
  EXPECT_EQ(wrongPixels, 0);
}

// One instance per fixture workbook. The name generator turns each character that is not a letter
// or digit into an underscore, so 'openpyxl-own-palette' becomes 'openpyxl_own_palette'.
INSTANTIATE_TEST_SUITE_P(Writers, WrittenByOthers,
                         ::testing::Values("xlsxwriter-colours", "openpyxl-colours", "openpyxl-own-palette"),
                         [](const ::testing::TestParamInfo<std::string>& name) {
                           std::string label;
                           for (const char c : name.param) label += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return label;
                         });

}  // namespace
