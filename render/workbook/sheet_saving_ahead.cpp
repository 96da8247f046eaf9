#include "render/workbook/sheet_saving_ahead.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "render/workbook/colour_numbering.h"
#include "render/workbook/colour_reduction.h"
#include "render/workbook/deflate_joining.h"
#include "render/workbook/workbook_parts.h"
#include "render/workbook/xml_buffer.h"

namespace {

// The styles' fills and formats are deflated in pieces of about this much text, so that
// little of them is left for the save.
constexpr std::size_t kStylesPieceBytes = 32 * 1024;

// A save writes the whole sheet itself when more than this share of its rows (1 in 8) was
// not given ahead: the rows would then be written on one core instead of two.
constexpr int kMostRowsLeftShare = 8;

// How many texts may wait for a thread to deflate them. The worker writes rows
// ahead up to this many, then deflates; the queue stays short, and so does the memory the
// texts take, while the thread that saves still finds enough to share at the end.
constexpr std::size_t kMostQueuedTexts = 32;

// A piece deflated with a full flush, kept in the work's store.
struct Piece {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t contentSize = 0;
  std::uint32_t contentCrc = 0;
};

// The deflated pieces' bytes, in blocks of a megabyte: hundreds of small blocks would each
// cost the system a call to grow the heap.
class PieceStore {
 public:
  std::uint8_t* Take(std::size_t size) {
    constexpr std::size_t kBlockSize = 1 << 20;
    if (blocks_.empty() || capacity_ - used_ < size) {
      capacity_ = std::max(size, kBlockSize);  // a larger piece gets a block of its own
      blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(capacity_));
      used_ = 0;
    }
    std::uint8_t* at = blocks_.back().get() + used_;
    used_ += size;
    return at;
  }

 private:
  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::size_t capacity_ = 0;  // of the last block
  std::size_t used_ = 0;      // of the last block
};

// A row holding filled cells: its number and its cells' text, deflated.
struct RowPiece {
  int row;
  Piece cells;
};

void AppendPiece(JoinedDeflateStream& joined, const Piece& piece) {
  joined.AppendFlushed({piece.data, piece.size}, piece.contentCrc, piece.contentSize);
}

}  // namespace

