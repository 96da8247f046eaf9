// The command-line converter's use-cases, without the command line: preparing a picture file
// (loaded, fitted, its colours chosen), the names a batch writes, and a batch converted on
// two threads, each workbook read back by openpyxl.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "canvas/pictures/picture_decoder.h"
#include "render/automation/automation_object.h"
#include "render/converter/batch_conversion.h"
#include "render/converter/picture_preparation.h"
#include "render/engine/spreadsheet_server.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/case_names.h"
#include "tests/support/jpeg_writer.h"
#include "tests/support/png_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/workbook_reader.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Smooth colours that change in both directions: thousands of distinct colours.
ColourValue Gradient(int x, int y) {
  return MakeColourValue(static_cast<std::uint8_t>(x * 255 / 199), static_cast<std::uint8_t>(y * 255 / 149),
                         static_cast<std::uint8_t>((x + y) * 255 / 348));
}

std::size_t DistinctColours(const Picture& picture) {
  return std::unordered_set<std::uint32_t>(picture.pixels.begin(), picture.pixels.end()).size();
}

// ---------------------------------------------------------------- preparing a picture

struct PreparationCase {
  const char* label;
  std::string (*make)(const ScratchFolder& folder);
  PreparationOptions options;
  PreparationResult result;
  int checkedWidth, checkedHeight;  // the file's own size, as measured
  int width, height;                // the size prepared, when ready
  bool fitted;
};

class Preparation : public ::testing::TestWithParam<PreparationCase> {
 protected:
  ScratchFolder folder_;
};

TEST_P(Preparation, GivesTheOutcomeAndTheSize) {
  const PreparationCase& c = GetParam();
  const PreparedPicture prepared = PreparePicture(c.make(folder_), c.options);
  EXPECT_EQ(prepared.result, c.result);
  EXPECT_EQ(prepared.check.width, c.checkedWidth);
  EXPECT_EQ(prepared.check.height, c.checkedHeight);
  if (c.result != PreparationResult::kReady) {
    EXPECT_FALSE(prepared.picture.HasPixels());
    return;
  }
  EXPECT_EQ(prepared.report.width, c.width);
  EXPECT_EQ(prepared.report.height, c.height);
  EXPECT_EQ(prepared.report.fitted, c.fitted);
  EXPECT_EQ(prepared.picture.width, c.width);
  EXPECT_EQ(prepared.picture.height, c.height);
  EXPECT_EQ(prepared.picture.pixels.size(), static_cast<std::size_t>(c.width) * c.height);
  EXPECT_FALSE(prepared.report.coloursChosen);
}

std::string SmallBitmap(const ScratchFolder& f) { return WriteBmp(f / "small.bmp", 30, 20); }
std::string WidestBitmap(const ScratchFolder& f) { return WriteBmp(f / "wide.bmp", 801, 600); }
std::string LargestBitmap(const ScratchFolder& f) { return WriteBmp(f / "largest.bmp", 800, 600); }
std::string LargePng(const ScratchFolder& f) { return WritePng(f / "large.png", 1600, 1200, PatternColour); }
std::string LargeBitmap(const ScratchFolder& f) { return WriteBmp(f / "large.bmp", 1600, 1200); }

constexpr PictureLimits kSmallBudget{65535, 65535, 1'000'000};

INSTANTIATE_TEST_SUITE_P(
    Pictures, Preparation,
    ::testing::Values(
        PreparationCase{"WithinTheWindowAsItIs", SmallBitmap, {}, PreparationResult::kReady, 30, 20, 30, 20, false},
        PreparationCase{"TooLargeWithoutFitting", WidestBitmap, {}, PreparationResult::kTooLarge, 801, 600, 0, 0,
                        false},
        PreparationCase{"FittedIntoTheCanvas", LargePng, {.fit = kDefaultFitBox}, PreparationResult::kReady, 1600,
                        1200, 797, 598, true},
        PreparationCase{"FittedIntoAGivenBox", LargeBitmap, {.fit = FitBox{200, 100}}, PreparationResult::kReady,
                        1600, 1200, 133, 100, true},
        PreparationCase{"NeverEnlarged", SmallBitmap, {.fit = kDefaultFitBox}, PreparationResult::kReady, 30, 20,
                        30, 20, false},
        // The window's own limit is two pixels larger than the canvas each way.
        PreparationCase{"TheLargestPictureIntoTheCanvas", LargestBitmap, {.fit = kDefaultFitBox},
                        PreparationResult::kReady, 800, 600, 797, 598, true},
        PreparationCase{"BeyondTheFittingLimits", LargeBitmap,
                        {.fit = kDefaultFitBox, .fittingLimits = kSmallBudget}, PreparationResult::kOverBudget,
                        1600, 1200, 0, 0, false}),
    CaseLabel());

