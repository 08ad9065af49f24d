#include "orvanta/app/online/update_check.h"

#include <cstring>

#include "orvanta/app/version.h"

std::string UpdateCheckRequest(const std::string& host, const char* buildDate,
                               const char* buildTime) {
  const std::string program = "Orvanta_v" + std::to_string(kVersionMajor) + "." +
                              std::to_string(kVersionMinor) + "." + std::to_string(kVersionPatch) +
                              "_Build_" + (buildDate ? buildDate : "") + "_at_" +
                              (buildTime ? buildTime : "");
  return "GET /orvanta/orvanta_version.php HTTP/1.1\r\nHost: " + host + "\r\n" +
         "User-Agent: " + program + "\r\n" + "Referer: " + program + "\r\n" +
         "Connection: close\r\n\r\n";
}

namespace {

// A non-negative decimal number of at most 9 digits at text[*pos].
bool readNumber(const char* text, std::size_t length, std::size_t* pos, std::int32_t* out) {
  std::size_t i = *pos;
  std::int32_t value = 0;
  std::size_t digits = 0;
  while (i < length && text[i] >= '0' && text[i] <= '9') {
    if (++digits > 9) return false;
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (digits == 0) return false;
  *pos = i;
  *out = value;
  return true;
}

}  // namespace

bool ParseServerVersion(const char* received, std::size_t length, ServerVersion* out) {
  if (received == nullptr) return false;
  const void* found = std::memchr(received, '[', length);
  if (found == nullptr) return false;
  std::size_t pos = static_cast<std::size_t>(static_cast<const char*>(found) - received) + 1;
  ServerVersion v{};
  std::int32_t* parts[] = {&v.major, &v.minor, &v.patch};
  for (int k = 0; k < 3; ++k) {
    if (!readNumber(received, length, &pos, parts[k])) return false;
    const char expected = k < 2 ? '.' : ']';
    if (pos >= length || received[pos] != expected) return false;
    ++pos;
  }
  if (out != nullptr) *out = v;
  return true;
}

std::int32_t CompareWithOwnVersion(const ServerVersion& v) {
  const std::int32_t own[] = {kVersionMajor, kVersionMinor, kVersionPatch};
  const std::int32_t theirs[] = {v.major, v.minor, v.patch};
  for (int k = 0; k < 3; ++k) {
    if (theirs[k] != own[k]) return theirs[k] > own[k] ? 1 : 0;
  }
  return 0;
}

std::int32_t UpdateCheckResult(const char* received, std::size_t length, ServerVersion* version) {
  ServerVersion v{};
  if (received == nullptr || length == 0 || !ParseServerVersion(received, length, &v)) return -1;
  if (version != nullptr) *version = v;
  return CompareWithOwnVersion(v);
}

std::string UpdateDialogText(std::int32_t result, const ServerVersion& v, const std::string& host) {
  if (result >= 1) {
    return "A newer version is available: " + std::to_string(v.major) + "." +
           std::to_string(v.minor) + "." + std::to_string(v.patch);
  }
  if (result == 0) return "Your version is up to date! ";
  return "The update server " + host +
         " could not be reached or gave no version: the update check failed.";
}

std::string UpdateDialogTitle() { return std::string(kProgramName) + " - Check For Update"; }
