#include "render/reader/zip_package.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>

#include <minizip/unzip.h>
#include <zlib.h>

#include "render/text/ascii_text.h"

namespace {

// A workbook has a few dozen entries; a zip of a hundred thousand is built to make the reader
// spend time on its directory.
constexpr std::uint64_t kMostEntries = 100000;
// Names longer than this belong to no part the reader looks for.
constexpr std::size_t kLongestName = 1024;
constexpr std::size_t kPieceSize = 64 * 1024;
// How far past its stated size a part is inflated to tell a damaged entry from a zip bomb:
// an eighth of the stated size, within these bounds.
constexpr std::uint64_t kLeastOverrunChecked = 4 * 1024;
constexpr std::uint64_t kMostOverrunChecked = 1024 * 1024;

// ---------------------------------------------------------------- minizip's file access

// One open "file" of minizip: a position in the byte source, read through a window of the
// source's bytes. minizip reads a zip directory a few bytes at a time (a signature, a size, a
// name), so unbuffered every entry would cost dozens of reads of the file.
struct SourceStream {
  static constexpr std::size_t kWindowSize = 64 * 1024;

  explicit SourceStream(ByteSource* from) : source(from) {}
  ~SourceStream() { delete[] window; }
  SourceStream(const SourceStream&) = delete;
  SourceStream& operator=(const SourceStream&) = delete;

  // Copies up to `count` bytes at the position into `out`; fewer only at the end of the
  // source or on a read error.
  std::size_t Read(void* out, std::size_t count) {
    // minizip may go on asking past the end of a damaged zip: that costs no read at all.
    if (position >= source->Size()) return 0;
    if (count >= kWindowSize / 2 || !HasWindow()) return Advance(source->ReadAt(position, out, count));
    if (position < windowStart || position + count > windowStart + windowFilled) {
      // Reading backwards (as minizip looks for the directory's end, a kilobyte at a time),
      // most of the window lies before the read; reading forwards, most of it after, with a
      // little before for the header that minizip reads again.
      using Offset = std::uint64_t;  // std::size_t is narrower in a 32-bit build
      windowStart = position < windowStart ? position + count - std::min<Offset>(position + count, kWindowSize * 3 / 4)
                                           : position - std::min<Offset>(position, kWindowSize / 16);
      windowFilled = source->ReadAt(windowStart, window, kWindowSize);
    }
    const std::uint64_t offset = position - windowStart;
    const std::size_t available = offset < windowFilled ? static_cast<std::size_t>(windowFilled - offset) : 0;
    const std::size_t copied = std::min(count, available);
    std::memcpy(out, window + offset, copied);
    return Advance(copied);
  }

  ByteSource* source;
  std::uint64_t position = 0;

 private:
  // The window is made on the first small read; without the memory for it, reads go to the
  // source one by one.
  bool HasWindow() {
    if (window == nullptr && !windowRefused) {
      window = new (std::nothrow) std::uint8_t[kWindowSize];
      windowRefused = window == nullptr;
    }
    return window != nullptr;
  }
  std::size_t Advance(std::size_t read) {
    position += read;
    return read;
  }

  std::uint8_t* window = nullptr;
  bool windowRefused = false;
  std::uint64_t windowStart = 0;
  std::size_t windowFilled = 0;
};

voidpf ZCALLBACK OpenSource(voidpf opaque, const void*, int mode) {
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
  return new (std::nothrow) SourceStream(static_cast<ByteSource*>(opaque));
}

uLong ZCALLBACK ReadSource(voidpf, voidpf stream, void* out, uLong size) {
  return static_cast<uLong>(static_cast<SourceStream*>(stream)->Read(out, size));
}

uLong ZCALLBACK RefuseWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellSource(voidpf, voidpf stream) { return static_cast<SourceStream*>(stream)->position; }

long ZCALLBACK SeekSource(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* source = static_cast<SourceStream*>(stream);
  std::uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = source->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = source->source->Size(); break;
    default: return -1;
  }
  if (offset > UINT64_MAX - base) return -1;
  source->position = base + offset;
  return 0;
}

int ZCALLBACK CloseSource(voidpf, voidpf stream) {
  delete static_cast<SourceStream*>(stream);
  return 0;
}

int ZCALLBACK NoError(voidpf, voidpf) { return 0; }

// ---------------------------------------------------------------- names and messages

std::string PartKey(std::string_view name) {
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  return FoldedAsciiCase(name);
}

