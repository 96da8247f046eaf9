#pragma once
// What a spreadsheet written by another program must give as a picture, as the scripts that
// write them (tests/data/make_workbook_fixtures.py, make_ods_fixtures.py) work it out, one
// fact a line in NAME.expected:
//
//   size COLUMNS ROWS      the used range
//   row HEX HEX ...        per row, each cell's colour; ------ for no fill
//   widths PIXELS ...      each column as a spreadsheet application shows it at 100 %
//   heights PIXELS ...     each row likewise

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/text_of.h"

// How an expectation writes a cell without a fill.
inline constexpr const char* kUnpaintedCell = "------";

struct Expected {
  int columns = 0;
  int rows = 0;
  std::vector<std::vector<std::string>> cells;  // [row][column]: hex colour or kUnpaintedCell
  std::vector<int> widths;                      // as shown
  std::vector<int> heights;
};

inline Expected ReadExpected(const std::string& path) {
  Expected expected;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    const std::string key = words.front();
    words.erase(words.begin());
    if (key == "size") {
      expected.columns = std::stoi(words.at(0));
      expected.rows = std::stoi(words.at(1));
    } else if (key == "row") {
      expected.cells.push_back(words);
    } else if (key == "widths" || key == "heights") {
      std::vector<int>& sizes = key == "widths" ? expected.widths : expected.heights;
      for (const std::string& word : words) sizes.push_back(std::stoi(word));
    }
  }
  return expected;
}

// The colour a cell is drawn in: its own, white without a fill.
inline std::uint32_t ExpectedColour(const std::string& cell) {
  return cell == kUnpaintedCell ? 0xFFFFFF : static_cast<std::uint32_t>(std::stoul(cell, nullptr, 16));
}

inline std::string Hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", colour);
  return text;
}
