/*
 * Checks the server setting in webHostFromSetting, so that the functions after it can split the
 * host text or join it to a path without repeating the character checks. webHostSetting passes the
 * environment value through that check, and its result is what webHostName, webHostPort and
 * webAddress expect.
 */
#include "karvex/web_host.h"

#include <cstdlib>
#include <cstring>

namespace Karvexnm {

namespace {

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

}  // namespace

std::string webHostFromSetting(const char* value) {
  if (value == nullptr || value[0] == '\0' || value[0] == '-' || value[0] == '.') {
    return kDefaultWebHost;
  }
  const std::size_t length = std::strlen(value);
  if (length > 253) return kDefaultWebHost;
  std::size_t i = 0;
  while (i < length && isHostCharacter(value[i])) ++i;
  if (i == 0) return kDefaultWebHost;
  // The scan stopped early, so the character at i must be the colon before a port.
  if (i < length) {
    // One to five characters must follow the colon; the limit also keeps port at 99999 or less,
    // well within a long.
    if (value[i] != ':' || i + 1 == length || length - i - 1 > 5) return kDefaultWebHost;
    long port = 0;
    for (std::size_t k = i + 1; k < length; ++k) {
      if (value[k] < '0' || value[k] > '9') return kDefaultWebHost;
      port = port * 10 + (value[k] - '0');
    }
    if (port < 1 || port > 65535) return kDefaultWebHost;
  }
  return value;
}

std::string webHostSetting() { return webHostFromSetting(std::getenv(kWebHostVariable)); }

std::string webHostName(const std::string& host) {
  const std::size_t colon = host.find(':');
  return colon == std::string::npos ? host : host.substr(0, colon);
}

int webHostPort(const std::string& host) {
  const std::size_t colon = host.find(':');
  if (colon == std::string::npos) return 80;
  const int port = std::atoi(host.c_str() + colon + 1);
  return port >= 1 && port <= 65535 ? port : 80;
}

std::string webAddress(const std::string& host, const char* path) {
  // A null path stands for the server's root.
  return "http://" + host + (path != nullptr ? path : "/");
}

}  // namespace Karvexnm
