// tessarin-convert: the window's conversion for people who convert many pictures or work
// without a screen, and the way back from a workbook to a picture. It needs no display and
// no Qt. The command line is read in app/command_line/, where each of its forms is a command
// that runs a window-free use-case and turns the outcome into lines and an exit code.

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/convert/commands.h"
#include "app/command_line/outcomes.h"
#include "app/command_line/usage.h"
#include "render/engine/spreadsheet_server.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::variant<CommandLine, UsageError> read = ReadCommandLine(arguments);
  if (const auto* wrong = std::get_if<UsageError>(&read)) {
    std::fputs(WrongUsageText(*wrong).c_str(), stderr);
    return kWrongUsage;
  }
  const CommandLine& command = std::get<CommandLine>(read);
  if (command.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kSucceeded;
  }
  if (command.direction == Direction::kWorkbookToPicture) return DrawWorkbookAsPicture(command);
  InitialiseAutomation();
  return command.outputDir ? ConvertPicturesIntoFolder(command) : ConvertPictureToWorkbook(command);
}
