#pragma once
// tessarin-convert's usage texts: the synopsis of both directions, shown with every wrong
// command line, and the help of each direction, which --help shows together.

#include <string>

#include "app/command_line/command_line.h"

// "Usage: ..." for both directions, one line each.
extern const char* const kSynopsis;

// The whole help, both directions.
std::string HelpText();

// What was wrong with a command line, the usage of the direction it asked for and a pointer
// to --help: the lines tessarin-convert prints on standard error.
std::string WrongUsageText(const UsageError& error);
