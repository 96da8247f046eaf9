#pragma once
// The web edition's picture-to-workbook conversion: a picture's bytes and tessarin-convert's
// options in; the workbook's bytes and what was done out, or the outcome that refused it. The
// picture is decoded by the program's own decoders and the cells filled by the same
// conversion as natively, so a file gives the same workbook everywhere. It runs in steps,
// so that a page's worker can report progress and answer "cancel" between rows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/converter/picture_conversion.h"
#include "web/scratch_files.h"

class PictureToWorkbook {
 public:
  PictureToWorkbook();
  ~PictureToWorkbook();
  PictureToWorkbook(const PictureToWorkbook&) = delete;
  PictureToWorkbook& operator=(const PictureToWorkbook&) = delete;

  // Prepares the picture in `picture` as `options` ask (fitted, its colours chosen) and starts
  // the spreadsheet engine. True when rows are to be filled; otherwise Outcome() says why not.
  // `rowFilled` is told each row as it is filled, with the number of rows.
  bool Prepare(std::string_view picture, const ConverterOptions& options,
               std::function<void(int row, int rows)> rowFilled = {});

  // The prepared picture as its cells will show it, for a preview: Columns() × Rows()
  // pixels of red, green, blue and alpha, row by row; cells left without a fill (the last
  // two columns and rows of an 800 × 600 picture, under the canvas's edge) transparent.
  std::vector<std::uint8_t> PreviewPixels() const;
  int Columns() const { return conversion_.Prepared().width; }
  int Rows() const { return conversion_.Prepared().height; }

  // Fills up to `most` more rows; true while rows remain.
  bool FillRows(int most) { return conversion_.FillRows(most); }
  // Saves the workbook: its bytes when it was written; otherwise nothing, and Outcome() says why.
  std::optional<std::string> Save();
  // Drops the work; nothing is kept.
  void Cancel() { conversion_.Cancel(); }

  const PictureConversionOutcome& Outcome() const { return refused_ ? *refused_ : conversion_.Outcome(); }

 private:
  std::optional<PictureConversionOutcome> refused_;
  ScratchFiles files_;
  ApplicationLink application_;
  WorkbookLink workbook_;
  SteppedPictureConversion conversion_;
};
