/*
 * Builds a copy of a name with ASCII capitals lowered, and a double-quoted copy for messages.
 */
#include "render/text/ascii_text.h"

std::string FoldedAsciiCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldAsciiCase(c);
  return folded;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
