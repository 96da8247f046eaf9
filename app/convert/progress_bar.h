#pragma once
// A progress bar on standard error, drawn only when standard error is a terminal: forty
// marks and a label ("row 12 of 600", "3 of 20 pictures"). Lines printed while it stands go
// above it.

#include <cstdio>
#include <string>

class TerminalProgressBar {
 public:
  TerminalProgressBar();

  bool Drawn() const { return drawn_; }
  // The bar at `share` (0 to 1) with `label`; drawn again only when either changed.
  void Show(double share, const std::string& label);
  // `line` on `stream` where the bar stands, and the bar again below it.
  void PrintAbove(std::FILE* stream, const std::string& line);
  // Ends the bar's line.
  void End();

 private:
  void Draw();

  bool drawn_;
  int marks_ = -1;
  std::string label_;
};