// Why bytes that minizip cannot open as a zip are no workbook, as precisely as the first
// bytes tell.
ReadStatus WhyNotAZip(ByteSource& source) {
  if (source.Size() == 0) return ReadStatus::Fail(ReadFault::kNotAZip, "is empty, not a workbook");
  std::array<std::uint8_t, 8> start{};
  const std::size_t got = source.ReadAt(0, start.data(), start.size());
  constexpr std::uint8_t kZipEntry[] = {'P', 'K', 3, 4};
  constexpr std::uint8_t kCompoundFile[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  constexpr std::uint8_t kDirectoryEnd[] = {'P', 'K', 5, 6};
  if (got >= 4 && std::memcmp(start.data(), kDirectoryEnd, 4) == 0) {
    return ReadStatus::Fail(ReadFault::kNoWorksheet, "is an empty zip: it holds no workbook");
  }
  if (got >= 4 && std::memcmp(start.data(), kZipEntry, 4) == 0) {
    return ReadStatus::Fail(ReadFault::kDamagedZip,
                            "is a damaged zip: its directory at the end is missing (was the file cut short?)");
  }
  if (got == 8 && std::memcmp(start.data(), kCompoundFile, 8) == 0) {
    return ReadStatus::Fail(ReadFault::kNotAZip,
                            "is an old-style .xls workbook or a password-protected one; "
                            "Tessarin reads unprotected .xlsx workbooks");
  }
  return ReadStatus::Fail(ReadFault::kNotAZip, "is not a zip container, so not an .xlsx workbook");
}

ReadStatus Damaged(const std::string& name, const std::string& what) {
  return ReadStatus::Fail(ReadFault::kDamagedZip, "its part " + Quoted(name) + " " + what);
}

}  // namespace

std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kKilo = 1024, kMega = kKilo * 1024;
  if (bytes < 10 * kKilo) return std::to_string(bytes) + " bytes";
  if (bytes < 10 * kMega) return std::to_string(bytes / kKilo) + " KB";
  return std::to_string(bytes / kMega) + " MB";
}

std::unique_ptr<ZipPackage> ZipPackage::Open(ByteSource& source, std::uint64_t mostInflatedBytes,
                                             ReadStatus& status) {
  zlib_filefunc64_def access{};
  access.zopen64_file = OpenSource;
  access.zread_file = ReadSource;
  access.zwrite_file = RefuseWrite;
  access.ztell64_file = TellSource;
  access.zseek64_file = SeekSource;
  access.zclose_file = CloseSource;
  access.zerror_file = NoError;
  access.opaque = &source;
  unzFile zip = unzOpen2_64(&source, &access);
  if (zip == nullptr) {
    status = WhyNotAZip(source);
    return nullptr;
  }
  std::unique_ptr<ZipPackage> package(new ZipPackage(zip, mostInflatedBytes));
  status = package->IndexEntries();
  if (!status.ok()) return nullptr;
  return package;
}

ZipPackage::ZipPackage(void* zip, std::uint64_t mostInflatedBytes)
    : zip_(zip), mostInflated_(mostInflatedBytes), raw_(kPieceSize), inflatedPiece_(kPieceSize) {}

ZipPackage::~ZipPackage() { unzClose(zip_); }

ReadStatus ZipPackage::IndexEntries() {
  std::uint64_t count = 0;
  for (int step = unzGoToFirstFile(zip_); step == UNZ_OK; step = unzGoToNextFile(zip_)) {
    if (++count > kMostEntries) {
      return ReadStatus::Fail(ReadFault::kZipBomb, "holds more than " + std::to_string(kMostEntries) +
                                                       " zip entries, where a workbook has a few dozen");
    }
    unz_file_info64 info{};
    char name[kLongestName + 1] = {};
    if (unzGetCurrentFileInfo64(zip_, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      return ReadStatus::Fail(ReadFault::kDamagedZip, "is a damaged zip: its directory cannot be read");
    }
    if (info.size_filename > kLongestName) continue;
    unz64_file_pos position{};
    unzGetFilePos64(zip_, &position);
    entries_.try_emplace(PartKey(std::string_view(name, info.size_filename)),
                         Entry{position.pos_in_zip_directory, position.num_of_file, info.uncompressed_size});
  }
  return ReadStatus::Ok();
}

const ZipPackage::Entry* ZipPackage::Find(std::string_view name) const {
  const auto found = entries_.find(PartKey(name));
  return found == entries_.end() ? nullptr : &found->second;
}

bool ZipPackage::HasPart(std::string_view name) const { return Find(name) != nullptr; }

std::uint64_t ZipPackage::StatedSize(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->statedSize : 0;
}

ReadStatus ZipPackage::ReadPart(std::string_view name, const PartSink& sink, PartReading reading) {
  const std::string partName(name);
  const Entry* entry = Find(name);
  if (entry == nullptr) return ReadStatus::Fail(ReadFault::kNoWorksheet, "has no part " + Quoted(partName));
  unz64_file_pos position{entry->directoryPosition, entry->directoryEntryNumber};
  unz_file_info64 info{};
  if (unzGoToFilePos64(zip_, &position) != UNZ_OK ||
      unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return Damaged(partName, "cannot be found in its zip directory");
  }
  if (info.flag & 1) return Damaged(partName, "is encrypted");
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
    return Damaged(partName, "is compressed with a method (number " + std::to_string(info.compression_method) +
                                 ") that workbooks do not use");
  }
  const bool counted = reading == PartReading::kFirst;
  if (counted && info.uncompressed_size > Budget()) {
    return ReadStatus::Fail(ReadFault::kZipBomb,
                            "its part " + Quoted(partName) + " would inflate to " + SizeText(info.uncompressed_size) +
                                ", more than the " + SizeText(Budget()) +
                                " Tessarin still reads of a workbook (a zip bomb?)");
  }
  int method = 0, level = 0;
  if (unzOpenCurrentFile2(zip_, &method, &level, 1) != UNZ_OK) {
    return Damaged(partName, "has a damaged zip entry header");
  }
  const ReadStatus status =
      Inflate(partName, info.uncompressed_size, info.crc, info.compression_method == 0, counted, sink);
  unzCloseCurrentFile(zip_);
  return status;
}

