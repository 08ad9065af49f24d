// PCI identifiers cut from the texts Windows reports for a display device:
// the device identifier "PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssuuuu&REV_rr" and the
// driver key's matching-device text "pci\ven_vvvv&dev_dddd...".
#pragma once

#include <cstddef>
#include <cstdint>

namespace Karvexnm {

struct PrimaryDisplayDevice;

// Character positions (from 0) of the four-character fields.
constexpr std::size_t kPciVendorPos = 8;
constexpr std::size_t kPciDevicePos = 17;
constexpr std::size_t kPciSubDevicePos = 29;
constexpr std::size_t kPciSubVendorPos = 33;

// Copies the (up to) four characters at pos into out (5 bytes); empty when
// the text ends before pos.
void cutPciField(const char* text, std::size_t pos, char (&out)[5]);

// A field's value: each character upper-cased; '0'..'9' count 0..9, any other
// character its code minus 55 ('A'..'F' give 10..15); base 16, most
// significant first. An empty field gives -1.
std::int32_t parsePciField(const char* field);

// The two hexadecimal digits after the text's "&REV_" (0..255); -1 when the
// text has no such field or its digits are not hexadecimal.
std::int32_t parsePciRevision(const char* text);

// Cuts and parses the four fields of a device identifier text into the
// device's field texts and IDs; an empty field leaves its ID at -1. The
// revision comes from parsePciRevision.
void parseDeviceIdentifier(const char* idText, PrimaryDisplayDevice& device);

// True when the matching-device text's vendor and device fields equal the
// given IDs. A text without both fields matches nothing.
bool matchingDeviceIdFits(const char* matchingText, std::int32_t vendorId, std::int32_t deviceId);

}  // namespace Karvexnm
