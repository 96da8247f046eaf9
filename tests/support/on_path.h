// Finding a program the way a shell would: the first executable of that name in a folder of
// PATH. Tests of other programs (LibreOffice, pdftoppm) skip when theirs is not installed.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

// The program's full path; empty when no folder of PATH holds it.
inline std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

inline bool OnPath(const std::string& program) { return !FindOnPath(program).empty(); }
