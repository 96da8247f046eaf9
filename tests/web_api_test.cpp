// The web edition's API (web/), natively: a picture's bytes to a workbook's bytes in steps,
// the same workbook as tessarin-convert's use-case writes from the file, its preview, its
// refusals, cancelling; and a workbook's bytes drawn back, its reasons naming the files as
// the caller knows them. Nothing is left in the temporary folder.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "render/engine/spreadsheet_server.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png_pixels.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_parts.h"
#include "web/picture_to_workbook.h"
#include "web/workbook_drawing.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// A deterministic pattern: red is 5x, green 9y and blue the low byte of x·y, each wrapped to 8
// bits by the cast. For example, (3, 2) gives 15, 18, 6.
ColourValue Gradient(int x, int y) {
  return MakeColourValue(static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 9),
                         static_cast<std::uint8_t>((x * y) & 0xFF));
}

// Writes the bytes unchanged; the temporary stream is flushed and closed at the end of the
// statement.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the bytes into a std::string, the form that Prepare and WriteBytes take.
std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Each test's temporary files go to a folder of its own, which must be empty at the end.
class WebApi : public ::testing::Test {
 protected:
  // Called once for the whole suite, before any of its tests runs a conversion.
  static void SetUpTestSuite() { InitialiseAutomation(); }
  // Remembers TMPDIR and then points it at temporary_, so temporary files land where the
  // destructor can look. An unset variable is remembered as empty. temporary_ is declared first,
  // so it already exists when the body runs.
  WebApi() : previousTemporary_(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "") {
    setenv("TMPDIR", temporary_.path().c_str(), 1);
  }
  // The emptiness check runs while temporary_ still exists, because members are destroyed after
  // this body. TMPDIR is then restored, or unset if it was empty or unset before.
  ~WebApi() override {
    EXPECT_THAT(temporary_.Names(), IsEmpty()) << "left in the temporary folder";
    previousTemporary_.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", previousTemporary_.c_str(), 1);
  }

  ScratchFolder temporary_;
  ScratchFolder folder_;
  std::string previousTemporary_;
};

// Converts one BMP twice with the same options, once through the file-based converter and once
// step by step through PictureToWorkbook. The two workbooks must then have identical parts.
TEST_F(WebApi, GivesTheWorkbookTheConverterWritesFromTheFileAndReportsEveryRow) {
  const Bytes bmp = BmpBytes(40, 30, Gradient);
  WriteBytes(folder_ / "picture.bmp", AsText(bmp));
  ConverterOptions options;
  options.preparation.colours = 16;
  options.preparation.dither = true;
  options.cells = SquareCellSizing(3);
  ApplicationLink application;
  WorkbookLink workbook;
  ASSERT_EQ(ConvertPictureFile(folder_ / "picture.bmp", folder_ / "native.xlsx", options, application, workbook).result,
            PictureConversionResult::kWritten);

  std::vector<int> rows;
  std::optional<std::string> bytes;
  {
    PictureToWorkbook conversion;
    // The callback runs once per row of the 30-row picture, with all as the row total. Rows are
    // counted from 1, so the last call reports 30.
    ASSERT_TRUE(conversion.Prepare(AsText(bmp), options, [&](int row, int all) {
      EXPECT_EQ(all, 30);
      rows.push_back(row);
    }));
    EXPECT_EQ(conversion.Outcome().report.colours, 16);
    // Fills seven rows per call, repeating until FillRows returns false, so the loop needs no
    // body.
    while (conversion.FillRows(7)) {
    }
    bytes = conversion.Save();
    EXPECT_EQ(conversion.Outcome().result, PictureConversionResult::kWritten);
    EXPECT_EQ(conversion.Outcome().columns, 40);
  }
  ASSERT_TRUE(bytes);
  EXPECT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows.back(), 30);
  WriteBytes(folder_ / "web.xlsx", *bytes);
  // Entry times are masked so two writes can still compare equal. Requiring styles.xml keeps an
  // empty or unreadable archive from matching by accident.
  const auto parts = ZipPartsTimeMasked(folder_ / "web.xlsx");
  ASSERT_TRUE(parts.contains("xl/styles.xml"));
  EXPECT_EQ(parts, ZipPartsTimeMasked(folder_ / "native.xlsx"));
}