// The work aside. A worker thread numbers each row's colours as the row is given, writes
// its cells and the fills and formats of its new colours, and queues the texts to be
// deflated; it deflates them too while no row is waiting. At the save, the thread that
// saves deflates what is still queued alongside it.
class SheetSavingAhead::Work {
 public:
  Work() : thread_([this] { Run(); }) {}
  ~Work() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void Give(const FillColour* fills, int columns) {
    std::vector<FillColour> row(fills, fills + columns);
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      given_.push_back(std::move(row));
      wake = workerWaiting_;
    }
    if (wake) changed_.notify_all();
  }

  // The rows given, kept for the check at the save; changed only by the giving thread.
  const std::deque<std::vector<FillColour>>& Given() const { return given_; }

  // Deflates, with the worker, whatever is queued until every row given is written and
  // deflated. False when the work failed.
  bool Finish() {
    PartDeflater deflater;
    std::unique_lock lock(mutex_);
    noMoreRows_ = true;
    changed_.notify_all();
    while (!failed_) {
      changed_.wait(lock, [this] { return !queued_.empty() || AllDone(); });
      if (queued_.empty()) break;
      DeflateNext(lock, deflater);
    }
    return !failed_;
  }

  // Whether the work has failed: too many colours, or no memory.
  bool Failed() const { return failed_; }

  // After Finish: the parts, put together.
  SheetPartsAhead Parts(const SheetContent& sheet) const { return {JoinedStyles(), JoinedWorksheet(sheet)}; }

 private:
  // A text waiting to be deflated into its piece.
  struct Queued {
    XmlBuffer text;
    Piece* into;
  };

  bool AllDone() const { return writtenAll_ && queued_.empty() && deflating_ == 0; }

  void Run() {
    pthread_setname_np(pthread_self(), "saving ahead");  // for profilers and debuggers
    PartDeflater deflater;
    std::unique_lock lock(mutex_);
    for (;;) {
      workerWaiting_ = true;
      changed_.wait(lock, [this] {
        return stop_ || written_ < given_.size() || !queued_.empty() || (noMoreRows_ && !writtenAll_);
      });
      workerWaiting_ = false;
      if (stop_) return;
      if (written_ < given_.size() && queued_.size() < kMostQueuedTexts) {
        // Rows first while the queue is short: writing one is quick and keeps it filled.
        const std::vector<FillColour>& row = given_[written_];
        const int number = static_cast<int>(++written_);
        lock.unlock();
        Guarded([&] { Write(row, number); });
        lock.lock();
      } else if (!queued_.empty()) {
        DeflateNext(lock, deflater);
      } else if (noMoreRows_ && !writtenAll_) {
        lock.unlock();
        Guarded([this] {
          QueueStyles(fills_, fillPieces_);
          QueueStyles(formats_, formatPieces_);
        });
        lock.lock();
        writtenAll_ = true;
        changed_.notify_all();
      }
    }
  }

  // Runs `task`; running out of memory fails the work rather than the program.
  template <class Task>
  void Guarded(const Task& task) {
    try {
      task();
    } catch (const std::bad_alloc&) {
      failed_ = true;
    }
  }

  // Takes the next queued text and deflates it with `deflater`, outside the lock.
  void DeflateNext(std::unique_lock<std::mutex>& lock, PartDeflater& deflater) {
    Queued next = std::move(queued_.front());
    queued_.pop_front();
    ++deflating_;
    lock.unlock();
    std::optional<PartDeflater::InRoom> deflated;
    Guarded([&] {
      deflated = deflater.DeflatePieceInRoom(next.text.view());
      next.into->size = deflated->data.size();
      next.into->contentSize = next.text.size();
      next.into->contentCrc = deflated->crc32;
    });
    lock.lock();
    if (deflated) {
      Guarded([&] {
        std::uint8_t* kept = store_.Take(deflated->data.size());
        std::memcpy(kept, deflated->data.data(), deflated->data.size());
        next.into->data = kept;
      });
    }
    next.text.Clear();
    spareTexts_.push_back(std::move(next.text));
    --deflating_;
    if (AllDone()) changed_.notify_all();
  }

  // Queues `text` to be deflated into `into`, and gives back an empty text to write on. Once
  // the save waits, it is woken to share the text.
  void Queue(XmlBuffer& text, Piece& into) {
    std::unique_lock lock(mutex_);
    queued_.push_back({std::move(text), &into});
    text = XmlBuffer();
    if (!spareTexts_.empty()) {
      text = std::move(spareTexts_.back());
      spareTexts_.pop_back();
    }
    const bool saveWaits = noMoreRows_;
    lock.unlock();
    if (saveWaits) changed_.notify_all();
  }

  void Write(const std::vector<FillColour>& fills, int number) {
    if (failed_) return;
    numbers_.assign(fills.size(), 0);
    bool filled = false;
    for (std::size_t column = 0; column < fills.size(); ++column) {
      if (fills[column] == kNoFill) continue;
      numbers_[column] = numbering_.NumberOf(fills[column] & 0xFFFFFFu);
      filled = true;
    }
    if (numbering_.colours().size() > kMostSheetColours) {
      failed_ = true;
      return;
    }
    WriteNewColours();
    if (!filled) return;
    const std::size_t formats = numbering_.colours().size();
    cells_.Append(rowText_, number, numbers_.data(), static_cast<int>(fills.size()), formats);
    rows_.push_back({number, {}});
    Queue(rowText_, rows_.back().cells);
  }

  // The fill and the cell format of every colour first met in the last row.
  void WriteNewColours() {
    const std::vector<std::uint32_t>& colours = numbering_.colours();
    for (; coloursWritten_ < colours.size(); ++coloursWritten_) {
      AppendSolidFill(fills_, colours[coloursWritten_]);
      AppendFillFormat(formats_, coloursWritten_ + 1);
    }
    if (fills_.size() >= kStylesPieceBytes) QueueStyles(fills_, fillPieces_);
    if (formats_.size() >= kStylesPieceBytes) QueueStyles(formats_, formatPieces_);
  }

  void QueueStyles(XmlBuffer& text, std::deque<Piece>& pieces) {
    if (text.size() == 0) return;
    Queue(text, pieces.emplace_back());
  }

  DeflatedPart JoinedStyles() const {
    const std::size_t colours = numbering_.colours().size();
    JoinedDeflateStream joined;
    joined.AppendStored(StylesStart(colours).view());
    for (const Piece& piece : fillPieces_) AppendPiece(joined, piece);
    XmlBuffer middle;
    AppendStylesMiddle(middle, colours);
    joined.AppendStored(middle.view());
    for (const Piece& piece : formatPieces_) AppendPiece(joined, piece);
    joined.AppendStored(StylesEnd());
    return joined.Finish("xl/styles.xml");
  }

  // Each row's start is stored as it is between the rows' deflated cells: it holds the
  // row's height, which is set after the cells are filled.
  DeflatedPart JoinedWorksheet(const SheetContent& sheet) const {
    JoinedDeflateStream joined;
    constexpr std::size_t kLongestRowStart = 64, kFrame = 4096;
    std::size_t size = kFrame;
    for (const RowPiece& row : rows_) size += row.cells.size + kLongestRowStart;
    joined.Reserve(size);
    joined.AppendStored(WorksheetStart(sheet).view());
    const std::string attributes = RowAttributes(sheet);
    XmlBuffer rowStart;
    for (const RowPiece& row : rows_) {
      rowStart.Clear();
      AppendRowStart(rowStart, row.row, attributes);
      joined.AppendStored(rowStart.view());
      AppendPiece(joined, row.cells);
    }
    joined.AppendStored(WorksheetEnd());
    return joined.Finish("xl/worksheets/sheet1.xml");
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  // Under the mutex.
  std::deque<std::vector<FillColour>> given_;  // a deque: rows stay where they are
  std::size_t written_ = 0;                    // rows taken by the worker
  std::deque<Queued> queued_;
  std::vector<XmlBuffer> spareTexts_;  // deflated texts, emptied for reuse
  PieceStore store_;
  int deflating_ = 0;
  bool workerWaiting_ = false, noMoreRows_ = false, writtenAll_ = false, stop_ = false;

  std::atomic<bool> failed_ = false;

  // The worker's alone. The pieces are filled in by whichever thread deflates them, and read
  // once all is done; deques keep each where it is.
  ColourNumbering numbering_;
  std::size_t coloursWritten_ = 0;
  std::vector<std::uint32_t> numbers_;  // the fill number of each cell of a row
  RowCells cells_;
  XmlBuffer rowText_, fills_, formats_;
  std::deque<RowPiece> rows_;
  std::deque<Piece> fillPieces_, formatPieces_;

  std::thread thread_;  // last: starts once everything it uses is made
};

