#pragma once
// A folder of our own for the files the use-cases read and write, which the web edition
// hands them as bytes: in WebAssembly it lies in Emscripten's in-memory file system, so
// nothing reaches a disk. Removed, with everything in it, when the object ends.

#include <optional>
#include <string>
#include <string_view>

class ScratchFiles {
 public:
  ScratchFiles();
  ~ScratchFiles();
  ScratchFiles(const ScratchFiles&) = delete;
  ScratchFiles& operator=(const ScratchFiles&) = delete;

  // The path of `name` inside the folder.
  std::string PathOf(std::string_view name) const;
  // Writes `bytes` as `name`; its path, or nothing when it could not be written.
  std::optional<std::string> Write(std::string_view name, std::string_view bytes);
  // The bytes of `name`, and removes it; nothing when there is no such file.
  std::optional<std::string> Take(std::string_view name);
  // Removes `name` when it is there.
  void Remove(std::string_view name);

 private:
  std::string folder_;
};
