#include "render/converter/colour_choice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/converter/colour_histogram.h"
#include "render/converter/linear_light.h"
#include "render/converter/oklab.h"
#include "render/converter/palette_design.h"
#include "render/converter/palette_search.h"

namespace {

// The palette as pixels, as OKLab colours and in linear light: the chosen OKLab colours
// rounded to the nearest pixels, so a colour two choices round to the same appears once.
struct Palette {
  std::vector<std::uint32_t> pixels;  // ascending
  std::vector<OkLab> lab;
  std::vector<LinearRgb> linear;
};

Palette PaletteOf(const std::vector<OkLab>& chosen) {
  Palette palette;
  for (const OkLab& colour : chosen) palette.pixels.push_back(PixelFromOkLab(colour));
  std::sort(palette.pixels.begin(), palette.pixels.end());
  palette.pixels.erase(std::unique(palette.pixels.begin(), palette.pixels.end()), palette.pixels.end());
  for (const std::uint32_t pixel : palette.pixels) {
    palette.lab.push_back(OkLabFromPixel(pixel));
    palette.linear.push_back(LinearFromPixel(pixel));
  }
  return palette;
}

Palette ChoosePalette(const ColourHistogram& histogram, int colours) {
  std::vector<OkLab> lab(histogram.colours.size());
  for (std::size_t i = 0; i < lab.size(); ++i) lab[i] = OkLabFromPixel(histogram.colours[i]);
  return PaletteOf(DesignPalette(lab, histogram.counts, static_cast<std::size_t>(colours)));
}

// Each pixel to the palette colour nearest to it, found once per distinct colour.
void MapToNearest(const ColourHistogram& histogram, const Palette& palette,
                  std::vector<std::uint32_t>& pixels) {
  const PaletteSearch search(palette.lab);
  std::vector<std::uint32_t> replacement(histogram.colours.size());
  std::uint32_t nearest = 0;
  for (std::size_t i = 0; i < replacement.size(); ++i) {
    // Colours in ascending order are often near one another: the last answer is a good guess.
    nearest = search.Nearest(OkLabFromPixel(histogram.colours[i]), nearest);
    replacement[i] = palette.pixels[nearest];
  }
  for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = replacement[histogram.colourOfPixel[p]];
}

float LinearDistance(const LinearRgb& x, const LinearRgb& y) {
  const float dr = x.red - y.red, dg = x.green - y.green, db = x.blue - y.blue;
  return std::sqrt(dr * dr + dg * dg + db * db);
}

// For each palette colour, how far (in linear light) the nearest other one lies. The
// search tree only needs three coordinates, so it is given the linear red, green and blue.
std::vector<float> SpacingOf(const Palette& palette) {
  std::vector<OkLab> points;
  for (const LinearRgb& colour : palette.linear) points.push_back({colour.red, colour.green, colour.blue});
  const PaletteSearch search(points);
  std::vector<float> spacing(points.size());
  for (std::uint32_t i = 0; i < spacing.size(); ++i) {
    spacing[i] = LinearDistance(palette.linear[i], palette.linear[search.NearestOther(i)]);
  }
  return spacing;
}

// Floyd-Steinberg in linear light: 7/16 of a pixel's error to the next pixel along the
// row, 3/16, 5/16 and 1/16 to the three below it, rows running left and right in turn.
//
// The error passed on is at most the distance from the chosen colour to its nearest
// neighbour in the palette. Where the wanted colour lies between palette colours, the
// error is never larger, and mixing them keeps the area's light exactly. Where it lies
// beyond every palette colour (a bright, saturated patch the palette does not reach),
// an unbounded error would build up over many pixels and come out as specks of some far
// colour (yellow dots on a green sky); bounded, the patch takes its nearest colours.
void Diffuse(const Picture& picture, const Palette& palette, std::vector<std::uint32_t>& pixels) {
  const PaletteSearch search(palette.lab);
  const std::vector<float> spacing = SpacingOf(palette);
  const int width = picture.width;
  // Errors are kept for one pixel beyond each end of the row, so no step needs a bounds test.
  std::vector<LinearRgb> current(static_cast<std::size_t>(width) + 2);
  std::vector<LinearRgb> below(static_cast<std::size_t>(width) + 2);
  const auto spread = [](LinearRgb& to, const LinearRgb& error, float share) {
    to.red += error.red * share;
    to.green += error.green * share;
    to.blue += error.blue * share;
  };
  std::uint32_t nearest = 0;
  for (int y = 0; y < picture.height; ++y) {
    const bool rightwards = y % 2 == 0;
    const int step = rightwards ? 1 : -1;
    const std::size_t rowStart = static_cast<std::size_t>(y) * width;
    for (int i = 0; i < width; ++i) {
      const int x = rightwards ? i : width - 1 - i;
      const LinearRgb original = LinearFromPixel(picture.pixels[rowStart + x]);
      const LinearRgb& carried = current[x + 1];
      const LinearRgb wanted{std::clamp(original.red + carried.red, 0.0f, 1.0f),
                             std::clamp(original.green + carried.green, 0.0f, 1.0f),
                             std::clamp(original.blue + carried.blue, 0.0f, 1.0f)};
      nearest = search.Nearest(OkLabFromLinear(wanted), nearest);
      pixels[rowStart + x] = palette.pixels[nearest];
      const LinearRgb& got = palette.linear[nearest];
      LinearRgb error{wanted.red - got.red, wanted.green - got.green, wanted.blue - got.blue};
      const float size = LinearDistance(wanted, got);
      if (size > spacing[nearest]) {
        const float shrink = spacing[nearest] / size;
        error = {error.red * shrink, error.green * shrink, error.blue * shrink};
      }
      spread(current[x + 1 + step], error, 7.0f / 16);
      spread(below[x + 1 - step], error, 3.0f / 16);
      spread(below[x + 1], error, 5.0f / 16);
      spread(below[x + 1 + step], error, 1.0f / 16);
    }
    std::swap(current, below);
    std::fill(below.begin(), below.end(), LinearRgb{});
  }
}

ColourError ErrorBetween(const std::vector<std::uint32_t>& before,
                         const std::vector<std::uint32_t>& after) {
  ColourError error;
  double sum = 0;
  for (std::size_t p = 0; p < before.size(); ++p) {
    double squares = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const double difference = static_cast<double>(before[p] >> shift & 0xFF) -
                                static_cast<double>(after[p] >> shift & 0xFF);
      squares += difference * difference;
    }
    const double distance = std::sqrt(squares);
    sum += distance;
    error.largest = std::max(error.largest, distance);
  }
  error.mean = before.empty() ? 0 : sum / static_cast<double>(before.size());
  return error;
}

}  // namespace

ChosenColours ChooseColours(const Picture& picture, int colours, bool dither) {
  if (!picture.HasAllItsPixels()) return {};
  colours = std::clamp(colours, kFewestChosenColours, kMostChosenColours);
  const ColourHistogram histogram = HistogramOf(picture.pixels);
  ChosenColours chosen;
  if (histogram.colours.size() <= static_cast<std::size_t>(colours)) {
    chosen.picture = picture;
    for (const std::uint32_t colour : histogram.colours) chosen.palette.push_back(0xFF000000u | colour);
    return chosen;
  }
  const Palette palette = ChoosePalette(histogram, colours);
  chosen.picture = {picture.width, picture.height, std::vector<std::uint32_t>(picture.pixels.size())};
  if (dither) {
    Diffuse(picture, palette, chosen.picture.pixels);
  } else {
    MapToNearest(histogram, palette, chosen.picture.pixels);
  }
  chosen.palette = palette.pixels;
  chosen.error = ErrorBetween(picture.pixels, chosen.picture.pixels);
  return chosen;
}
