#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The largest picture the program takes: wider or higher ones are refused when opened.
inline constexpr int kMaxPictureWidth = 800;
inline constexpr int kMaxPictureHeight = 600;

// A decoded picture. Pixels run row by row from the top, each 0xFFRRGGBB (the order of
// QImage::Format_RGB32), always opaque: transparency is already laid over white.
//
// How large a picture the decoders allocate for: a picture within kMaxPictureWidth ×
// kMaxPictureHeight is decoded fully (at most 800 × 600 × 4 bytes of pixels). A larger one
// is only measured: its header is validated as for a full decode, and it carries its size
// but no pixels, since nothing ever shows it; the opener needs the size only to refuse it.
// No pixel memory is ever allocated for it, so a file that claims 65535 × 65535 costs no
// more than a small one. Any decoding error (a header that lies, a code or offset out of
// range, a table longer than the file) gives no picture at all, never one with a wrong
// size. Pixel data that merely ends early is no error for the formats that stream their
// pixels (JPEG, GIF, run-length bitmaps, PCX): a file cut short keeps its full size, as a
// cut-short JPEG must, showing the rows its data reaches and white (JPEG: libjpeg's fill)
// below. Uncompressed bitmaps and PNG need all their pixel data.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool HasPixels() const { return !pixels.empty(); }
  // Whether it holds a pixel for every place of its size: not only measured, and whole.
  bool HasAllItsPixels() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  }
};

inline constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;
inline constexpr std::uint32_t kBlackPixel = 0xFF000000u;

constexpr std::uint32_t PixelFromRgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return 0xFF000000u | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}

// One 8-bit channel of `value` at opacity `alpha` laid over white, rounded to nearest.
constexpr std::uint32_t ChannelOverWhite(std::uint32_t value, std::uint32_t alpha) {
  return (value * alpha + 255 * (255 - alpha) + 127) / 255;
}

constexpr std::uint32_t PixelOverWhite(std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                       std::uint32_t alpha) {
  return PixelFromRgb(ChannelOverWhite(red, alpha), ChannelOverWhite(green, alpha),
                      ChannelOverWhite(blue, alpha));
}

// Lays pixels that carry an opacity in their top byte (0xAARRGGBB) over white; opaque ones
// stay as they are.
inline void LayOverWhite(std::span<std::uint32_t> pixels) {
  for (std::uint32_t& pixel : pixels) {
    const std::uint32_t alpha = pixel >> 24;
    if (alpha != 0xFF) pixel = PixelOverWhite(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF, alpha);
  }
}

// How large a picture the decoders decode in full: at most `width` wide, `height` high and
// `pixels` in all. A larger one is measured only, as described above for 800 × 600, which
// are the limits the window decodes within. A converter that scales pictures down decodes
// within larger limits; every decoder checks a picture's size against the limits it is
// given before it allocates anything for its pixels.
struct PictureLimits {
  std::int64_t width = kMaxPictureWidth;
  std::int64_t height = kMaxPictureHeight;
  std::int64_t pixels = std::int64_t{kMaxPictureWidth} * kMaxPictureHeight;
};

// The largest picture the window takes.
inline constexpr PictureLimits kWindowPictureLimits{};

// Whether a picture of this size is decoded fully (true) or only measured.
constexpr bool IsWithinPictureLimits(std::int64_t width, std::int64_t height,
                                     const PictureLimits& limits = kWindowPictureLimits) {
  return width > 0 && height > 0 && width <= limits.width && height <= limits.height &&
         width <= limits.pixels / height;
}

// A picture of the given size: filled with `fill` when within the window's limits, else
// measured only (no pixels). Sizes must be positive and fit an int; decoders check that first.
inline Picture MakePicture(int width, int height, std::uint32_t fill = kWhitePixel) {
  Picture picture{width, height, {}};
  if (IsWithinPictureLimits(width, height))
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  return picture;
}

// The same within `limits`, filled with white.
inline Picture MakePicture(int width, int height, const PictureLimits& limits) {
  Picture picture{width, height, {}};
  if (IsWithinPictureLimits(width, height, limits))
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kWhitePixel);
  return picture;
}

// What a decoder is asked for: the limits it decodes within, and, when the picture is to be
// scaled down afterwards, the upright size it will be scaled to. A decoder that can scale
// while it decodes (JPEG, in eighths) then gives the picture at the smallest of its scales
// that is at least that large on both sides, so that a photo of many megapixels never needs
// a buffer of its full size; the others give the picture as stored. The limits apply to
// the picture as stored, before any such scaling: decoding takes time in proportion to it.
struct DecodeRequest {
  PictureLimits limits{};
  int targetWidth = 0;  // 0: no scaling is wanted
  int targetHeight = 0;
};