// A large PNG whose image data is cut: its header measures it, but its pixels cannot be had.
TEST(PreparationOfBadFiles, TellsADamagedLargePictureFromAMissingOne) {
  const ScratchFolder folder;
  Bytes png = PngBytes(1000, 800, PatternColour);
  png.resize(png.size() / 2);
  WriteFileBytes(folder / "cut.png", png);

  const PreparedPicture damaged = PreparePicture(folder / "cut.png", {.fit = kDefaultFitBox});
  EXPECT_EQ(damaged.result, PreparationResult::kNoPicture);
  EXPECT_EQ(damaged.check.problem, PictureFileProblem::kDamaged);
  EXPECT_EQ(damaged.check.width, 1000);
  EXPECT_EQ(damaged.check.height, 800);

  const PreparedPicture missing = PreparePicture(folder / "nowhere.png", {.fit = kDefaultFitBox});
  EXPECT_EQ(missing.result, PreparationResult::kNoPicture);
  EXPECT_EQ(missing.check.problem, PictureFileProblem::kMissing);
}

// A JPEG decoded at an eighth of its size and scaled on comes out at the size fitted to the
// whole picture, and looks as the whole picture fitted does.
TEST(PreparationOfPhotos, AJpegFittedFromAScaledDecodeLooksAsTheWholeFitted) {
  const ScratchFolder folder;
  const auto photo = [](int x, int y) {
    return MakeColourValue(static_cast<std::uint8_t>(128 + 100 * std::sin(x / 97.0)),
                           static_cast<std::uint8_t>(128 + 100 * std::cos(y / 61.0)),
                           static_cast<std::uint8_t>((x + y) / 16));
  };
  const std::string path = WriteJpeg(folder / "photo.jpg", 2400, 1600, photo);

  const PreparedPicture prepared = PreparePicture(path, {.fit = kDefaultFitBox});
  ASSERT_EQ(prepared.result, PreparationResult::kReady);
  ASSERT_EQ(prepared.picture.width, 798);
  ASSERT_EQ(prepared.picture.height, 532);

  const auto whole = DecodePictureWithin(ReadFileBytes(path), DecodeRequest{kFittingLimits});
  ASSERT_TRUE(whole && whole->width == 2400);
  const Picture expected = FitPicture(*whole, kDefaultFitBox);
  ASSERT_EQ(expected.pixels.size(), prepared.picture.pixels.size());
  double difference = 0;
  for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      difference += std::abs(static_cast<int>(expected.pixels[i] >> shift & 0xFF) -
                             static_cast<int>(prepared.picture.pixels[i] >> shift & 0xFF));
    }
  }
  EXPECT_LT(difference / (3.0 * expected.pixels.size()), 1.5) << "mean difference per channel";
}

struct ColourCase {
  const char* label;
  int colours;
  bool dither;
};

class ColourChoice : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourChoice, LeavesAtMostTheColoursAskedForAndReportsTheError) {
  const ScratchFolder folder;
  const std::string path = WriteBmp(folder / "gradient.bmp", 200, 150, Gradient);
  const PreparedPicture prepared =
      PreparePicture(path, {.fit = std::nullopt, .colours = GetParam().colours, .dither = GetParam().dither});
  ASSERT_EQ(prepared.result, PreparationResult::kReady);
  EXPECT_TRUE(prepared.report.coloursChosen);
  EXPECT_LE(prepared.report.colours, GetParam().colours);
  EXPECT_EQ(DistinctColours(prepared.picture), static_cast<std::size_t>(prepared.report.colours));
  EXPECT_GT(prepared.report.colourError.mean, 0);
  EXPECT_GE(prepared.report.colourError.largest, prepared.report.colourError.mean);
  EXPECT_EQ(prepared.report.width, 200);
}

