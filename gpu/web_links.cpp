/*
 * Holds the fixed table of web links, hands it out whole or finds one entry by menu command, and
 * builds the redirect address from a host and an entry's redirectId.
 */
#include "gpu/web_links.h"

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

}  // namespace

const WebLink* webLinks(std::size_t* count) {
  if (count != nullptr) *count = sizeof kWebLinks / sizeof kWebLinks[0];
  return kWebLinks;
}

const WebLink* webLinkForCommand(std::uint32_t command) {
  // Iterating by reference matters: the returned pointer must refer to the static table, not to a
  // loop copy that ends with the function.
  for (const WebLink& link : kWebLinks) {
    if (link.command == command) return &link;
  }
  return nullptr;
}

std::string redirectAddress(const std::string& host, std::int32_t redirectId) {
  // The host is inserted unchanged, so a "host:port" value keeps its port.
  return "http://" + host + "/redirect.php?id=" + std::to_string(redirectId);
}

}  // namespace Brontide
