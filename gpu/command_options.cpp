/*
 * Splits a command line into arguments, and matches a single argument against an option prefix to
 * hand back the text after it.
 */
#include "gpu/command_options.h"

namespace Brontide {

std::vector<std::string> splitCommandLine(const char* commandLine) {
  std::vector<std::string> out;
  if (commandLine == nullptr) return out;
  std::string current;
  bool inQuotes = false;
  bool inArgument = false;
  for (const char* p = commandLine; *p != '\0'; ++p) {
    const char ch = *p;
    if (ch == '"') {
      inQuotes = !inQuotes;
      // A bare "" thus still yields an empty argument.
      inArgument = true;
    } else if ((ch == ' ' || ch == '\t') && !inQuotes) {
      if (inArgument) out.push_back(current);
      current.clear();
      inArgument = false;
    } else {
      current += ch;
      inArgument = true;
    }
  }
  // The last argument has no blank after it; an unclosed quote also ends here.
  if (inArgument) out.push_back(current);
  return out;
}

namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool takeCommandOption(const std::string& argument, const char* option, std::string* value) {
  std::size_t i = 0;
  for (; option[i] != '\0'; ++i) {
    // Only the argument is lowered, so a capital in option never matches; *value stays untouched
    // on false.
    if (i >= argument.size() || lowerAscii(argument[i]) != option[i]) return false;
  }
  *value = argument.substr(i);
  return true;
}

}  // namespace Brontide
