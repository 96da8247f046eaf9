#pragma once
// A small picture whose cells can be found again in LibreOffice Calc's rendering of the
// workbook or spreadsheet made from it: the picture's colours, where the grid of cells lies
// in a rendering and how large a cell is, and the cells shown in another colour.

#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas/pictures/colour_value.h"
#include "tests/support/on_path.h"
#include "tests/support/program_run.h"

inline constexpr int kPictureWidth = 12;
inline constexpr int kPictureHeight = 8;
inline constexpr int kColourTolerance = 4;

// Every cell differs from each neighbour by at least 13 in some channel, far above the
// tolerance, so a cell shown one row or column off is caught; no cell is white, so the
// page's white marks where the grid ends.
inline ColourValue CellColour(int x, int y) {
  return MakeColourValue(static_cast<std::uint8_t>(20 + 19 * x), static_cast<std::uint8_t>(30 + 27 * y),
                         static_cast<std::uint8_t>(200 - 13 * x - 9 * y));
}

// LibreOffice takes a few seconds to start; a hung one is stopped long before ctest's limit.
inline constexpr ProgramOptions kSlowProgram{.killAfterSeconds = 180};

// The smallest rectangle that holds every pixel that is not (nearly) white.
inline QRect NonWhiteBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qRed(line[x]) < 250 || qGreen(line[x]) < 250 || qBlue(line[x]) < 250) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

inline std::string ColourText(int red, int green, int blue) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", red, green, blue);
  return text;
}

// The cell grid as located in a rendering: where it is and how large one cell is.
struct LocatedGrid {
  QRect bounds;
  double cellWidth = 0;
  double cellHeight = 0;
};

inline LocatedGrid LocateGrid(const QImage& rendering) {
  LocatedGrid grid;
  grid.bounds = NonWhiteBounds(rendering);
  grid.cellWidth = static_cast<double>(grid.bounds.width()) / kPictureWidth;
  grid.cellHeight = static_cast<double>(grid.bounds.height()) / kPictureHeight;
  return grid;
}

// The cells whose centre in the rendering shows another colour than their pixel.
inline std::vector<std::string> MisshownCells(const QImage& rendering, const LocatedGrid& grid) {
  std::vector<std::string> misshown;
  for (int row = 0; row < kPictureHeight; ++row) {
    for (int column = 0; column < kPictureWidth; ++column) {
      const int x = grid.bounds.left() + static_cast<int>((column + 0.5) * grid.cellWidth);
      const int y = grid.bounds.top() + static_cast<int>((row + 0.5) * grid.cellHeight);
      const QRgb shown = rendering.pixel(x, y);
      const ColourValue expected = CellColour(column, row);
      const int difference = std::max({std::abs(qRed(shown) - RedOf(expected)),
                                       std::abs(qGreen(shown) - GreenOf(expected)),
                                       std::abs(qBlue(shown) - BlueOf(expected))});
      if (difference > kColourTolerance) {
        misshown.push_back("column " + std::to_string(column + 1) + ", row " + std::to_string(row + 1) +
                           " shows " + ColourText(qRed(shown), qGreen(shown), qBlue(shown)) + ", its pixel is " +
                           ColourText(RedOf(expected), GreenOf(expected), BlueOf(expected)));
      }
    }
  }
  return misshown;
}
