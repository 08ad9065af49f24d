// PCI identifier texts ("PCI\VEN_10DE&DEV_0402&SUBSYS_C0221458&REV_A1") as the
// display device and the driver key report them: field cutting, the field
// value rule and the matching-device check.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "karvex/display_adapter.h"
#include "karvex/pci_identifier.h"

namespace {

// What a field must hold: the (up to) four characters at pos.
std::string expectedField(const std::string& text, std::size_t pos) {
  return text.size() <= pos ? std::string() : text.substr(pos, 4);
}

void checkField(const std::string& text, std::size_t pos, const char (&field)[5], std::int32_t id) {
  FUZZ_CHECK(fuzz::terminated(field));
  FUZZ_CHECK(expectedField(text, pos) == field);
  if (field[0] == '\0') FUZZ_CHECK(id == -1);
  // Hexadecimal fields read as numbers of base 16, in either case.
  bool hex = field[0] != '\0';
  for (const char* p = field; *p != '\0'; ++p) hex = hex && std::isxdigit(static_cast<unsigned char>(*p));
  if (hex) FUZZ_CHECK(id == static_cast<std::int32_t>(std::strtol(field, nullptr, 16)));
  // Upper and lower case give the same value.
  char upper[5];
  for (int i = 0; i < 5; ++i) upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(field[i])));
  FUZZ_CHECK(Karvexnm::parsePciField(upper) == id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = fuzz::text(data, size);
  Karvexnm::PrimaryDisplayDevice d;
  Karvexnm::parseDeviceIdentifier(text.c_str(), d);
  checkField(text, Karvexnm::kPciVendorPos, d.vendorText, d.vendorId);
  checkField(text, Karvexnm::kPciDevicePos, d.deviceText, d.deviceId);
  checkField(text, Karvexnm::kPciSubDevicePos, d.subDeviceText, d.subDeviceId);
  checkField(text, Karvexnm::kPciSubVendorPos, d.subVendorText, d.subVendorId);

  // The driver key's matching-device text fits the IDs cut from itself
  // exactly when both fields are there, and no other device.
  const bool both = d.vendorText[0] != '\0' && d.deviceText[0] != '\0';
  FUZZ_CHECK(Karvexnm::matchingDeviceIdFits(text.c_str(), d.vendorId, d.deviceId) == both);
  FUZZ_CHECK(!Karvexnm::matchingDeviceIdFits(text.c_str(), d.vendorId, d.deviceId + 1));

  // The revision is a byte or -1, and -1 exactly when no "&REV_" is followed
  // by two hexadecimal digits at its first place in the text.
  FUZZ_CHECK(d.revisionId >= -1 && d.revisionId <= 255);
  const std::size_t at = std::strstr(text.c_str(), "&REV_") != nullptr
                             ? static_cast<std::size_t>(std::strstr(text.c_str(), "&REV_") - text.c_str())
                             : std::string::npos;
  const bool digits = at != std::string::npos && at + 7 <= std::strlen(text.c_str()) &&
                      std::isxdigit(static_cast<unsigned char>(text[at + 5])) &&
                      std::isxdigit(static_cast<unsigned char>(text[at + 6]));
  FUZZ_CHECK((d.revisionId >= 0) == digits);
  if (digits) {
    FUZZ_CHECK(d.revisionId == static_cast<std::int32_t>(std::strtol(text.substr(at + 5, 2).c_str(), nullptr, 16)));
  }
  return 0;
}
