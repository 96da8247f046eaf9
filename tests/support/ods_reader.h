#pragma once
// Reads an OpenDocument spreadsheet the way independent programs do: tests/support/read_ods.py
// run by Debian's Python, with odfpy, with gnumeric (ssconvert) or with LibreOffice Calc, each
// printing the same facts one a line (see the script).

#include <string>

#include "tests/support/program_run.h"
#include "tests/support/workbook_reader.h"

// `reader` is "odfpy", "gnumeric", "libreoffice", "elements" or "package".
inline WorkbookFacts ReadOds(const std::string& reader, const std::string& path) {
  const ProgramRun run = RunProgram(
      {"/usr/bin/python3", TESSARIN_SOURCE_DIR "/tests/support/read_ods.py", reader, path}, {.killAfterSeconds = 300});
  WorkbookFacts facts;
  facts.exitCode = run.exitCode;
  std::size_t start = 0;
  for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
    facts.lines.push_back(run.out.substr(start, end - start));
  }
  if (run.exitCode != 0) facts.lines.push_back("error " + run.err);
  return facts;
}