SheetSavingAhead::SheetSavingAhead() = default;

SheetSavingAhead::~SheetSavingAhead() = default;

void SheetSavingAhead::RowFinished(const FillColour* fills, int columns) {
  if (stopped_) return;
  if (work_ && work_->Failed()) {
    Abandon();  // frees at once what the work took
    return;
  }
  try {
    if (!work_) work_ = std::make_unique<Work>();
    work_->Give(fills, columns);
    ++rowsGiven_;
  } catch (const std::system_error&) {  // no thread could be made
    Abandon();
  } catch (const std::bad_alloc&) {
    Abandon();
  }
}

void SheetSavingAhead::Abandon() {
  stopped_ = true;
  work_.reset();
}

bool SheetSavingAhead::RowsStillTheSheets(const SheetContent& sheet, int rows) const {
  const auto& given = work_->Given();
  for (int row = 0; row < rows; ++row) {
    const std::vector<FillColour>& fills = given[static_cast<std::size_t>(row)];
    const FillColour* now = sheet.fills + static_cast<std::size_t>(row) * sheet.columns;
    if (fills.size() > static_cast<std::size_t>(sheet.columns)) return false;
    if (!fills.empty() && std::memcmp(fills.data(), now, fills.size() * sizeof(FillColour)) != 0) return false;
    if (!std::all_of(now + fills.size(), now + sheet.columns, [](FillColour f) { return f == kNoFill; })) {
      return false;
    }
  }
  return true;
}

std::optional<SheetPartsAhead> SheetSavingAhead::TakeParts(const SheetContent& sheet) {
  std::optional<SheetPartsAhead> parts;
  const int rowsChecked = rowsGiven_;
  const bool worthIt = work_ && !stopped_ && sheet.fills != nullptr && rowsGiven_ <= sheet.rows &&
                       (sheet.rows - rowsGiven_) * kMostRowsLeftShare <= sheet.rows;
  if (worthIt) {
    // The last rows go first, so that the second core works on while the rows given
    // before are checked.
    for (int row = rowsGiven_; row < sheet.rows && !stopped_; ++row) {
      RowFinished(sheet.fills + static_cast<std::size_t>(row) * sheet.columns, sheet.columns);
    }
    if (!stopped_ && RowsStillTheSheets(sheet, rowsChecked) && work_->Finish()) parts = work_->Parts(sheet);
  }
  Abandon();
  return parts;
}
