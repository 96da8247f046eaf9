#pragma once
// What the cells of a sheet show, one word a cell, kept so that the memory follows the used
// range and nothing else. One block is reserved up front for as many words as the reader
// draws at most, and the system lends its pages only as they are written: a sheet's memory
// is the words written, not the block.
//
// While the sheet part streams past, its rows lie one after another in the block, each as far
// as its last kept cell and no further, so a row takes no room for the width of the rows
// around it and the used range can widen without moving anything. Once the rows are all read,
// they are laid out in place as a grid of rows x columns, in which merged areas are filled.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// What a cell shows behind its text, in one 32-bit word (workbook_styles.h names its values).
using CellPaint = std::uint32_t;

class PaintRows {
 public:
  // Room for `words` cells, all kUnpainted; false when the memory cannot be had.
  bool Reserve(std::uint64_t words);
  // Gives the block back: nothing is kept.
  void Release();
  bool reserved() const { return words_ != nullptr; }

  // ---------------------------------------------------------------- rows as they stream in
  int streamedRows() const { return static_cast<int>(rowStarts_.size()); }
  // Makes `row` (from 1) the last row, adding empty rows before it; never before the last.
  void StreamTo(int row);
  // Sets column `column` (from 1) of the last row, lengthening the row as far as it.
  void SetInLastRow(int column, CellPaint paint);
  CellPaint InLastRow(int column) const;
  // Cuts the last row after `columns`; the first column past them that held something, or 0.
  int CutLastRow(int columns);
  // Drops every row past the first `rows`.
  void DropRowsPast(int rows);
  // The words kept by the rows past the first `rows`.
  std::uint64_t WordsPast(int rows) const;
  // The first row past the first `rows` that keeps a word; 0 when none does.
  int FirstRowWithWordsPast(int rows) const;
  // Lays the first `rows` rows out in place as a grid `columns` wide, each row padded with
  // kUnpainted; the rows past them are dropped. Every row must be at most `columns` long.
  void MakeGrid(int rows, int columns);

  // ---------------------------------------------------------------- the grid
  int gridRows() const { return gridRows_; }
  int gridColumns() const { return gridColumns_; }
  CellPaint At(int row, int column) const {
    return words_.get()[static_cast<std::uint64_t>(row - 1) * static_cast<std::uint64_t>(gridColumns_) +
                        static_cast<std::uint64_t>(column - 1)];
  }
  void Set(int row, int column, CellPaint paint) {
    words_.get()[static_cast<std::uint64_t>(row - 1) * static_cast<std::uint64_t>(gridColumns_) +
                 static_cast<std::uint64_t>(column - 1)] = paint;
  }
  // A grid of `rows` x `columns` at once (the rows are known before they are read).
  void StartGrid(int rows, int columns);
  // Widens and lengthens the grid in place, the new cells kUnpainted. `wordsToMove` is what
  // may still be moved to widen it; false, with nothing changed, when that would run out.
  bool GrowGrid(int rows, int columns, std::uint64_t& wordsToMove);
  // Narrows and shortens the grid in place to its first `rows` x `columns`.
  void ShrinkGrid(int rows, int columns);

 private:
  struct FreeBlock {
    void operator()(CellPaint* words) const { std::free(words); }
  };
  std::uint64_t RowEnd(std::size_t index) const {
    return index + 1 < rowStarts_.size() ? rowStarts_[index + 1] : end_;
  }

  std::unique_ptr<CellPaint, FreeBlock> words_;
  std::uint64_t capacity_ = 0;
  std::vector<std::uint32_t> rowStarts_;  // where each streamed row starts in the block
  std::uint64_t end_ = 0;                 // where the last streamed row ends
  int gridRows_ = 0;
  int gridColumns_ = 0;
};
