#include "canvas/pictures/decoders/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>  // the codes of libjpeg's errors, after jpeglib.h

#include "canvas/pictures/decoders/exif_orientation.h"

namespace {

constexpr std::size_t kPieceSize = 4096;

// Progressive files may hold any number of scans, each a full pass over the picture;
// real encoders write about a dozen. More than this is taken as a damaged file rather
// than decoded for ever: 500 for a picture of at most 800 × 600, and for a larger one
// (within larger limits) as many as take the same time, but never fewer than 50.
constexpr int kMostScans = 500;
constexpr int kMostScansOfTheLargest = 50;

// A progressive file is decoded through a buffer of all its coefficients, two bytes for
// each of its samples whatever the scale of the output: as much memory as the limits let a
// decoded picture take (four bytes a pixel), and never less than an 800 × 600 picture of
// three full components needs.
// Counted in 64 bits and then held to what a long takes: 32 bits in WebAssembly.
long MostMemory(const PictureLimits& limits) {
  constexpr std::int64_t kLeast = std::int64_t{64} << 20;
  const std::int64_t wanted = 4 * std::min<std::int64_t>(limits.pixels, std::int64_t{1} << 40);
  return static_cast<long>(std::min<std::int64_t>(std::max(kLeast, wanted), std::numeric_limits<long>::max()));
}

// libjpeg calls these through plain function pointers, so they take the library's
// structs, which sit first in ours.
struct PieceSource {
  jpeg_source_mgr manager{};
  std::span<const std::uint8_t> data;
  std::size_t next = 0;
};

constexpr JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr decoder) {
  auto* source = reinterpret_cast<PieceSource*>(decoder->src);
  if (source->next < source->data.size()) {
    const std::size_t piece = std::min(kPieceSize, source->data.size() - source->next);
    source->manager.next_input_byte = source->data.data() + source->next;
    source->manager.bytes_in_buffer = piece;
    source->next += piece;
  } else {
    // The data ran out before its end: supply the marker so that decoding finishes.
    source->manager.next_input_byte = kEndOfImage;
    source->manager.bytes_in_buffer = sizeof kEndOfImage;
  }
  return TRUE;
}

void SkipInputData(j_decompress_ptr decoder, long count) {
  auto* source = reinterpret_cast<PieceSource*>(decoder->src);
  if (count <= 0) return;
  while (static_cast<std::size_t>(count) > source->manager.bytes_in_buffer) {
    count -= static_cast<long>(source->manager.bytes_in_buffer);
    FillInputBuffer(decoder);
  }
  source->manager.next_input_byte += count;
  source->manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

struct QuietErrors {
  jpeg_error_mgr manager{};
  std::jmp_buf return_point;
};

[[noreturn]] void ReturnOnFatalError(j_common_ptr decoder) {
  std::longjmp(reinterpret_cast<QuietErrors*>(decoder->err)->return_point, 1);
}
void PrintNothing(j_common_ptr) {}
void IgnoreWarning(j_common_ptr, int) {}

int MostScans(const jpeg_decompress_struct& info) {
  const std::int64_t pixels = std::int64_t{info.image_width} * info.image_height;
  if (pixels <= 0) return kMostScans;
  const std::int64_t same_time = kMostScans * (std::int64_t{kMaxPictureWidth} * kMaxPictureHeight) / pixels;
  return static_cast<int>(std::clamp<std::int64_t>(same_time, kMostScansOfTheLargest, kMostScans));
}

void StopEndlessScans(j_common_ptr common) {
  auto* decoder = reinterpret_cast<j_decompress_ptr>(common);
  if (decoder->input_scan_number > MostScans(*decoder)) ReturnOnFatalError(common);
}

// Owns the libjpeg decompression object: destroyed on every way out, also after a
// fatal error has jumped back.
struct Decompressor {
  jpeg_decompress_struct info{};
  QuietErrors errors;
  PieceSource source;
  jpeg_progress_mgr progress{};

  explicit Decompressor(std::span<const std::uint8_t> data) {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ReturnOnFatalError;
    errors.manager.output_message = PrintNothing;
    errors.manager.emit_message = IgnoreWarning;
    source.data = data;
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInputBuffer;
    source.manager.skip_input_data = SkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    progress.progress_monitor = StopEndlessScans;
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
};

std::uint32_t ChannelFromCmyk(unsigned ink, unsigned black, bool inverted) {
  if (!inverted) {
    ink = 255 - ink;
    black = 255 - black;
  }
  return (ink * black + 127) / 255;
}

// Converts one output row of libjpeg into 0xFFRRGGBB pixels.
void ConvertRow(const jpeg_decompress_struct& info, const JSAMPLE* row, std::uint32_t* out) {
  const int components = info.output_components;
  for (JDIMENSION x = 0; x < info.output_width; ++x) {
    const JSAMPLE* at = row + static_cast<std::size_t>(x) * components;
    if (info.out_color_space == JCS_CMYK) {
      const bool inverted = info.saw_Adobe_marker;
      out[x] = PixelFromRgb(ChannelFromCmyk(at[0], at[3], inverted), ChannelFromCmyk(at[1], at[3], inverted),
                            ChannelFromCmyk(at[2], at[3], inverted));
    } else {
      out[x] = PixelFromRgb(at[0], at[0], at[0]);
    }
  }
}

void ChooseOutput(jpeg_decompress_struct& info) {
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE: info.out_color_space = JCS_GRAYSCALE; break;
    // BGRX writes each pixel as the 0xFFRRGGBB value with the same colours as JCS_RGB.
    case JCS_YCbCr: case JCS_RGB: info.out_color_space = JCS_EXT_BGRX; break;
    case JCS_CMYK: case JCS_YCCK: info.out_color_space = JCS_CMYK; break;
    default: break;  // the components as stored; the first one is shown
  }
}

// The orientation in the first APP1 segment that holds EXIF data; normal without one.
Orientation OrientationOf(const jpeg_decompress_struct& info) {
  static constexpr std::uint8_t kExifPrefix[6] = {'E', 'x', 'i', 'f', 0, 0};
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr; marker = marker->next) {
    if (marker->marker != JPEG_APP0 + 1 || marker->data_length < sizeof kExifPrefix) continue;
    if (std::memcmp(marker->data, kExifPrefix, sizeof kExifPrefix) != 0) continue;
    return ReadExifOrientation(ByteSpan(marker->data, marker->data_length).subspan(sizeof kExifPrefix));
  }
  return Orientation::kNormal;
}

