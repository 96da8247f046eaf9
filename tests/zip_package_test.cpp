// The zip container as the reader sees it through its byte source: how often the source is
// read for a directory of many entries and for a large part, counted rather than timed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/reader/byte_source.h"
#include "render/reader/zip_package.h"
#include "tests/support/zip_builder.h"

namespace {

// A byte source that counts the reads asked of it.
class CountingByteSource final : public ByteSource {
 public:
  explicit CountingByteSource(const std::vector<std::uint8_t>& bytes) : inner_(bytes) {}
  std::uint64_t Size() const override { return inner_.Size(); }
  std::size_t ReadAt(std::uint64_t offset, void* out, std::size_t count) override {
    ++reads_;
    const std::size_t got = inner_.ReadAt(offset, out, count);
    bytesRead_ += got;
    return got;
  }
  int reads() const { return reads_; }
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  MemoryByteSource inner_;
  int reads_ = 0;
  std::uint64_t bytesRead_ = 0;
};

TEST(ZipDirectory, IsReadThroughAWindowNotAFewBytesAtATime) {
  // 5,000 entries make a directory of about 150 KB; unbuffered, minizip asked for each
  // signature, size and name on its own: some 90 reads an entry.
  std::vector<ZipEntry> entries;
  for (int i = 0; i < 5000; ++i) entries.push_back({"padding/entry-" + std::to_string(i) + ".txt", "", false});
  entries.push_back({"xl/workbook.xml", "<workbook/>"});
  const std::vector<std::uint8_t> zip = BuildZip(entries);
  CountingByteSource source(zip);
  ReadStatus status = ReadStatus::Ok();
  const std::unique_ptr<ZipPackage> package = ZipPackage::Open(source, 1 << 20, status);
  ASSERT_TRUE(package) << status.reason();
  EXPECT_TRUE(package->HasPart("xl/workbook.xml"));
  EXPECT_TRUE(package->HasPart("padding/entry-4999.txt"));
  // A read for each 64 KB window of the file, and a few for the directory's end.
  EXPECT_LE(source.reads(), static_cast<int>(zip.size() / (64 * 1024)) + 8) << zip.size() << " bytes";
  EXPECT_LE(source.bytesRead(), 3 * zip.size());
}

TEST(ZipDirectory, ALargePartIsReadInLargePieces) {
  std::string sheet;
  for (int i = 0; i < 100000; ++i) sheet += "<row r=\"" + std::to_string(i + 1) + "\"/>";
  const std::vector<std::uint8_t> zip = BuildZip({{"xl/worksheets/sheet1.xml", sheet}});
  CountingByteSource source(zip);
  ReadStatus status = ReadStatus::Ok();
  const std::unique_ptr<ZipPackage> package = ZipPackage::Open(source, 16 << 20, status);
  ASSERT_TRUE(package) << status.reason();
  const int readsToOpen = source.reads();
  std::string inflated;
  status = package->ReadPart("xl/worksheets/sheet1.xml", [&inflated](std::string_view piece) {
    inflated += piece;
    return true;
  });
  ASSERT_TRUE(status.ok()) << status.reason();
  EXPECT_EQ(inflated, sheet);
  EXPECT_LE(source.reads() - readsToOpen, static_cast<int>(zip.size() / (16 * 1024)) + 4) << zip.size() << " bytes";
}

}  // namespace
