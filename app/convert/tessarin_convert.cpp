// tessarin-convert: the window's conversion for people who convert many pictures or work
// without a screen, and the way back from a workbook to a picture. It needs no display and
// no Qt. The command line is read in app/command_line/, where each of its forms is a command
// that runs a window-free use-case and turns the outcome into lines and an exit code.

#include <string>
#include <vector>

#include "app/convert/commands.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunTessarinConvert(arguments);
}
