#include "canvas/pictures/picture_check.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <utility>

#include "canvas/pictures/picture_decoder.h"
#include "canvas/pictures/picture_file.h"
#include "canvas/pictures/read_file_bytes.h"

namespace {

// Why a file measures 0 × 0, looked at without opening anything that could block.
PictureFileProblem DiagnoseFile(const std::string& path, int& systemError) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return PictureFileProblem::kMissing;
    systemError = errno;
    return PictureFileProblem::kUnreadable;
  }
  if (S_ISDIR(status.st_mode)) return PictureFileProblem::kFolder;
  if (!S_ISREG(status.st_mode)) return PictureFileProblem::kNotARegularFile;
  if (static_cast<std::uint64_t>(status.st_size) > kLargestPictureFile)
    return PictureFileProblem::kLargerThanAnyPicture;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    std::fclose(file);
    return PictureFileProblem::kHoldsNoPicture;
  }
  systemError = errno;
  return PictureFileProblem::kUnreadable;
}

// A picture of at most 800 × 600 decoded once, its check taken from what was decoded. That
// is what measuring it would say, since measuring decodes the same bytes the same way; any
// other file (too large, damaged, no picture, or one only the bitmap loader measures) is
// left to be measured and loaded as usual.
std::optional<PictureToConvert> LoadedInOneDecode(const std::string& path) {
  std::optional<Picture> picture = DecodePicture(ReadFileBytes(path));
  if (!picture || !picture->HasPixels() || picture->width > kMaxPictureWidth ||
      picture->height > kMaxPictureHeight) {
    return std::nullopt;
  }
  PictureCheck check;
  check.width = picture->width;
  check.height = picture->height;
  return PictureToConvert{check, std::move(picture)};
}

}  // namespace

PictureCheck CheckPictureFile(const std::string& path) {
  PictureCheck check;
  check.width = PictureWidth(path);
  const bool widthFails = check.width > kMaxPictureWidth;
  check.height = PictureHeight(path);
  if (widthFails || check.height > kMaxPictureHeight) check.verdict = PictureVerdict::kTooLarge;
  if (check.width == 0 || check.height == 0) check.problem = DiagnoseFile(path, check.systemError);
  return check;
}

PictureToConvert LoadPictureToConvert(const std::string& path) {
  if (std::optional<PictureToConvert> loaded = LoadedInOneDecode(path)) return std::move(*loaded);
  return LoadPictureToConvert(path, {});
}

PictureToConvert LoadPictureToConvert(const std::string& path, const DecodeRequest& request) {
  PictureToConvert loaded{CheckPictureFile(path), std::nullopt};
  PictureCheck& check = loaded.check;
  if (check.problem != PictureFileProblem::kNone) return loaded;
  check.verdict = IsWithinPictureLimits(check.width, check.height, request.limits) ? PictureVerdict::kWithinLimits
                                                                                   : PictureVerdict::kTooLarge;
  if (check.verdict != PictureVerdict::kWithinLimits) return loaded;
  const Bytes bytes = ReadFileBytes(path);
  std::optional<Picture> picture = DecodePictureWithin(bytes, request);
  if (picture && picture->HasPixels()) {
    loaded.picture = std::move(picture);
  } else {
    // Measured by a decoder, which validated its header, yet not decoded: its data is bad.
    check.problem = DecodePicture(bytes) ? PictureFileProblem::kDamaged : PictureFileProblem::kCannotBeShown;
  }
  return loaded;
}