// libjpeg scales a picture down while decoding by eighths: with M/8 it computes, from each
// block of 8 × 8 coefficients, only M × M pixels, which costs a fraction of a full decode
// and needs a buffer of that fraction. Chooses the smallest M that still gives at least
// the target (stored sides: the upright target turned back as the picture is stored), and
// leaves the scale at 1 when no target is asked for.
void ChooseScale(jpeg_decompress_struct& info, const DecodeRequest& request, Orientation orientation) {
  info.scale_num = 1;
  info.scale_denom = 1;
  if (request.targetWidth <= 0 || request.targetHeight <= 0) return;
  const bool swaps = SwapsSides(orientation);
  const JDIMENSION least_width = static_cast<JDIMENSION>(swaps ? request.targetHeight : request.targetWidth);
  const JDIMENSION least_height = static_cast<JDIMENSION>(swaps ? request.targetWidth : request.targetHeight);
  info.scale_denom = 8;
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    info.scale_num = eighths;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width >= least_width && info.output_height >= least_height) return;
  }
}

// The steps that may jump back on a fatal error. Everything they touch lives in the
// caller's frame, so the jump skips no destructor.
bool Decode(Decompressor& jpeg, const DecodeRequest& request, ExifUse exif, Picture& picture,
            std::vector<JSAMPLE>& row) {
  jpeg_decompress_struct& info = jpeg.info;
  if (setjmp(jpeg.errors.return_point)) return false;
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = MostMemory(request.limits);
  info.src = &jpeg.source.manager;
  info.progress = &jpeg.progress;
  // Each kept segment costs at most its own length, so the file's size bounds them all.
  if (exif == ExifUse::kApply) jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0) return false;
  const Orientation orientation = exif == ExifUse::kApply ? OrientationOf(info) : Orientation::kNormal;
  const int stored_width = static_cast<int>(info.image_width);
  const int stored_height = static_cast<int>(info.image_height);
  const bool swaps = SwapsSides(orientation);
  if (!IsWithinPictureLimits(swaps ? stored_height : stored_width, swaps ? stored_width : stored_height,
                             request.limits)) {
    picture = MakeStoredPicture(stored_width, stored_height, orientation, request.limits);
    return true;  // too large to show: measured only
  }

  ChooseOutput(info);
  ChooseScale(info, request, orientation);
  jpeg_calc_output_dimensions(&info);
  const JDIMENSION scaled_width = info.output_width;
  const JDIMENSION scaled_height = info.output_height;
  picture = MakeStoredPicture(static_cast<int>(scaled_width), static_cast<int>(scaled_height), orientation,
                              request.limits);
  jpeg_start_decompress(&info);
  if (info.output_width != scaled_width || info.output_height != scaled_height) return false;
  const bool direct = info.out_color_space == JCS_EXT_BGRX;
  if (!direct) row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    std::uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(info.output_scanline) * picture.width;
    JSAMPROW target = direct ? reinterpret_cast<JSAMPROW>(out) : row.data();
    if (jpeg_read_scanlines(&info, &target, 1) != 1) return false;
    if (direct) {
      for (int x = 0; x < picture.width; ++x) out[x] |= 0xFF000000u;  // the X byte is not ours to trust
    } else {
      ConvertRow(info, row.data(), out);
    }
  }
  jpeg_finish_decompress(&info);
  TurnUpright(picture, orientation);
  return true;
}

std::optional<Picture> DecodeJpegWith(std::span<const std::uint8_t> bytes, const DecodeRequest& request,
                                      ExifUse exif) {
  if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  Decompressor jpeg(bytes);
  Picture picture;
  std::vector<JSAMPLE> row;
  if (!Decode(jpeg, request, exif, picture, row)) {
    // Memory, not the data, ran out: said as every other allocation that fails says it.
    const int error = jpeg.errors.manager.msg_code;
    if (error == JERR_OUT_OF_MEMORY || error == JERR_NO_BACKING_STORE) throw std::bad_alloc();
    return std::nullopt;
  }
  return picture;
}

}  // namespace

std::optional<Picture> DecodeJpeg(std::span<const std::uint8_t> bytes) {
  return DecodeJpegWith(bytes, {}, ExifUse::kApply);
}

std::optional<Picture> DecodeJpegAsStored(std::span<const std::uint8_t> bytes) {
  return DecodeJpegWith(bytes, {}, ExifUse::kIgnore);
}

std::optional<Picture> DecodeJpegWithin(std::span<const std::uint8_t> bytes, const DecodeRequest& request) {
  return DecodeJpegWith(bytes, request, ExifUse::kApply);
}
