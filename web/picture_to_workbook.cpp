/*
 * Lets a picture given as bytes go through the stepped conversion, which works on files. Prepare
 * writes the bytes into a scratch folder and starts the conversion from there. The workbook is
 * written into the same folder, and Save takes it back as bytes. refused_ holds an outcome only
 * when the picture's bytes could not be written, and Outcome() then reports it instead of the
 * conversion's. Calls go Prepare, then FillRows until it returns false, then Save; Cancel may come
 * at any point.
 */
#include "web/picture_to_workbook.h"

#include <utility>

#include "canvas/pictures/canvas_area.h"
#include "render/engine/spreadsheet_server.h"

namespace {

constexpr std::string_view kPictureName = "picture";
constexpr std::string_view kWorkbookName = "workbook.xlsx";

}  // namespace

// Members are built in declaration order, so application_ and workbook_ exist before conversion_
// is given them.
PictureToWorkbook::PictureToWorkbook() : conversion_(application_, workbook_) { InitialiseAutomation(); }

// The destructor's body runs before files_ is destroyed, so the work is dropped before its scratch
// folder goes.
PictureToWorkbook::~PictureToWorkbook() { Cancel(); }

bool PictureToWorkbook::Prepare(std::string_view picture, const ConverterOptions& options,
                                std::function<void(int row, int rows)> rowFilled) {
  // Clears an earlier refusal, so that Outcome() speaks of this attempt.
  refused_.reset();
  const std::optional<std::string> path = files_.Write(kPictureName, picture);
  if (!path) {  // not even the bytes could be put down
    refused_.emplace().result = PictureConversionResult::kOutOfMemory;
    return false;
  }
  const bool ready = conversion_.Prepare(*path, files_.PathOf(kWorkbookName), options, std::move(rowFilled));
  // The picture's file is removed once Prepare returns, whether or not it succeeded. The
  // workbook's path is only named here; the file is written by Save.
  files_.Remove(kPictureName);
  return ready;
}

std::vector<std::uint8_t> PictureToWorkbook::PreviewPixels() const {
  const Picture& picture = conversion_.Prepared();
  std::vector<std::uint8_t> pixels;
  // Sized in std::size_t: an 800 × 600 picture needs 1,920,000 bytes.
  pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const ColourValue colour = UntouchedCanvasPixel(picture, x, y);
      // Pixels of kNoColour become 0, 0, 0, 0, which is fully transparent; every other pixel gets
      // alpha 255.
      const bool filled = colour != kNoColour;
      pixels.insert(pixels.end(), {filled ? RedOf(colour) : std::uint8_t{0}, filled ? GreenOf(colour) : std::uint8_t{0},
                                   filled ? BlueOf(colour) : std::uint8_t{0}, filled ? std::uint8_t{255} : std::uint8_t{0}});
    }
  }
  return pixels;
}

std::optional<std::string> PictureToWorkbook::Save() {
  // Take reads the workbook and removes its file; nothing is returned unless the result was
  // kWritten.
  if (conversion_.Save().result != PictureConversionResult::kWritten) return std::nullopt;
  return files_.Take(kWorkbookName);
}
