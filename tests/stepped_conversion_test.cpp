// A picture file converted in steps (SteppedPictureConversion), as a page's worker does it
// between its messages: the same workbook as a whole run, every row reported, and nothing
// written when it is cancelled or dropped half-way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "render/converter/picture_conversion.h"
#include "render/engine/spreadsheet_server.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_parts.h"

namespace {

using ::testing::ElementsAre;

ColourValue Gradient(int x, int y) {
  return MakeColourValue(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                         static_cast<std::uint8_t>((x + y) * 3));
}

class SteppedConversion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitialiseAutomation(); }

  SteppedConversion() : picture_(WriteBmp(folder_ / "picture.bmp", 31, 23, Gradient)) {
    options_.cells = SquareCellSizing(5);
  }

  ScratchFolder folder_;
  std::string picture_;
  ConverterOptions options_;
  ApplicationLink application_;
  WorkbookLink workbook_;
};

TEST_F(SteppedConversion, WritesTheWorkbookOfAWholeRunAndReportsEveryRow) {
  const PictureConversionOutcome whole =
      ConvertPictureFile(picture_, folder_ / "whole.xlsx", options_, application_, workbook_);
  ASSERT_EQ(whole.result, PictureConversionResult::kWritten);

  std::vector<std::pair<int, int>> reported;
  SteppedPictureConversion stepped(application_, workbook_);
  ASSERT_TRUE(stepped.Prepare(picture_, folder_ / "stepped.xlsx", options_,
                              [&](int row, int rows) { reported.emplace_back(row, rows); }));
  EXPECT_EQ(stepped.Rows(), 23);
  EXPECT_EQ(stepped.Prepared().width, 31);
  int steps = 1;
  while (stepped.FillRows(5)) {
    EXPECT_EQ(static_cast<int>(reported.size()), 5 * steps++);
  }
  EXPECT_EQ(steps, 5);  // 5, 10, 15, 20, then the last 3 rows
  const PictureConversionOutcome& outcome = stepped.Save();

  EXPECT_EQ(outcome.result, PictureConversionResult::kWritten);
  EXPECT_EQ(outcome.rows, 23);
  EXPECT_EQ(outcome.columns, 31);
  ASSERT_EQ(reported.size(), 23u);
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(reported[row - 1], std::make_pair(row, 23));
  const auto parts = ZipPartsTimeMasked(folder_ / "stepped.xlsx");
  ASSERT_TRUE(parts.contains("xl/worksheets/sheet1.xml"));
  EXPECT_EQ(parts, ZipPartsTimeMasked(folder_ / "whole.xlsx"));
}

TEST_F(SteppedConversion, CancelledOrDroppedHalfWayWritesNothingAndTheNextRunWorks) {
  {
    SteppedPictureConversion cancelled(application_, workbook_);
    ASSERT_TRUE(cancelled.Prepare(picture_, folder_ / "cancelled.xlsx", options_));
    EXPECT_TRUE(cancelled.FillRows(4));
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.FillRows(4));
  }
  {
    SteppedPictureConversion dropped(application_, workbook_);
    ASSERT_TRUE(dropped.Prepare(picture_, folder_ / "dropped.xlsx", options_));
    EXPECT_TRUE(dropped.FillRows(22));
  }
  EXPECT_THAT(folder_.Names(), ElementsAre("picture.bmp"));

  SteppedPictureConversion next(application_, workbook_);
  ASSERT_TRUE(next.Prepare(picture_, folder_ / "next.xlsx", options_));
  EXPECT_FALSE(next.FillRows(100));
  EXPECT_EQ(next.Save().result, PictureConversionResult::kWritten);
  EXPECT_TRUE(ZipParts(folder_ / "next.xlsx").contains("xl/worksheets/sheet1.xml"));
}

TEST_F(SteppedConversion, ARefusedPictureEndsTheStepsAtOnce) {
  SteppedPictureConversion stepped(application_, workbook_);
  EXPECT_FALSE(stepped.Prepare(folder_ / "missing.png", folder_ / "never.xlsx", options_));
  EXPECT_EQ(stepped.Outcome().result, PictureConversionResult::kNoPicture);
  EXPECT_EQ(stepped.Outcome().check.problem, PictureFileProblem::kMissing);
  EXPECT_FALSE(stepped.FillRows(10));
  EXPECT_EQ(stepped.Save().result, PictureConversionResult::kNoPicture);
  EXPECT_THAT(folder_.Names(), ElementsAre("picture.bmp"));
}

}  // namespace
