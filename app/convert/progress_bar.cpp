/*
 * Draws a forty-mark bar on standard error only when standard error is a terminal. Show redraws
 * only on a change; PrintAbove clears the bar, prints its line, then draws the bar below.
 */
#include "app/convert/progress_bar.h"

#include <unistd.h>

#include <algorithm>

namespace {

constexpr int kWidth = 40;

}  // namespace

TerminalProgressBar::TerminalProgressBar() : drawn_(::isatty(STDERR_FILENO) == 1) {}

void TerminalProgressBar::Show(double share, const std::string& label) {
  if (!drawn_) return;
  // A share of 0.5 gives 20 marks; shares outside 0 to 1 are clamped to 0 or 40 marks.
  const int marks = std::clamp(static_cast<int>(share * kWidth), 0, kWidth);
  if (marks == marks_ && label == label_) return;
  marks_ = marks;
  label_ = label;
  Draw();
}

void TerminalProgressBar::PrintAbove(std::FILE* stream, const std::string& line) {
  if (drawn_) {
    std::fputs("\r\x1b[K", stderr);
    std::fflush(stderr);
  }
  std::fprintf(stream, "%s\n", line.c_str());
  std::fflush(stream);
  if (drawn_ && marks_ >= 0) Draw();
}

void TerminalProgressBar::End() {
  if (drawn_ && marks_ >= 0) std::fputc('\n', stderr);
}

void TerminalProgressBar::Draw() {
  // Each precision takes a prefix of a fixed 40-character string, so kWidth must not exceed 40.
  std::fprintf(stderr, "\r[%.*s%.*s] %s", marks_, "########################################", kWidth - marks_,
               "........................................", label_.c_str());
  std::fflush(stderr);
}