namespace {

// Owns zlib's inflate state on every way out.
struct RawInflater {
  z_stream stream{};
  bool ready = false;
  RawInflater() { ready = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
  ~RawInflater() {
    if (ready) inflateEnd(&stream);
  }
  RawInflater(const RawInflater&) = delete;
  RawInflater& operator=(const RawInflater&) = delete;
};

}  // namespace

ReadStatus ZipPackage::Inflate(const std::string& name, std::uint64_t statedSize, unsigned long crc, bool stored,
                               bool counted, const PartSink& sink) {
  RawInflater inflater;
  if (!stored && !inflater.ready) return ReadStatus::Fail(ReadFault::kOutOfMemory, "there is not enough memory");
  z_stream& stream = inflater.stream;
  std::uint64_t produced = 0;
  uLong checksum = crc32(0, nullptr, 0);
  bool rawEnded = false;
  bool streamEnded = false;
  // Past its stated size a part is no longer handed on, but inflated a little further: a
  // damaged entry (its data, or its size, or its checksum) ends soon after, a zip bomb does
  // not.
  const std::uint64_t mostOverrun = std::min(kMostOverrunChecked, std::max(kLeastOverrunChecked, statedSize / 8));
  // Counts, checks and hands on one inflated piece; false once reading must stop.
  std::optional<ReadStatus> stop;
  auto deliver = [&](const char* piece, std::size_t size) {
    if (size == 0) return true;
    const std::uint64_t before = produced;
    produced += size;
    if (counted) inflated_ += size;
    checksum = crc32(checksum, reinterpret_cast<const Bytef*>(piece), static_cast<uInt>(size));
    if (produced > statedSize + mostOverrun) {
      stop = ReadStatus::Fail(ReadFault::kZipBomb, "its part " + Quoted(name) + " inflates past the " +
                                                       SizeText(statedSize) +
                                                       " its zip entry states (a zip bomb); reading stopped");
      return false;
    }
    if (before >= statedSize) return true;
    const std::size_t stated = static_cast<std::size_t>(std::min<std::uint64_t>(size, statedSize - before));
    if (!sink(std::string_view(piece, stated))) {
      stop = ReadStatus::Ok();
      return false;
    }
    return true;
  };

  while (!streamEnded) {
    if (stream.avail_in == 0 && !rawEnded) {
      const int got = unzReadCurrentFile(zip_, raw_.data(), static_cast<unsigned>(raw_.size()));
      if (got < 0) return Damaged(name, "cannot be read: its zip data is damaged");
      rawEnded = got == 0;
      stream.next_in = reinterpret_cast<Bytef*>(raw_.data());
      stream.avail_in = static_cast<uInt>(got);
    }
    if (stored) {
      if (rawEnded) break;
      const std::size_t size = stream.avail_in;
      stream.avail_in = 0;
      if (!deliver(raw_.data(), size)) return *stop;
      continue;
    }
    stream.next_out = reinterpret_cast<Bytef*>(inflatedPiece_.data());
    stream.avail_out = static_cast<uInt>(inflatedPiece_.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    if (!deliver(inflatedPiece_.data(), inflatedPiece_.size() - stream.avail_out)) return *stop;
    if (result == Z_STREAM_END) {
      streamEnded = true;
    } else if (result == Z_MEM_ERROR) {
      return ReadStatus::Fail(ReadFault::kOutOfMemory, "there is not enough memory");
    } else if (result == Z_BUF_ERROR) {
      if (rawEnded && stream.avail_in == 0) return Damaged(name, "is cut short");
    } else if (result != Z_OK) {
      return Damaged(name, "cannot be inflated: its compressed data is damaged");
    }
  }
  if (checksum != crc) {
    return ReadStatus::Fail(ReadFault::kDamagedZip,
                            "is damaged: a part's checksum does not match its data (the part " + Quoted(name) + ")");
  }
  if (produced != statedSize) {
    return Damaged(name, "holds " + SizeText(produced) + " where its zip entry states " + SizeText(statedSize));
  }
  return ReadStatus::Ok();
}
