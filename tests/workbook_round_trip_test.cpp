// The whole way there and back with tessarin-convert, run as a person runs it: a picture
// becomes a workbook or an OpenDocument spreadsheet (at each of the five cell sizes, and with
// square cells), that becomes a picture again, and that picture must be the first one
// exactly, cell for pixel; shown as a spreadsheet shows it, each pixel becomes a block as
// large as its cell. Past 64,000 colours the file keeps merged colours, and the way back
// gives exactly those.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/photo_like_picture.h"
#include "canvas/pictures/picture_decoder.h"
#include "canvas/pictures/read_file_bytes.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr const char* kConverter = TESSARIN_BINARY_DIR "/tessarin-convert";

// Colour values are 0x00BBGGRR; a PNG pixel read back is 0xRRGGBB.
std::uint32_t AsRgb(ColourValue colour) {
  return std::uint32_t{RedOf(colour)} << 16 | std::uint32_t{GreenOf(colour)} << 8 | BlueOf(colour);
}

struct TestPicture {
  std::string name;
  int width;
  int height;
  std::vector<ColourValue> pixels;  // row by row

  ColourValue At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Photograph-like: smooth shading and grain, some ten thousand colours.
TestPicture PhotoLike() {
  const PhotoLikePicture photo = MakePhotoLikePicture(160, 120, 12000);
  return {"photo", photo.width, photo.height, photo.pixels};
}

// Flat: a few colours in large areas, white among them, as a drawing or a logo has.
TestPicture Flat() {
  TestPicture picture{"flat", 96, 72, {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      ColourValue colour = MakeColourValue(255, 255, 255);
      if (x < 40 && y < 30) colour = MakeColourValue(200, 30, 40);
      if ((x - 60) * (x - 60) + (y - 40) * (y - 40) < 400) colour = MakeColourValue(20, 90, 200);
      if (y >= 60) colour = MakeColourValue(0, 0, 0);
      if (x == y) colour = MakeColourValue(250, 200, 0);
      picture.pixels.push_back(colour);
    }
  }
  return picture;
}

// How a cell is shown at 100 %: (width, height) in pixels. Cell sizes 1..5 have columns of
// 1..5 pixels and rows of 1..5 points at 96 dpi, rounded to whole pixels; square cells of N
// pixels are N x N.
struct ShownCell {
  int width;
  int height;
};

struct RoundTripCase {
  std::string sizing;  // the option: --cell-size or --cell-pixels
  int size;
  ShownCell shown;
  TestPicture (*picture)();
  std::string extension;  // of the file written: .xlsx, or .ods for an OpenDocument spreadsheet
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {
 protected:
  void SetUp() override {
    picture_ = GetParam().picture();
    const std::string bmp = WriteBmp(folder_ / "picture.bmp", picture_.width, picture_.height,
                                     [this](int x, int y) { return picture_.At(x, y); });
    const ProgramRun there = RunProgram({kConverter, GetParam().sizing, std::to_string(GetParam().size), bmp, workbook_});
    ASSERT_EQ(there.exitCode, 0) << there.err;
  }

  RgbaPicture Back(const std::vector<std::string>& options) {
    std::vector<std::string> arguments{kConverter, "--to-picture"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const std::string png = folder_ / "back.png";
    arguments.push_back(workbook_);
    arguments.push_back(png);
    const ProgramRun back = RunProgram(arguments);
    EXPECT_EQ(back.exitCode, 0) << back.err;
    return ReadPng(png).value_or(RgbaPicture{});
  }

  ScratchFolder folder_;
  std::string workbook_ = folder_ / ("drawing" + GetParam().extension);
  TestPicture picture_;
};

TEST_P(RoundTrip, GivesBackThePictureExactly) {
  const RgbaPicture back = Back({});
  ASSERT_EQ(back.width, picture_.width);
  ASSERT_EQ(back.height, picture_.height);
  int different = 0;
  for (int y = 0; y < back.height; ++y) {
    for (int x = 0; x < back.width; ++x) different += back.Rgb(x, y) != AsRgb(picture_.At(x, y));
  }
  EXPECT_EQ(different, 0);
}

TEST_P(RoundTrip, AsShownEveryPixelIsABlockAsLargeAsItsCell) {
  const ShownCell cell = GetParam().shown;
  const RgbaPicture back = Back({"--cell-pixels-as-shown"});
  ASSERT_EQ(back.width, picture_.width * cell.width);
  ASSERT_EQ(back.height, picture_.height * cell.height);
  int different = 0;
  for (int y = 0; y < back.height; ++y) {
    for (int x = 0; x < back.width; ++x) different += back.Rgb(x, y) != AsRgb(picture_.At(x / cell.width, y / cell.height));
  }
  EXPECT_EQ(different, 0);
}

std::vector<RoundTripCase> RoundTripCases() {
  constexpr ShownCell kCellSizes[] = {{1, 1}, {2, 3}, {3, 4}, {4, 5}, {5, 7}};
  std::vector<RoundTripCase> cases;
  for (const char* extension : {".xlsx", ".ods"}) {
    for (TestPicture (*picture)() : {PhotoLike, Flat}) {
      for (int size = 1; size <= 5; ++size) {
        cases.push_back({"--cell-size", size, kCellSizes[size - 1], picture, extension});
      }
    }
    for (const int pixels : {1, 8, 64}) cases.push_back({"--cell-pixels", pixels, {pixels, pixels}, Flat, extension});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTrip, ::testing::ValuesIn(RoundTripCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& test) {
                           const RoundTripCase& c = test.param;
                           return c.picture().name + (c.sizing == "--cell-size" ? "CellSize" : "CellPixels") +
                                  std::to_string(c.size) + (c.extension == ".ods" ? "Ods" : "Xlsx");
                         });

TEST(RoundTripToBitmap, GivesBackThePictureAsA24BitBmp) {
  ScratchFolder folder;
  const TestPicture picture = Flat();
  const std::string bmp =
      WriteBmp(folder / "picture.bmp", picture.width, picture.height, [&](int x, int y) { return picture.At(x, y); });
  ASSERT_EQ(RunProgram({kConverter, bmp, folder / "drawing.xlsx"}).exitCode, 0);
  const ProgramRun back = RunProgram({kConverter, "--to-picture", folder / "drawing.xlsx", folder / "back.BMP"});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const Bytes written = ReadFileBytes(folder / "back.BMP");
  ASSERT_GE(written.size(), 30u);
  EXPECT_EQ(written[28], 24) << "bits per pixel";
  const std::optional<Picture> decoded = DecodePicture(written);
  ASSERT_TRUE(decoded && decoded->HasPixels());
  ASSERT_EQ(decoded->width, picture.width);
  ASSERT_EQ(decoded->height, picture.height);
  int different = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      different += (decoded->pixels[static_cast<std::size_t>(y * picture.width + x)] & 0xFFFFFF) != AsRgb(picture.At(x, y));
    }
  }
  EXPECT_EQ(different, 0);
}

// A photograph of more colours than a sheet keeps: the file holds merged colours. The way
// back must give exactly what the file holds: each colour of the picture one colour of the
// file, at most 64,000 of them, each close to the colours it stands for.
class RoundTripPastTheColourLimit : public ::testing::TestWithParam<std::string> {};

TEST_P(RoundTripPastTheColourLimit, GivesBackTheFilesMergedColours) {
  ScratchFolder folder;
  const PhotoLikePicture photo = MakePhotoLikePicture(400, 300, 90000);
  ASSERT_GT(photo.distinctColours, 64000u);
  const std::string bmp = WriteBmp(folder / "photo.bmp", photo.width, photo.height, [&](int x, int y) {
    return photo.pixels[static_cast<std::size_t>(y * photo.width + x)];
  });
  const std::string written = folder / ("photo" + GetParam());
  ASSERT_EQ(RunProgram({kConverter, bmp, written}).exitCode, 0);
  ASSERT_EQ(RunProgram({kConverter, "--to-picture", written, folder / "back.png"}).exitCode, 0);
  const std::optional<RgbaPicture> back = ReadPng(folder / "back.png");
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->width, photo.width);
  ASSERT_EQ(back->height, photo.height);

  std::map<ColourValue, std::uint32_t> becomes;
  std::set<std::uint32_t> kept;
  int split = 0;
  long long error = 0;
  for (int y = 0; y < photo.height; ++y) {
    for (int x = 0; x < photo.width; ++x) {
      const ColourValue original = photo.pixels[static_cast<std::size_t>(y * photo.width + x)];
      const std::uint32_t shown = back->Rgb(x, y);
      const auto [at, first] = becomes.emplace(original, shown);
      split += !first && at->second != shown;
      kept.insert(shown);
      for (const int shift : {16, 8, 0}) error += std::abs(int(shown >> shift & 0xFF) - int(AsRgb(original) >> shift & 0xFF));
    }
  }
  EXPECT_EQ(split, 0) << "pixels of one colour came back in different colours";
  EXPECT_LE(kept.size(), 64000u);
  EXPECT_GT(kept.size(), 32000u);
  EXPECT_LT(static_cast<double>(error) / (photo.width * photo.height * 3), 0.5) << "mean error per channel";
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTripPastTheColourLimit, ::testing::Values(".xlsx", ".ods"),
                         [](const ::testing::TestParamInfo<std::string>& format) { return format.param.substr(1); });

}  // namespace
