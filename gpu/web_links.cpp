#include "gpu/web_links.h"

#include <cstring>

namespace Brontide {

namespace {

constexpr WebLink kWebLinks[] = {
    {32773, "3D News", 11},
    {32775, "Brontide homepage", 500},
    {32778, "Karvex homepage", 502},
    {32779, "Halvern Bench", 201},
    {32780, "Corvel Stress Test", 104},
    {32781, "Sintra Shader Lab", 302},
    {32782, "Orvanta", 401},
    {32783, "Dravik Video Tool", 601},
};

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

}  // namespace

const WebLink* webLinks(std::size_t* count) {
  if (count != nullptr) *count = sizeof kWebLinks / sizeof kWebLinks[0];
  return kWebLinks;
}

const WebLink* webLinkForCommand(std::uint32_t command) {
  for (const WebLink& link : kWebLinks) {
    if (link.command == command) return &link;
  }
  return nullptr;
}

std::string webHostFromSetting(const char* value) {
  // The address is handed to the shell's "open": only a host name or address
  // with an optional numeric port is accepted, nothing that could turn the
  // address into a path, another scheme or extra arguments.
  if (value == nullptr || value[0] == '\0') return kDefaultWebHost;
  const std::size_t length = std::strlen(value);
  if (length > 253) return kDefaultWebHost;
  std::size_t i = 0;
  while (i < length && isHostCharacter(value[i])) ++i;
  if (i == 0 || value[0] == '-' || value[0] == '.') return kDefaultWebHost;
  if (i < length) {
    if (value[i] != ':' || i + 1 == length || length - i - 1 > 5) return kDefaultWebHost;
    for (std::size_t k = i + 1; k < length; ++k) {
      if (value[k] < '0' || value[k] > '9') return kDefaultWebHost;
    }
  }
  return value;
}

std::string redirectAddress(const std::string& host, std::int32_t redirectId) {
  return "http://" + host + "/redirect.php?id=" + std::to_string(redirectId);
}

}  // namespace Brontide