INSTANTIATE_TEST_SUITE_P(Counts, ColourChoice,
                         ::testing::Values(ColourCase{"Two", 2, false}, ColourCase{"Sixteen", 16, false},
                                           ColourCase{"SixteenDithered", 16, true},
                                           ColourCase{"TwoHundredFiftySixDithered", 256, true}),
                         CaseLabel());

// Fitting first, then the colours of the fitted picture.
TEST(ColourChoiceAfterFitting, ChoosesTheColoursOfTheFittedPicture) {
  const ScratchFolder folder;
  const PreparedPicture prepared =
      PreparePicture(WritePng(folder / "large.png", 1600, 1200, PatternColour),
                     {.fit = FitBox{400, 300}, .colours = 32, .dither = true});
  ASSERT_EQ(prepared.result, PreparationResult::kReady);
  EXPECT_EQ(prepared.picture.width, 400);
  EXPECT_EQ(prepared.picture.height, 300);
  EXPECT_LE(DistinctColours(prepared.picture), 32u);
  EXPECT_TRUE(prepared.report.fitted);
}

// ---------------------------------------------------------------- names in a batch

struct NamesCase {
  const char* label;
  std::vector<std::string> pictures;  // "OUT/" stands for the output folder
  std::vector<std::string> workbooks;  // names in the output folder
  SaveFormat format = SaveFormat::kDefault;
};

class BatchNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(BatchNames, NeverGiveTwoPicturesOrAPictureTheSameName) {
  const ScratchFolder folder;
  const std::string out = folder / "out";
  std::vector<std::string> pictures;
  for (std::string picture : GetParam().pictures) {
    if (picture.starts_with("OUT/")) picture = out + picture.substr(3);
    pictures.push_back(picture);
  }
  std::vector<std::string> expected;
  for (const std::string& name : GetParam().workbooks) expected.push_back((fs::path(out) / name).string());
  EXPECT_THAT(BatchWorkbookNames(pictures, out, GetParam().format), ElementsAreArray(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, BatchNames,
    ::testing::Values(
        NamesCase{"EachByItsName", {"a/beach.jpg", "b/dunes.png"}, {"beach.xlsx", "dunes.xlsx"}},
        NamesCase{"TheSameNameNumberedInOrder",
                  {"a/beach.jpg", "b/beach.jpg", "b/beach.png", "c/beach"},
                  {"beach.xlsx", "beach-2.xlsx", "beach-3.xlsx", "beach-4.xlsx"}},
        NamesCase{"NamesDifferingInCaseOnly", {"a/Beach.jpg", "b/beach.jpg"}, {"Beach.xlsx", "beach-2.xlsx"}},
        NamesCase{"ANumberedNameTakenByAPicture", {"x/a-2.jpg", "y/a.jpg", "z/a.png"},
                  {"a-2.xlsx", "a.xlsx", "a-3.xlsx"}},
        NamesCase{"ThePictureTwice", {"a/sea.jpg", "a/sea.jpg"}, {"sea.xlsx", "sea-2.xlsx"}},
        NamesCase{"OnlyTheLastExtensionGoes", {"a/archive.tar.png"}, {"archive.tar.xlsx"}},
        // A picture that is itself called like a workbook in the folder is never replaced.
        NamesCase{"APictureInTheFolder", {"OUT/p.xlsx", "q/p.jpg"}, {"p-2.xlsx", "p-3.xlsx"}},
        NamesCase{"OpenDocumentSpreadsheets", {"a/beach.jpg", "b/beach.png", "OUT/sea.ods", "c/sea.jpg"},
                  {"beach.ods", "beach-2.ods", "sea-2.ods", "sea-3.ods"}, SaveFormat::kOpenDocumentSpreadsheet}),
    CaseLabel());

// ---------------------------------------------------------------- a batch

class Batch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitialiseAutomation(); }
  ScratchFolder folder_;
};

