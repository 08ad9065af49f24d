/*
 * Cuts the name between braces out of a registry value and builds the path of the driver's key
 * from it.
 */
#include "orvanta/app/report/nv_control_panel_registry.h"

#include <cstring>

bool VideoKeyGuid(const char* value, std::size_t length, std::string* guid) {
  if (value == nullptr) return false;
  if (length > kVideoDeviceValueBytes) length = kVideoDeviceValueBytes;
  // The value read ends at its first zero byte or at its length.
  const void* zero = std::memchr(value, '\0', length);
  if (zero != nullptr) length = static_cast<std::size_t>(static_cast<const char*>(zero) - value);
  const char* end = value + length;
  const char* open = static_cast<const char*>(std::memchr(value, '{', length));
  if (open == nullptr) return false;
  // The search starts behind the opening brace, so "x}{AB}" gives "AB"; the count is what remains
  // up to the end of the value.
  const char* close = static_cast<const char*>(
      std::memchr(open + 1, '}', static_cast<std::size_t>(end - open - 1)));
  if (close == nullptr) return false;
  const std::size_t n = static_cast<std::size_t>(close - open - 1);
  if (n == 0 || n > kVideoKeyGuidMaxChars) return false;
  if (guid != nullptr) guid->assign(open + 1, n);
  return true;
}

const char* const kNvDriverControlSets[2] = {"ControlSet001", "CurrentControlSet"};

std::string NvDriverKeyPath(const std::string& guid, const char* controlSet) {
  // VideoKeyGuid returns the name without its braces, so they are put back here.
  return std::string("SYSTEM\\") + controlSet + "\\Control\\Video\\{" + guid + "}\\0000";
}
