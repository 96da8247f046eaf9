// Workbooks that spreadsheet applications read in ways a reader can miss (cell formats inside
// alternate content, a filled cell format 0, merged areas, the 18 patterns, hidden sheets and
// the tab a workbook opens on), made at test time by tests/data/make_reading_cases.py, drawn
// by tessarin-convert --to-picture and compared cell for cell with LibreOffice Calc's own
// reading of the same workbooks (saved as flat OpenDocument and read by
// tests/support/libreoffice_cells.py). Skipped when LibreOffice is not installed.
//
// LibreOffice mixes a pattern's two colours with its own integer rounding, which differs from
// the exact mean by at most one unit a channel; that much is allowed.

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/on_path.h"
#include "tests/support/png_pixels.h"
#include "tests/support/program_run.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/text_of.h"

namespace {

constexpr const char* kConverter = TESSARIN_BINARY_DIR "/tessarin-convert";
constexpr const char* kPython = "/usr/bin/python3";

bool Near(const std::string& ours, const std::string& theirs) {
  if (ours == theirs) return true;
  if (ours.size() != 6 || theirs.size() != 6 || ours == "------" || theirs == "------") return false;
  for (std::size_t at = 0; at < 6; at += 2) {
    if (std::abs(std::stoi(ours.substr(at, 2), nullptr, 16) - std::stoi(theirs.substr(at, 2), nullptr, 16)) > 1) return false;
  }
  return true;
}

struct Case {
  std::string name;
  int columns = 0;
  int rows = 0;
  std::string sheet;
};

class ReadLikeLibreOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    soffice_ = FindOnPath("soffice");
    if (soffice_.empty()) {
      GTEST_SKIP() << "LibreOffice is not installed (no soffice on the PATH); scripts/setup installs "
                      "libreoffice-calc-nogui";
    }
  }

  std::vector<Case> MakeCases() {
    const ProgramRun made = RunProgram({kPython, TESSARIN_TEST_DATA "/make_reading_cases.py", folder_.path().string()});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    std::vector<Case> cases;
    std::ifstream listing(folder_ / "cases.txt");
    for (std::string line; std::getline(listing, line);) {
      const std::vector<std::string> words = Words(line);
      if (words.size() == 4) cases.push_back({words[0], std::stoi(words[1]), std::stoi(words[2]), words[3]});
    }
    return cases;
  }

  // Every case saved by LibreOffice as flat OpenDocument, in one run of it.
  void SaveWithLibreOffice(const std::vector<Case>& cases) {
    std::vector<std::string> arguments{soffice_, "--headless", "--norestore",
                                       "-env:UserInstallation=file://" + (folder_ / "profile"), "--convert-to", "fods",
                                       "--outdir", folder_ / "fods"};
    for (const Case& each : cases) arguments.push_back(folder_ / (each.name + ".xlsx"));
    const ProgramRun calc = RunProgram(arguments, ProgramOptions{.killAfterSeconds = 300});
    ASSERT_EQ(calc.exitCode, 0) << calc.out << calc.err;
  }

  // The cells as LibreOffice shows them, a row a line.
  std::vector<std::string> TheirCells(const Case& each) {
    const ProgramRun read = RunProgram({kPython, TESSARIN_SOURCE_DIR "/tests/support/libreoffice_cells.py",
                                        folder_ / ("fods/" + each.name + ".fods"), std::to_string(each.columns),
                                        std::to_string(each.rows), each.sheet});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    std::vector<std::string> rows;
    std::istringstream lines(read.out);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
  }

  // The cells as tessarin-convert draws them, one pixel each, transparent where unfilled.
  std::vector<std::string> OurCells(const Case& each) {
    const std::string picture = folder_ / (each.name + ".png");
    const ProgramRun drawn = RunProgram({kConverter, "--to-picture", "--transparent", folder_ / (each.name + ".xlsx"), picture});
    EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
    const RgbaPicture cells = ReadPng(picture).value_or(RgbaPicture{});
    EXPECT_EQ(cells.width, each.columns);
    EXPECT_EQ(cells.height, each.rows);
    std::vector<std::string> rows;
    for (int y = 0; y < cells.height; ++y) {
      std::string line;
      for (int x = 0; x < cells.width; ++x) {
        char hex[8] = "------";
        if (cells.Alpha(x, y) != 0) std::snprintf(hex, sizeof hex, "%06X", cells.Rgb(x, y));
        line += (x > 0 ? " " : "") + std::string(hex);
      }
      rows.push_back(line);
    }
    return rows;
  }

  ScratchFolder folder_;
  std::string soffice_;
};

TEST_F(ReadLikeLibreOffice, EveryCaseShowsTheFillsLibreOfficeShows) {
  const std::vector<Case> cases = MakeCases();
  ASSERT_GE(cases.size(), 10u);
  SaveWithLibreOffice(cases);
  for (const Case& each : cases) {
    const std::vector<std::string> ours = OurCells(each);
    const std::vector<std::string> theirs = TheirCells(each);
    if (ours.size() != theirs.size()) {
      ADD_FAILURE() << each.name << ": " << ours.size() << " rows drawn, " << theirs.size() << " compared";
      continue;
    }
    for (std::size_t row = 0; row < ours.size(); ++row) {
      const std::vector<std::string> ourCells = Words(ours[row]), theirCells = Words(theirs[row]);
      if (ourCells.size() != theirCells.size()) {
        ADD_FAILURE() << each.name << ", row " << row + 1 << ": ours " << ours[row] << ", LibreOffice's " << theirs[row];
        continue;
      }
      for (std::size_t column = 0; column < ourCells.size(); ++column) {
        EXPECT_TRUE(Near(ourCells[column], theirCells[column]))
            << each.name << ", row " << row + 1 << ": ours " << ours[row] << ", LibreOffice's " << theirs[row];
      }
    }
  }
}

}  // namespace
