#pragma once
// File names as tessarin-convert treats the ones it is given.

#include <filesystem>
#include <string>

// The full path a file dialog would give for `path`.
inline std::string FullPath(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  return full.empty() ? path : full.string();
}

// Whether the two names are the same file: writing one would replace the other. The
// window's save dialog asks before replacing a file; here nobody is asked.
inline bool SameFile(const std::string& one, const std::string& other) {
  std::error_code notThere;
  return std::filesystem::equivalent(one, other, notThere);
}
