#include "render/workbook/xml_buffer.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "compat/standard_library.h"

char* WriteDecimal(char* out, std::uint64_t value) {
  char digits[20];
  char* first = digits + sizeof digits;
  do {
    *--first = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  const auto count = static_cast<std::size_t>(digits + sizeof digits - first);
  std::memcpy(out, first, count);
  return out + count;
}

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Memory for `capacity` bytes, left as it is. A sheet's or a styles part's text runs to
// megabytes, and every 4 kB page costs the system a fault when it is first written, so
// buffers of several megabytes are asked for in huge pages where the system offers them.
std::unique_ptr<char[], XmlBuffer::ReleaseMemory> Allocate(std::size_t& capacity) {
  if (capacity < 2 * kHugePage) return {static_cast<char*>(::operator new(capacity)), {false}};
  capacity = (capacity + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, capacity);
  if (memory == nullptr) throw std::bad_alloc();
  ::madvise(memory, capacity, MADV_HUGEPAGE);  // only advice: without huge pages all works
  return {static_cast<char*>(memory), {true}};
}

}  // namespace

void XmlBuffer::ReleaseMemory::operator()(char* memory) const {
  if (hugePages) {
    std::free(memory);
  } else {
    ::operator delete(memory);
  }
}

char* XmlBuffer::Reserve(std::size_t size) {
  if (capacity_ - size_ < size) {
    std::size_t capacity = std::max(size_ + size, capacity_ * 2 + 4096);
    auto grown = Allocate(capacity);
    if (size_ != 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  return data_.get() + size_;
}

void XmlBuffer::Append(std::string_view text) {
  char* out = Reserve(text.size());
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  size_ += text.size();
}

void XmlBuffer::AppendNumber(std::uint64_t value) { Commit(WriteDecimal(Reserve(20), value)); }

void XmlBuffer::AppendDecimal(double value) {
  constexpr std::size_t kLongest = 32;
  char* out = Reserve(kLongest);
  Commit(compat::ToChars(out, out + kLongest, value).ptr);
}

void XmlBuffer::AppendEscaped(std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&': Append("&amp;"); break;
      case '<': Append("&lt;"); break;
      case '>': Append("&gt;"); break;
      case '"': Append("&quot;"); break;
      case '\'': Append("&apos;"); break;
      default:
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 || c == '\t' || c == '\n' || c == '\r') Append(std::string_view(&c, 1));
    }
  }
}
