#pragma once
// Opening a file as the source picture, without any window: what the file holds, measured
// and checked against the largest picture the program takes. The window's open button and
// the command-line converter both ask here and then show the answer their own way.

#include <optional>
#include <string>

#include "canvas/pictures/picture.h"

// Why a file gives no picture.
enum class PictureFileProblem {
  kNone,
  kMissing,              // no file at that path
  kFolder,               // a folder, not a file
  kNotARegularFile,      // a device, pipe or socket: never opened, it could block
  kLargerThanAnyPicture, // over kLargestPictureFile: never read
  kUnreadable,           // the system refused to read it (systemError says why)
  kHoldsNoPicture,       // read, but no picture the program can measure is in it
  kCannotBeShown,        // measured (a bitmap variant the loader reads), but no decoder shows it
  kDamaged,              // measured from its header, but its pixel data cannot be decoded
};

enum class PictureVerdict {
  kWithinLimits,  // at most 800 × 600, or within the limits asked for (a size that reads as 0 passes)
  kTooLarge,      // wider than 800 or higher than 600, or beyond the limits asked for
};

struct PictureCheck {
  PictureVerdict verdict = PictureVerdict::kWithinLimits;
  // The size as measured; both 0 when the file gives no picture.
  int width = 0;
  int height = 0;
  // Why the size is 0 × 0, when it is.
  PictureFileProblem problem = PictureFileProblem::kNone;
  int systemError = 0;  // errno behind kUnreadable
};

// Measures the file at `path` as the open button does: the width first, and the height
// against its limit only when the width passes (it is still measured for the report). Both
// limits are strict: 800 and 600 themselves pass.
PictureCheck CheckPictureFile(const std::string& path);

// A picture to convert without a canvas to look at: checked as above and decoded. A file
// within the limits that gives no picture to show is a problem here, though the window
// would accept it and show a white canvas: nobody would see that, and a workbook of white
// cells would be reported as converted. A picture within the limits is decoded only once,
// its check taken from what was decoded, which is what measuring it would give.
struct PictureToConvert {
  PictureCheck check;
  std::optional<Picture> picture;  // with pixels, when the check passed and it can be shown
};
PictureToConvert LoadPictureToConvert(const std::string& path);

// The same for a picture that is to be scaled down: checked against `request.limits`
// instead of 800 × 600 and decoded as `request` asks, perhaps smaller than its measured size
// (see DecodeRequest). A picture measured from its header whose pixel data then cannot be
// decoded (large pictures are measured without decoding) is kDamaged.
PictureToConvert LoadPictureToConvert(const std::string& path, const DecodeRequest& request);
