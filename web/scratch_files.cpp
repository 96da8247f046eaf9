/*
 * Makes a folder with a unique name under the temporary directory, names files inside it, and
 * removes the folder with everything in it when the object ends. Write puts bytes in and Take
 * takes them out; each removes the file when it fails, and Take also removes it after reading.
 */
#include "web/scratch_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScratchFiles::ScratchFiles() {
  // mkdtemp fills in the trailing XXXXXX in place, which is why it is given the string's own
  // buffer. When it fails, the constructor throws.
  std::string pattern = (fs::temp_directory_path() / "tessarin-web-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder could be made");
  folder_ = pattern;
}

ScratchFiles::~ScratchFiles() {
  // The error_code overload reports failure rather than throwing, so the destructor never throws.
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::string ScratchFiles::PathOf(std::string_view name) const { return folder_ + "/" + std::string(name); }

std::optional<std::string> ScratchFiles::Write(std::string_view name, std::string_view bytes) {
  const std::string path = PathOf(name);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Checking after close catches a failed write or close, and the partly written file is removed.
  if (!file) {
    Remove(name);
    return std::nullopt;
  }
  return path;
}

std::optional<std::string> ScratchFiles::Take(std::string_view name) {
  const std::string path = PathOf(name);
  std::error_code error;
  // The size is taken first so that the buffer can be made whole. A missing file sets the error
  // and yields nothing.
  const std::uintmax_t size = fs::file_size(path, error);
  std::ifstream file(path, std::ios::binary);
  if (error || !file) return std::nullopt;
  // Read at once: a workbook of megabytes taken a character at a time costs tens of
  // milliseconds in WebAssembly.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A short read returns nothing; the file is removed either way.
  const bool read = file.gcount() == static_cast<std::streamsize>(bytes.size());
  file.close();
  Remove(name);
  if (!read) return std::nullopt;
  return bytes;
}

void ScratchFiles::Remove(std::string_view name) {
  std::error_code ignored;
  fs::remove(PathOf(name), ignored);
}
