#include "render/reader/cell_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/text/ascii_text.h"

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr double kWidestColumn = 255;  // characters
constexpr double kTallestRow = 409.5;  // points
// A column's padding: two pixels of margin on each side and one of grid line.
constexpr int kColumnPadding = 5;
constexpr double kDefaultBaseWidth = 8;

// A digit's advance width as a share of the font size, from the fonts' metrics. Their
// metric-compatible stand-ins (Carlito, Liberation) have the same widths.
struct DigitWidth {
  std::string_view font;
  double share;
};
constexpr DigitWidth kDigitWidths[] = {
    {"calibri", 1038.0 / 2048},       {"carlito", 1038.0 / 2048},         {"aptos narrow", 1038.0 / 2048},
    {"arial", 1139.0 / 2048},         {"liberation sans", 1139.0 / 2048}, {"helvetica", 1139.0 / 2048},
    {"times new roman", 1024.0 / 2048}, {"liberation serif", 1024.0 / 2048},
    {"courier new", 1229.0 / 2048},   {"liberation mono", 1229.0 / 2048},
    {"verdana", 1302.0 / 2048},
};

}  // namespace

int MaxDigitWidth(std::string_view fontName, double sizePoints) {
  const std::string font = FoldedAsciiCase(fontName);
  double share = kDigitWidths[0].share;
  for (const DigitWidth& known : kDigitWidths) {
    if (known.font == font) share = known.share;
  }
  const double size = std::clamp(sizePoints, 1.0, 409.0);
  return std::max(1, static_cast<int>(std::lround(share * size * kPixelsPerPoint)));
}

int ColumnWidthPixels(double width, int maxDigitWidth) {
  if (!(width > 0)) return 0;
  width = std::min(width, kWidestColumn);
  // The format's rule: Truncate(((256 * width + Truncate(128 / mdw)) / 256) * mdw).
  const double rounding = std::trunc(128.0 / maxDigitWidth);
  return static_cast<int>(std::trunc((256 * width + rounding) / 256 * maxDigitWidth));
}

int DefaultColumnPixels(std::optional<double> defaultWidth, std::optional<double> baseWidth, int maxDigitWidth) {
  if (defaultWidth && *defaultWidth >= 0) return ColumnWidthPixels(*defaultWidth, maxDigitWidth);
  const double base = std::clamp(baseWidth.value_or(kDefaultBaseWidth), 0.0, kWidestColumn);
  const int pixels = static_cast<int>(std::trunc(base * maxDigitWidth)) + kColumnPadding;
  return (pixels + 7) / 8 * 8;
}

int RowHeightPixels(double points) {
  if (!(points > 0)) return 0;
  return static_cast<int>(std::floor(std::min(points, kTallestRow) * kPixelsPerPoint + 0.5));
}
