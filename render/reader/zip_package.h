#pragma once
// A workbook's zip container (Office Open XML package): its entries found by part name and
// inflated piece by piece, within limits that stop a zip bomb early. minizip reads the zip
// directory and hands over each entry's raw data; zlib inflates it here, so that every byte
// an entry gives is counted against the size its directory entry states.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "render/reader/byte_source.h"
#include "render/reader/read_status.h"

// Receives an inflated part piece by piece; returns false to stop reading early.
using PartSink = std::function<bool(std::string_view piece)>;

// A part read the first time counts against the package's budget; read again (a sheet the
// reader must go through twice), it was counted the first time.
enum class PartReading { kFirst, kAgain };

class ZipPackage {
 public:
  // The package in `source` (which must outlive it), reading at most `mostInflatedBytes` of
  // all parts together. Null with `status` saying why when `source` holds no readable zip.
  static std::unique_ptr<ZipPackage> Open(ByteSource& source, std::uint64_t mostInflatedBytes,
                                          ReadStatus& status);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // Part names are compared without case and without a leading "/", as the package format
  // asks: "/xl/Workbook.xml" names the entry "xl/workbook.xml".
  bool HasPart(std::string_view name) const;
  // The inflated size the zip directory states for the part; 0 when there is no such part.
  std::uint64_t StatedSize(std::string_view name) const;
  // How many inflated bytes may be read in all, and how many more.
  std::uint64_t Limit() const { return mostInflated_; }
  std::uint64_t Budget() const { return inflated_ < mostInflated_ ? mostInflated_ - inflated_ : 0; }

  // Inflates the part and hands it to `sink`. Refuses before inflating anything when its
  // stated size is past the budget; stops as soon as it gives more than its stated size.
  // A sink that stops early ends the reading with Ok: the sink keeps its own account.
  ReadStatus ReadPart(std::string_view name, const PartSink& sink, PartReading reading = PartReading::kFirst);

 private:
  struct Entry {
    std::uint64_t directoryPosition;
    std::uint64_t directoryEntryNumber;
    std::uint64_t statedSize;
  };
  ZipPackage(void* zip, std::uint64_t mostInflatedBytes);
  ReadStatus IndexEntries();
  const Entry* Find(std::string_view name) const;
  ReadStatus Inflate(const std::string& name, std::uint64_t statedSize, unsigned long crc, bool stored,
                     bool counted, const PartSink& sink);

  void* zip_;  // minizip's unzFile
  std::uint64_t mostInflated_;
  std::uint64_t inflated_ = 0;
  std::unordered_map<std::string, Entry> entries_;
  std::vector<char> raw_;
  std::vector<char> inflatedPiece_;
};

// "12 bytes", "340 KB", "600 MB": a size as a person reads it in a message.
std::string SizeText(std::uint64_t bytes);
