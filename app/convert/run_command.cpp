// The whole of tessarin-convert for a list of arguments: read, then the command of the form
// they take. The native program's main and the Node command (in WebAssembly) both run it.

#include <cstdio>
#include <variant>

#include "app/command_line/outcomes.h"
#include "app/command_line/usage.h"
#include "app/convert/commands.h"
#include "render/engine/spreadsheet_server.h"

int RunTessarinConvert(std::span<const std::string> arguments) {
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
