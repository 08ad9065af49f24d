#include "orvanta/app/online/url_filter.h"

namespace {

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string UrlFilter(const char* text, std::size_t limit) {
  if (text == nullptr || text[0] == '\0') return "NULL";
  std::string out;
  out.reserve(kUrlFilterMaxOutput);
  for (std::size_t i = 0; i < limit && text[i] != '\0'; ++i) {
    const char c = text[i];
    if (c == ' ') {
      out += "%20";
    } else if (isLetterOrDigit(c) || c == '@' || c == '/' || c == '.' || c == '-') {
      out += c;
    }
  }
  return out;
}

bool IsValidEmail(const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  bool at = false;
  for (std::size_t i = 0; text[i] != '\0'; ++i) {
    const char c = text[i];
    if (c == '@') at = true;
    if (i < kUrlFilterLimit && !(isLetterOrDigit(c) || c == '@' || c == '.' || c == '-')) {
      return false;
    }
  }
  return at;
}

std::string FormatMacAddress(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0) return kNoMacAddressText;
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < length; ++i) {
    if (i > 0) out += '-';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0x0F];
  }
  return out;
}