TEST_F(Batch, ConvertsOnTwoThreadsWritesTheGoodOnesAndReportsTheBadOne) {
  fs::create_directory(folder_ / "out");
  struct Picture {
    std::string path;
    int width, height;  // 0: not a picture
  };
  const std::vector<Picture> pictures = {
      {WriteBmp(folder_ / "one.bmp", 120, 90), 120, 90},
      {WritePng(folder_ / "two.png", 1000, 750, PatternColour), 200, 150},
      {folder_ / "missing.jpg", 0, 0},
      {WriteJpeg(folder_ / "three.jpg", 300, 200, PatternColour), 200, 133},
      {WriteBmp(folder_ / "four.bmp", 64, 48), 64, 48},
      {WriteBmp(folder_ / "five.bmp", 200, 100), 200, 100},
  };
  std::vector<BatchItem> items;
  for (const Picture& picture : pictures) {
    items.push_back({picture.path, folder_ / ("out/" + fs::path(picture.path).stem().string() + ".xlsx")});
  }

  std::mutex recorded;
  std::atomic<int> inside{0};
  bool overlapped = false;
  std::vector<std::size_t> finished;
  std::set<std::thread::id> threads;
  std::vector<int> lastRow(items.size(), 0);
  BatchListener listener;
  listener.rowFilled = [&](std::size_t item, int row, int rows) {
    overlapped |= ++inside > 1;
    lastRow[item] = row;
    EXPECT_EQ(rows, pictures[item].height);
    --inside;
  };
  listener.finished = [&](std::size_t item, const PictureConversionOutcome&) {
    overlapped |= ++inside > 1;
    const std::lock_guard lock(recorded);
    finished.push_back(item);
    threads.insert(std::this_thread::get_id());
    --inside;
  };
  // Small boxes keep the workbooks quick for openpyxl to read.
  const ConverterOptions options{.preparation = {.fit = FitBox{200, 150}}};

  const std::vector<PictureConversionOutcome> outcomes = RunBatch(items, options, 2, listener);

  ASSERT_EQ(outcomes.size(), items.size());
  EXPECT_FALSE(overlapped) << "the listener was told two things at once";
  EXPECT_EQ(threads.size(), 2u) << "the pictures were not shared by two threads";
  EXPECT_THAT(std::set<std::size_t>(finished.begin(), finished.end()), ::testing::SizeIs(items.size()));
  EXPECT_EQ(LiveAutomationObjects(), 0u);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].picture);
    const Picture& picture = pictures[i];
    if (picture.width == 0) {
      EXPECT_EQ(outcomes[i].result, PictureConversionResult::kNoPicture);
      EXPECT_EQ(outcomes[i].check.problem, PictureFileProblem::kMissing);
      EXPECT_FALSE(fs::exists(items[i].workbook));
      continue;
    }
    EXPECT_EQ(outcomes[i].result, PictureConversionResult::kWritten);
    EXPECT_EQ(lastRow[i], picture.height);
    const WorkbookFacts facts = ReadWorkbook("openpyxl", items[i].workbook);
    ASSERT_EQ(facts.exitCode, 0);
    EXPECT_THAT(facts.Values("rows"),
                ElementsAre(std::to_string(picture.height) + " columns " + std::to_string(picture.width)));
  }
}

TEST_F(Batch, OneWorkerForOnePictureAndNothingForNone) {
  const std::vector<BatchItem> one = {{WriteBmp(folder_ / "a.bmp", 4, 3), folder_ / "a.xlsx"}};
  const auto outcomes = RunBatch(one, ConverterOptions{}, 8);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].result, PictureConversionResult::kWritten);
  EXPECT_TRUE(RunBatch({}, ConverterOptions{}, 8).empty());
}

}  // namespace
