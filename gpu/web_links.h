// The Links menu and the About box's buttons: pages on the maker's web server.
//
// The server's host comes from the environment variable BRONTIDE_WEB_HOST,
// read once at start-up ("host" or "host:port"); the default is
// "www.pelwick.example".
#pragma once

#include <cstdint>
#include <string>

namespace Brontide {

constexpr const char* kDefaultWebHost = "www.pelwick.example";
constexpr const char* kWebHostVariable = "BRONTIDE_WEB_HOST";

struct WebLink {
  std::uint32_t command;
  const char* itemText;
  std::int32_t redirectId;
};

// The Links menu, in menu order.
const WebLink* webLinks(std::size_t* count);
// The link of a menu command; null for any other command.
const WebLink* webLinkForCommand(std::uint32_t command);

// The host to use for a setting's value: the value when it is a plain host
// name or address with an optional port, else the default.
std::string webHostFromSetting(const char* value);

// "http://<host>/redirect.php?id=<id>".
std::string redirectAddress(const std::string& host, std::int32_t redirectId);

}  // namespace Brontide
