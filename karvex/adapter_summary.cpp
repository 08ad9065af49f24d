/*
 * Builds two display texts from strings the caller supplies: a driver line and a BIOS version. The
 * driver line takes the first form whose vendor and text fit, in the order Forceware, Catalyst,
 * plain version, "unknown". The first three forms add the OpenGL driver name when there is one.
 */
#include "karvex/adapter_summary.h"

#include <cstring>

#include "karvex/display_adapter.h"
#include "karvex/gpu_record.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

void composeDriverVersionString(char* out, std::size_t outSize, std::int32_t mainVendorKind,
                                const char* nvcplText, const DriverStrings& d) {
  const char* version = d.driverVersion;
  const char* date = d.driverDate;
  const char* gl = d.openGlDriverName;
  // A missing text in d must be an empty string, since first characters are read without a null
  // test.
  const bool hasGl = gl[0] != '\0';
  if (mainVendorKind == kVendorNvidia && nvcplText != nullptr && nvcplText[0] != '\0') {
    if (hasGl) formatTruncated(out, outSize, "Forceware %s (%s) - %s", nvcplText, date, gl);
    else formatTruncated(out, outSize, "Forceware %s (%s)", nvcplText, date);
  } else if (mainVendorKind == kVendorAti && d.catalystVersion[0] != '\0') {
    if (hasGl) {
      formatTruncated(out, outSize, "%s - Catalyst %s (%s) - %s", version, d.catalystVersion, date,
                      gl);
    } else {
      formatTruncated(out, outSize, "%s - Catalyst %s (%s)", version, d.catalystVersion, date);
    }
  } else if (version[0] != '\0') {
    // Version "8.1" with date text "D" gives "8.1 (D)"; an NVIDIA or ATI adapter without its
    // vendor text also ends up here.
    if (hasGl) formatTruncated(out, outSize, "%s (%s) - %s", version, date, gl);
    else formatTruncated(out, outSize, "%s (%s)", version, date);
  } else {
    copyTruncated(out, outSize, "unknown");
  }
}

void biosVersionFromString(char* out, std::size_t outSize, const char* biosString) {
  if (biosString == nullptr || biosString[0] == '\0') {
    copyTruncated(out, outSize, "n.a.");
    return;
  }
  const char* found = std::strstr(biosString, "Version");
  // Skips the seven letters of "Version" and keeps the rest, including a following space: "BIOS
  // Version 1.2" gives " 1.2". Without that word the whole string is used.
  copyTruncated(out, outSize, found != nullptr ? found + 7 : biosString);
}

}  // namespace Karvexnm
