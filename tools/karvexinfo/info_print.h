// Line output of the console diagnostic: one "label: value" per line.
#pragma once

#include <cstdint>

namespace Karvexnm {
class Karvex;
}

namespace karvexinfo {

void printText(const char* label, const char* value);
void printInt(const char* label, long long value);
void printHex(const char* label, std::uint32_t value);
void printFloat(const char* label, double value);
void printBool(const char* label, bool value);

// Sections, in output order.
void printSystemSection(Karvexnm::Karvex& k, bool measureCpuClock);
void printAdapterSection(Karvexnm::Karvex& k);
void printOpenGlSection(Karvexnm::Karvex& k);
void printGpuListSection(Karvexnm::Karvex& k);
void printAtiSection(Karvexnm::Karvex& k);

}  // namespace karvexinfo
