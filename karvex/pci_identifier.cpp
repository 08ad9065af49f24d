#include "karvex/pci_identifier.h"

#include <cstring>

#include "karvex/display_adapter.h"

namespace Karvexnm {

void cutPciField(const char* text, std::size_t pos, char (&out)[5]) {
  out[0] = '\0';
  if (text == nullptr) return;
  const std::size_t length = std::strlen(text);
  // A text ending exactly at pos has no field; returning here also keeps the unsigned subtraction
  // below from wrapping.
  if (length <= pos) return;
  std::size_t n = length - pos;
  if (n > 4) n = 4;
  std::memcpy(out, text + pos, n);
  out[n] = '\0';
}

std::int32_t parsePciField(const char* field) {
  if (field == nullptr || field[0] == '\0') return -1;
  std::int32_t value = 0;
  for (std::size_t i = 0; i < 4 && field[i] != '\0'; ++i) {
    char c = field[i];
    // Driver keys may use lower-case digits, which must give the same value as upper-case ones.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::int32_t digit = (c >= '0' && c <= '9') ? c - '0' : static_cast<unsigned char>(c) - 55;
    // "10DE" runs through 1, 16, 269 and 4318.
    value = value * 16 + digit;
  }
  return value;
}

namespace {

std::int32_t hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::int32_t parsePciRevision(const char* text) {
  if (text == nullptr) return -1;
  const char* rev = std::strstr(text, "&REV_");
  if (rev == nullptr) return -1;
  const std::int32_t high = hexDigit(rev[5]);
  const std::int32_t low = high < 0 ? -1 : hexDigit(rev[6]);
  if (high < 0 || low < 0) return -1;
  return high * 16 + low;
}

void parseDeviceIdentifier(const char* idText, PrimaryDisplayDevice& d) {
  cutPciField(idText, kPciVendorPos, d.vendorText);
  cutPciField(idText, kPciDevicePos, d.deviceText);
  cutPciField(idText, kPciSubDevicePos, d.subDeviceText);
  cutPciField(idText, kPciSubVendorPos, d.subVendorText);
  d.vendorId = parsePciField(d.vendorText);
  d.deviceId = parsePciField(d.deviceText);
  d.subDeviceId = parsePciField(d.subDeviceText);
  d.subVendorId = parsePciField(d.subVendorText);
  d.revisionId = parsePciRevision(idText);
}

bool matchingDeviceIdFits(const char* matchingText, std::int32_t vendorId, std::int32_t deviceId) {
  char vendor[5];
  char device[5];
  cutPciField(matchingText, kPciVendorPos, vendor);
  cutPciField(matchingText, kPciDevicePos, device);
  // Without this test an empty field would parse to -1 and match an ID that is itself -1.
  if (vendor[0] == '\0' || device[0] == '\0') return false;
  return parsePciField(vendor) == vendorId && parsePciField(device) == deviceId;
}

}  // namespace Karvexnm
