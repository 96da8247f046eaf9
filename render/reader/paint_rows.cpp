#include "render/reader/paint_rows.h"

#include <algorithm>
#include <cstring>

bool PaintRows::Reserve(std::uint64_t words) {
  Release();
  // Rows are found by 32-bit offsets; calloc leaves a large block's pages to the system until
  // they are written, and they come zeroed: kUnpainted.
  if (words == 0 || words > UINT32_MAX) return false;
  words_.reset(static_cast<CellPaint*>(std::calloc(static_cast<std::size_t>(words), sizeof(CellPaint))));
  if (!words_) return false;
  capacity_ = words;
  return true;
}

void PaintRows::Release() {
  words_.reset();
  capacity_ = 0;
  std::vector<std::uint32_t>().swap(rowStarts_);
  end_ = 0;
  gridRows_ = 0;
  gridColumns_ = 0;
}

void PaintRows::StreamTo(int row) {
  while (streamedRows() < row) rowStarts_.push_back(static_cast<std::uint32_t>(end_));
}

void PaintRows::SetInLastRow(int column, CellPaint paint) {
  const std::uint64_t at = rowStarts_.back() + static_cast<std::uint64_t>(column - 1);
  if (at >= end_) {
    // Words past the end may hold what rows dropped earlier left there.
    std::fill(words_.get() + end_, words_.get() + at + 1, CellPaint{0});
    end_ = at + 1;
  }
  words_.get()[at] = paint;
}

CellPaint PaintRows::InLastRow(int column) const {
  const std::uint64_t at = rowStarts_.back() + static_cast<std::uint64_t>(column - 1);
  return at < end_ ? words_.get()[at] : CellPaint{0};
}

int PaintRows::CutLastRow(int columns) {
  const std::uint64_t cut = rowStarts_.back() + static_cast<std::uint64_t>(columns);
  if (cut >= end_) return 0;
  const CellPaint* past = std::find_if(words_.get() + cut, words_.get() + end_, [](CellPaint word) { return word != 0; });
  const int first = past == words_.get() + end_ ? 0 : columns + 1 + static_cast<int>(past - (words_.get() + cut));
  end_ = cut;
  return first;
}

void PaintRows::DropRowsPast(int rows) {
  if (streamedRows() <= rows) return;
  end_ = rowStarts_[static_cast<std::size_t>(rows)];
  rowStarts_.resize(static_cast<std::size_t>(rows));
}

std::uint64_t PaintRows::WordsPast(int rows) const {
  return streamedRows() <= rows ? 0 : end_ - rowStarts_[static_cast<std::size_t>(rows)];
}

int PaintRows::FirstRowWithWordsPast(int rows) const {
  for (std::size_t index = static_cast<std::size_t>(rows); index < rowStarts_.size(); ++index) {
    const CellPaint* start = words_.get() + rowStarts_[index];
    const CellPaint* stop = words_.get() + RowEnd(index);
    if (std::any_of(start, stop, [](CellPaint word) { return word != 0; })) return static_cast<int>(index) + 1;
  }
  return 0;
}

void PaintRows::MakeGrid(int rows, int columns) {
  DropRowsPast(rows);
  const auto width = static_cast<std::uint64_t>(columns);
  // From the last row to the first: a row's place in the grid is never before its place in the
  // stream, which is the sum of the (shorter) rows before it, so no row is written over before
  // it has moved.
  for (int row = rows; row >= 1; --row) {
    const auto index = static_cast<std::size_t>(row - 1);
    const std::uint64_t start = index < rowStarts_.size() ? rowStarts_[index] : end_;
    const std::uint64_t length = index < rowStarts_.size() ? RowEnd(index) - start : 0;
    CellPaint* place = words_.get() + index * width;
    std::memmove(place, words_.get() + start, length * sizeof(CellPaint));
    std::fill(place + length, place + width, CellPaint{0});
  }
  std::vector<std::uint32_t>().swap(rowStarts_);
  end_ = 0;
  gridRows_ = rows;
  gridColumns_ = columns;
}

void PaintRows::StartGrid(int rows, int columns) {
  gridRows_ = rows;
  gridColumns_ = columns;
}

bool PaintRows::GrowGrid(int rows, int columns, std::uint64_t& wordsToMove) {
  rows = std::max(rows, gridRows_);
  columns = std::max(columns, gridColumns_);
  if (static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns) > capacity_) return false;
  const auto oldWidth = static_cast<std::uint64_t>(gridColumns_), width = static_cast<std::uint64_t>(columns);
  if (columns > gridColumns_) {
    const std::uint64_t moved = static_cast<std::uint64_t>(gridRows_) * oldWidth;
    if (moved > wordsToMove) return false;
    wordsToMove -= moved;
    // From the last row to the first, as in MakeGrid: each row moves to a later place.
    for (std::uint64_t index = static_cast<std::uint64_t>(gridRows_); index-- > 0;) {
      CellPaint* place = words_.get() + index * width;
      std::memmove(place, words_.get() + index * oldWidth, oldWidth * sizeof(CellPaint));
      std::fill(place + oldWidth, place + width, CellPaint{0});
    }
  }
  std::fill(words_.get() + static_cast<std::uint64_t>(gridRows_) * width,
            words_.get() + static_cast<std::uint64_t>(rows) * width, CellPaint{0});
  gridRows_ = rows;
  gridColumns_ = columns;
  return true;
}

void PaintRows::ShrinkGrid(int rows, int columns) {
  const auto oldWidth = static_cast<std::uint64_t>(gridColumns_), width = static_cast<std::uint64_t>(columns);
  if (columns < gridColumns_) {
    // From the first row to the last: each row moves to an earlier place.
    for (std::uint64_t index = 1; index < static_cast<std::uint64_t>(rows); ++index) {
      std::memmove(words_.get() + index * width, words_.get() + index * oldWidth, width * sizeof(CellPaint));
    }
  }
  gridRows_ = rows;
  gridColumns_ = columns;
}