TEST_F(WebApi, PreviewShowsThePictureAsItsCellsWillWithTheEdgeUnfilled) {
  // 800 × 600: the last two columns and rows lie under the canvas's edge and stay unfilled.
  PictureToWorkbook conversion;
  ASSERT_TRUE(conversion.Prepare(AsText(BmpBytes(800, 600, Gradient)), ConverterOptions{}));
  ASSERT_EQ(conversion.Columns(), 800);
  ASSERT_EQ(conversion.Rows(), 600);
  // RGBA, four bytes per pixel, in rows: 800 × 600 × 4 = 1,920,000 bytes.
  const std::vector<std::uint8_t> pixels = conversion.PreviewPixels();
  ASSERT_EQ(pixels.size(), 800u * 600u * 4u);
  const auto at = [&](int x, int y) {
    // The offset of pixel (x, y) is (y·800 + x)·4.
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 800 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  // Filled pixels show the source colour exactly with alpha 255; (797, 597) is the last filled
  // column and row.
  EXPECT_THAT(at(3, 2), ElementsAre(RedOf(Gradient(3, 2)), GreenOf(Gradient(3, 2)), BlueOf(Gradient(3, 2)), 255));
  EXPECT_THAT(at(797, 597), ElementsAre(RedOf(Gradient(797, 597)), GreenOf(Gradient(797, 597)),
                                        BlueOf(Gradient(797, 597)), 255));
  // Columns 798 and 799 and rows 598 and 599 stay all zero, fully transparent.
  EXPECT_THAT(at(798, 10), ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(at(10, 599), ElementsAre(0, 0, 0, 0));
}

// A refused Prepare records its reason in Outcome and leaves nothing to save, and the same object
// still accepts a later Prepare.
TEST_F(WebApi, RefusesAsTheConverterDoes) {
  PictureToWorkbook conversion;
  EXPECT_FALSE(conversion.Prepare("no picture in here", ConverterOptions{}));
  EXPECT_EQ(conversion.Outcome().result, PictureConversionResult::kNoPicture);
  EXPECT_EQ(conversion.Outcome().check.problem, PictureFileProblem::kHoldsNoPicture);
  EXPECT_FALSE(conversion.Save());

  // At 900 × 700 the default options refuse the picture as too large, and the check still reports
  // its width.
  const std::string large = AsText(BmpBytes(900, 700, Gradient));
  EXPECT_FALSE(conversion.Prepare(large, ConverterOptions{}));
  EXPECT_EQ(conversion.Outcome().result, PictureConversionResult::kTooLarge);
  EXPECT_EQ(conversion.Outcome().check.width, 900);

  ConverterOptions fit;
  // With a fit box the picture is scaled to 90 × 70 instead of being refused, and the report marks
  // it as fitted.
  fit.preparation.fit = FitBox{90, 70};
  ASSERT_TRUE(conversion.Prepare(large, fit));  // the same object, used again
  EXPECT_EQ(conversion.Columns(), 90);
  EXPECT_EQ(conversion.Rows(), 70);
  EXPECT_TRUE(conversion.Outcome().report.fitted);
}

// Of the 20 rows only some are filled when Cancel comes. Afterwards FillRows stops and Save gives
// nothing.
TEST_F(WebApi, CancelledKeepsNothing) {
  PictureToWorkbook conversion;
  ASSERT_TRUE(conversion.Prepare(AsText(BmpBytes(20, 20, Gradient)), ConverterOptions{}));
  EXPECT_TRUE(conversion.FillRows(5));
  conversion.Cancel();
  EXPECT_FALSE(conversion.FillRows(5));
  EXPECT_FALSE(conversion.Save());
}

TEST_F(WebApi, DrawsAWorkbookBackAsTheCommandDoes) {
  std::optional<std::string> workbook;
  {
    PictureToWorkbook conversion;
    ASSERT_TRUE(conversion.Prepare(AsText(BmpBytes(17, 9, Gradient)), ConverterOptions{}));
    // 100 is more than the picture's 9 rows, so one call fills them all.
    conversion.FillRows(100);
    workbook = conversion.Save();
  }
  ASSERT_TRUE(workbook);
  const DrawnWorkbook drawn = DrawWorkbook(*workbook, WorkbookDrawingRequest{});
  ASSERT_EQ(drawn.outcome.kind, WorkbookToPictureOutcome::Kind::kWritten) << drawn.outcome.reason;
  EXPECT_EQ(drawn.outcome.columns, 17);
  WriteBytes(folder_ / "drawn.png", drawn.picture);
  const auto png = ReadPng(folder_ / "drawn.png");
  ASSERT_TRUE(png);
  ASSERT_EQ(png->width, 17);
  ASSERT_EQ(png->height, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 17; ++x) {
      const ColourValue c = Gradient(x, y);
      // A PNG pixel reads back as 0xRRGGBB, so each gradient channel is shifted into place before
      // comparing.
      ASSERT_EQ(png->Rgb(x, y), std::uint32_t{RedOf(c)} << 16 | std::uint32_t{GreenOf(c)} << 8 | BlueOf(c));
    }
  }

  WorkbookDrawingRequest bmp;
  bmp.bmp = true;
  const DrawnWorkbook asBmp = DrawWorkbook(*workbook, bmp);
  ASSERT_EQ(asBmp.outcome.kind, WorkbookToPictureOutcome::Kind::kWritten);
  // 'BM' is the signature a BMP file starts with.
  EXPECT_THAT(asBmp.picture, StartsWith("BM"));
}

// A reason starts with the name the caller gave. The workbook's name comes first when the bytes
// cannot be read, and the picture's name when the request itself cannot be met.
TEST_F(WebApi, ReasonsNameTheFilesAsTheCallerKnowsThem) {
  WorkbookDrawingRequest request;
  request.workbookName = "/home/someone/beach.xlsx";
  request.pictureName = "beach.bmp";
  // Starts like a zip archive but holds no workbook, so reading fails with kNotRead.
  const DrawnWorkbook damaged = DrawWorkbook("PK\3\4 not a workbook", request);
  EXPECT_EQ(damaged.outcome.kind, WorkbookToPictureOutcome::Kind::kNotRead);
  EXPECT_THAT(damaged.outcome.reason, StartsWith("/home/someone/beach.xlsx: "));
  EXPECT_THAT(damaged.outcome.reason, Not(HasSubstr("tessarin-web")));

  request.bmp = true;
  request.transparent = true;
  // The empty bytes could not be read either, but the request check wins: a BMP cannot be
  // transparent, so the result is kInvalidRequest.
  const DrawnWorkbook invalid = DrawWorkbook("", request);
  EXPECT_EQ(invalid.outcome.kind, WorkbookToPictureOutcome::Kind::kInvalidRequest);
  EXPECT_THAT(invalid.outcome.reason, StartsWith("beach.bmp: a BMP picture cannot be transparent"));
}

}  // namespace
