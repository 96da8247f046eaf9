#include "render/converter/picture_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "render/converter/linear_light.h"

// The filter runs in two passes over a picture in linear light, four floats per pixel
// (red, green, blue and an unused lane, so that a pixel is one vector operation). The
// first pass scales each source row to the output width as it is needed; the second
// combines, for each output row, the few scaled source rows under it. Scaled rows live in
// a ring just deep enough for the rows one output row needs, so the memory beyond the
// source and the result is a few hundred kilobytes whatever the picture's size.

namespace {

constexpr int kLanes = 4;
constexpr double kLobes = 3;
// Shrinking a picture by a little, say 800 to 797 pixels, a kernel widened by the scale
// alone would pass the finest patterns almost whole, and they would beat against the new
// pixel grid as broad stripes (moiré). Never narrower than for a scale of 1.5, the filter
// leaves of a one-pixel checkerboard at most about 2 % of its contrast, at any scale, at
// the cost of a little softness when the scale is near 1.
constexpr double kNarrowest = 1.5;

double Lanczos(double x) {
  x = std::abs(x);
  if (x < 1e-9) return 1;
  if (x >= kLobes) return 0;
  const double pix = std::numbers::pi * x;
  return kLobes * std::sin(pix) * std::sin(pix / kLobes) / (pix * pix);
}

// For each output position along one direction: the first source position it reads and
// its weights, which sum to 1. Every position has `stride` weight slots; unused ones are 0.
struct FilterTaps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;
  int stride = 0;

  const float* WeightsOf(int output) const {
    return weights.data() + static_cast<std::size_t>(output) * stride;
  }
};

// The source position a tap beyond the edge reads: the picture mirrored about its first
// and last pixels (…, 2, 1, 0, 1, 2, …). That keeps the finest pattern, pixels alternating,
// alternating past the edge, so the edge's output pixels get its mean light like the rest.
int Mirrored(int position, int length) {
  if (length == 1) return 0;
  while (position < 0 || position >= length) {
    position = position < 0 ? -position : 2 * (length - 1) - position;
  }
  return position;
}

FilterTaps TapsFor(int sourceLength, int outputLength) {
  const double scale = static_cast<double>(sourceLength) / outputLength;  // at least 1
  // The kernel is widened by the scale, and never less than for a scale of kNarrowest.
  const double width = std::max(scale, kNarrowest);
  const double support = kLobes * width;
  FilterTaps taps;
  taps.stride = static_cast<int>(std::ceil(2 * support)) + 1;
  taps.first.resize(outputLength);
  taps.count.resize(outputLength);
  taps.weights.assign(static_cast<std::size_t>(outputLength) * taps.stride, 0.0f);
  std::vector<double> weights(taps.stride);
  for (int out = 0; out < outputLength; ++out) {
    // Source pixel s covers [s, s + 1); output pixel `out` covers scale times as much.
    const double centre = (out + 0.5) * scale;
    const int low = static_cast<int>(std::ceil(centre - support - 0.5));
    const int high = static_cast<int>(std::floor(centre + support - 0.5));
    // The positions the taps read, mirrored ones included, are at most as many as the taps.
    int first = sourceLength, last = 0;
    for (int tap = low; tap <= high; ++tap) {
      first = std::min(first, Mirrored(tap, sourceLength));
      last = std::max(last, Mirrored(tap, sourceLength));
    }
    std::fill(weights.begin(), weights.end(), 0.0);
    double sum = 0;
    for (int tap = low; tap <= high; ++tap) {
      const double weight = Lanczos((tap + 0.5 - centre) / width);
      weights[Mirrored(tap, sourceLength) - first] += weight;
      sum += weight;
    }
    float* slots = taps.weights.data() + static_cast<std::size_t>(out) * taps.stride;
    for (int k = first; k <= last; ++k) slots[k - first] = static_cast<float>(weights[k - first] / sum);
    taps.first[out] = first;
    taps.count[out] = last - first + 1;
  }
  return taps;
}

// How many scaled source rows the ring must hold: source rows are scaled in order, each
// once, as far as an output row needs them; the rows an output row reads must all still
// be there.
int RowsToKeep(const FilterTaps& down) {
  int rows = 1, scaledUpTo = 0;
  for (std::size_t y = 0; y < down.first.size(); ++y) {
    scaledUpTo = std::max(scaledUpTo, down.first[y] + down.count[y] - 1);
    rows = std::max(rows, scaledUpTo - down.first[y] + 1);
  }
  return rows;
}

class Fitter {
 public:
  Fitter(const Picture& source, FitBox size)
      : source_(source),
        size_(size),
        across_(TapsFor(source.width, size.width)),
        down_(TapsFor(source.height, size.height)),
        linearRow_(static_cast<std::size_t>(source.width) * kLanes),
        ringRows_(RowsToKeep(down_)),
        ring_(static_cast<std::size_t>(ringRows_) * RowFloats()),
        sum_(RowFloats()) {}

