// A workbook of ours saved again by LibreOffice Calc (soffice --headless --convert-to xlsx)
// and drawn back: LibreOffice writes its own styles, booleans, default column width and row
// heights, so this reads a workbook as another application writes it. Skipped when
// LibreOffice is not installed.
//
// LibreOffice keeps up to 56 colours exactly; a picture of more comes back from it with the
// others as mixes of two palette colours in a grey pattern, which the reader draws as they
// look, close to the original.

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "canvas/pictures/colour_value.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/on_path.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

constexpr const char* kConverter = TESSARIN_BINARY_DIR "/tessarin-convert";
constexpr ProgramOptions kSlowProgram{.killAfterSeconds = 180};

std::uint32_t AsRgb(ColourValue colour) {
  return std::uint32_t{RedOf(colour)} << 16 | std::uint32_t{GreenOf(colour)} << 8 | BlueOf(colour);
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (const int shift : {16, 8, 0}) most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return most;
}

// Eight colours in bands and blocks: fewer than LibreOffice's palette holds.
ColourValue FewColours(int x, int y) {
  static constexpr ColourValue kColours[] = {MakeColourValue(200, 30, 40),  MakeColourValue(20, 90, 200),
                                             MakeColourValue(250, 200, 0),  MakeColourValue(0, 0, 0),
                                             MakeColourValue(255, 255, 255), MakeColourValue(30, 160, 90),
                                             MakeColourValue(120, 60, 150), MakeColourValue(240, 130, 180)};
  return kColours[(x / 3 + y / 2 * 3) % 8];
}

// A smooth field of a few hundred colours.
ColourValue ManyColours(int x, int y) {
  return MakeColourValue(static_cast<std::uint8_t>(30 + 7 * x), static_cast<std::uint8_t>(40 + 9 * y),
                         static_cast<std::uint8_t>(220 - 3 * x - 4 * y));
}

constexpr int kWidth = 24;
constexpr int kHeight = 16;

class ThroughLibreOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    soffice_ = FindOnPath("soffice");
    if (soffice_.empty()) {
      GTEST_SKIP() << "LibreOffice is not installed (no soffice on the PATH); scripts/setup installs "
                      "libreoffice-calc-nogui";
    }
  }

  // The picture made into a workbook by tessarin-convert, saved again by LibreOffice, and
  // drawn back; empty when a step failed.
  RgbaPicture ThereAndBack(ColourValue (*colours)(int, int), int cellSize, bool asShown = false) {
    const std::string picture = WriteBmp(folder_ / "picture.bmp", kWidth, kHeight, colours);
    const std::string ours = folder_ / "drawing.xlsx";
    const ProgramRun made = RunProgram({kConverter, "--cell-size", std::to_string(cellSize), picture, ours});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    const std::string saved = folder_ / "calc";
    const ProgramRun calc =
        RunProgram({soffice_, "--headless", "--norestore", "-env:UserInstallation=file://" + (folder_ / "profile"),
                    "--convert-to", "xlsx", "--outdir", saved, ours},
                   kSlowProgram);
    EXPECT_EQ(calc.exitCode, 0) << calc.out << calc.err;
    std::vector<std::string> back{kConverter, "--to-picture", saved + "/drawing.xlsx", folder_ / "back.png"};
    if (asShown) back.insert(back.begin() + 2, "--cell-pixels-as-shown");
    const ProgramRun drawn = RunProgram(back);
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    return ReadPng(folder_ / "back.png").value_or(RgbaPicture{});
  }

  ScratchFolder folder_;
  std::string soffice_;
};

TEST_F(ThroughLibreOffice, FewColoursComeBackExactly) {
  for (const int cellSize : {1, 5}) {
    const RgbaPicture back = ThereAndBack(FewColours, cellSize);
    ASSERT_EQ(back.width, kWidth) << "cell size " << cellSize;
    ASSERT_EQ(back.height, kHeight);
    int different = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) different += back.Rgb(x, y) != AsRgb(FewColours(x, y));
    }
    EXPECT_EQ(different, 0) << "cell size " << cellSize;
  }
}

TEST_F(ThroughLibreOffice, ManyColoursComeBackAsLibreOfficeMixedThem) {
  const RgbaPicture back = ThereAndBack(ManyColours, 1);
  ASSERT_EQ(back.width, kWidth);
  ASSERT_EQ(back.height, kHeight);
  int most = 0;
  long total = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int difference = ChannelDifference(back.Rgb(x, y), AsRgb(ManyColours(x, y)));
      most = std::max(most, difference);
      total += difference;
    }
  }
  // Its mixes of palette colours miss by about 5 steps, at most about 11 (LibreOffice 7.4); a
  // pattern read as no fill would be white, some 200 steps off.
  EXPECT_LE(most, 24);
  EXPECT_LE(static_cast<double>(total) / (kWidth * kHeight), 8.0);
}

// LibreOffice keeps the column width (as the sheet's default) and rounds row heights to its
// own steps: cells come back as wide as ours and as high as LibreOffice made them.
TEST_F(ThroughLibreOffice, AsShownCellsKeepTheirWidth) {
  const RgbaPicture back = ThereAndBack(FewColours, 3, true);
  ASSERT_EQ(back.width, kWidth * 3);
  ASSERT_EQ(back.height % kHeight, 0);
  const int cellHeight = back.height / kHeight;
  EXPECT_GE(cellHeight, 3);
  EXPECT_LE(cellHeight, 5);
  int different = 0;
  for (int y = 0; y < back.height; ++y) {
    for (int x = 0; x < back.width; ++x) different += back.Rgb(x, y) != AsRgb(FewColours(x / 3, y / cellHeight));
  }
  EXPECT_EQ(different, 0);
}

}  // namespace
