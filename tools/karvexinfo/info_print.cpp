/*
 * Formats each kind of value as one "label: value" line on standard output, leaving flushing to
 * the caller.
 */
#include "tools/karvexinfo/info_print.h"

#include <cstdio>

namespace karvexinfo {

void printText(const char* label, const char* value) {
  std::printf("%s: %s\n", label, value != nullptr ? value : "");
}

void printInt(const char* label, long long value) { std::printf("%s: %lld\n", label, value); }

void printHex(const char* label, std::uint32_t value) {
  // Pads to four digits but never cuts: 5 prints as 0x0005 and 0x12345 in full.
  std::printf("%s: 0x%04X\n", label, static_cast<unsigned>(value));
}

void printFloat(const char* label, double value) { std::printf("%s: %.2f\n", label, value); }

void printBool(const char* label, bool value) { std::printf("%s: %s\n", label, value ? "yes" : "no"); }

}  // namespace karvexinfo