  Picture Run() {
    Picture result{size_.width, size_.height, {}};
    result.pixels.resize(static_cast<std::size_t>(size_.width) * size_.height);
    for (int y = 0; y < size_.height; ++y) {
      const int last = down_.first[y] + down_.count[y] - 1;
      while (nextSourceRow_ <= last) ScaleSourceRow(nextSourceRow_++);
      CombineRows(y, result.pixels.data() + static_cast<std::size_t>(y) * size_.width);
    }
    return result;
  }

 private:
  std::size_t RowFloats() const { return static_cast<std::size_t>(size_.width) * kLanes; }

  float* RingRow(int sourceRow) {
    return ring_.data() + static_cast<std::size_t>(sourceRow % ringRows_) * RowFloats();
  }

  // One source row to linear light, then to the output width, into the ring.
  void ScaleSourceRow(int row) {
    const LinearLight& light = LinearLight::Tables();
    const std::uint32_t* pixels = source_.pixels.data() + static_cast<std::size_t>(row) * source_.width;
    float* linear = linearRow_.data();
    for (int x = 0; x < source_.width; ++x, linear += kLanes) {
      linear[0] = light.FromSrgb(static_cast<std::uint8_t>(pixels[x] >> 16));
      linear[1] = light.FromSrgb(static_cast<std::uint8_t>(pixels[x] >> 8));
      linear[2] = light.FromSrgb(static_cast<std::uint8_t>(pixels[x]));
      linear[3] = 0;
    }
    float* scaled = RingRow(row);
    for (int out = 0; out < size_.width; ++out, scaled += kLanes) {
      const float* weights = across_.WeightsOf(out);
      const float* from = linearRow_.data() + static_cast<std::size_t>(across_.first[out]) * kLanes;
      float sum[kLanes] = {0, 0, 0, 0};
      for (int k = 0; k < across_.count[out]; ++k, from += kLanes) {
        for (int lane = 0; lane < kLanes; ++lane) sum[lane] += weights[k] * from[lane];
      }
      for (int lane = 0; lane < kLanes; ++lane) scaled[lane] = sum[lane];
    }
  }

  // The scaled source rows under output row y, weighted, to sRGB pixels.
  void CombineRows(int y, std::uint32_t* out) {
    const std::size_t floats = RowFloats();
    float* sum = sum_.data();
    std::fill(sum, sum + floats, 0.0f);
    const float* weights = down_.WeightsOf(y);
    for (int k = 0; k < down_.count[y]; ++k) {
      const float weight = weights[k];
      const float* row = RingRow(down_.first[y] + k);
      for (std::size_t i = 0; i < floats; ++i) sum[i] += weight * row[i];
    }
    const LinearLight& light = LinearLight::Tables();
    for (int x = 0; x < size_.width; ++x, sum += kLanes) {
      out[x] = PixelFromRgb(light.ToSrgb(sum[0]), light.ToSrgb(sum[1]), light.ToSrgb(sum[2]));
    }
  }

  const Picture& source_;
  const FitBox size_;
  const FilterTaps across_;
  const FilterTaps down_;
  std::vector<float> linearRow_;
  const int ringRows_;
  std::vector<float> ring_;
  std::vector<float> sum_;
  int nextSourceRow_ = 0;
};

}  // namespace

FitBox FittedSize(int width, int height, FitBox box) {
  if (width <= 0 || height <= 0 || box.width <= 0 || box.height <= 0) return {};
  if (width <= box.width && height <= box.height) return {width, height};
  // Rounded to nearest, halves up: (2 × side × box + picture) / (2 × picture).
  const auto scaled = [](std::int64_t side, std::int64_t boxSide, std::int64_t pictureSide) {
    const std::int64_t rounded = (2 * side * boxSide + pictureSide) / (2 * pictureSide);
    return static_cast<int>(std::max<std::int64_t>(rounded, 1));
  };
  if (static_cast<std::int64_t>(width) * box.height >= static_cast<std::int64_t>(height) * box.width) {
    return {box.width, scaled(height, box.width, width)};
  }
  return {scaled(width, box.height, height), box.height};
}

Picture FitPicture(const Picture& picture, FitBox box) {
  if (!picture.HasAllItsPixels()) return {};
  const FitBox size = FittedSize(picture.width, picture.height, box);
  if (size.width == 0) return {};
  return ScalePictureDown(picture, size);
}

Picture ScalePictureDown(const Picture& picture, FitBox size) {
  if (!picture.HasAllItsPixels() || size.width <= 0 || size.height <= 0) return {};
  if (size.width > picture.width || size.height > picture.height) return {};
  if (size.width == picture.width && size.height == picture.height) return picture;
  return Fitter(picture, size).Run();
}
