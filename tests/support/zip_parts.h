#pragma once
// The parts of a zip package as their uncompressed bytes, read by minizip, and the workbook
// properties' times masked, so that two workbooks saved at different moments compare equal
// when everything else in them is.

#include <minizip/unzip.h>

#include <map>
#include <regex>
#include <string>

// Every entry of the zip file at `path`, by name; empty when it cannot be read.
inline std::map<std::string, std::string> ZipParts(const std::string& path) {
  std::map<std::string, std::string> parts;
  unzFile zip = unzOpen64(path.c_str());
  if (zip == nullptr) return parts;
  for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
    char name[512];
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile(zip) != UNZ_OK) {
      break;
    }
    std::string bytes(info.uncompressed_size, '\0');
    const int read = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    unzCloseCurrentFile(zip);
    if (read != static_cast<int>(bytes.size())) bytes = "<unreadable>";
    parts[name] = std::move(bytes);
  }
  unzClose(zip);
  return parts;
}

// The parts with the creation and modification times of docProps/core.xml masked.
inline std::map<std::string, std::string> ZipPartsTimeMasked(const std::string& path) {
  std::map<std::string, std::string> parts = ZipParts(path);
  auto core = parts.find("docProps/core.xml");
  if (core != parts.end()) {
    static const std::regex kTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)");
    core->second = std::regex_replace(core->second, kTime, "TIME");
  }
  return parts;
}
