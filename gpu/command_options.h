// The monitor's command line: its arguments and the "/name=value" options
// the sensor log and the temperature alert read from it.
#pragma once

#include <string>
#include <vector>

namespace Brontide {

// The command line's arguments, split at blanks outside double quotes, the
// quotes removed.
std::vector<std::string> splitCommandLine(const char* commandLine);
// True when argument starts with option (given in lower case; matched in any
// case); *value gets the rest.
bool takeCommandOption(const std::string& argument, const char* option, std::string* value);

}  // namespace Brontide
