// The Links menu and the About box's buttons: pages on the maker's web server.
//
// The server's host is the setting both programs share
// (karvex/web_host.h: ORVANTA_WEB_HOST, "host" or "host:port", default
// "www.pelwick.example"), read once at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "karvex/web_host.h"

namespace Brontide {

using Karvexnm::kDefaultWebHost;
using Karvexnm::kWebHostVariable;

struct WebLink {
  std::uint32_t command;
  const char* itemText;
  std::int32_t redirectId;
};

// The Links menu, in menu order.
const WebLink* webLinks(std::size_t* count);
// The link of a menu command; null for any other command.
const WebLink* webLinkForCommand(std::uint32_t command);

// The host to use for a setting's value (the shared validation).
using Karvexnm::webHostFromSetting;

// "http://<host>/redirect.php?id=<id>".
std::string redirectAddress(const std::string& host, std::int32_t redirectId);

}  // namespace Brontide
