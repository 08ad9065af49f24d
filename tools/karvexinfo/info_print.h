// Line output of the console diagnostic: one "label: value" per line.
#pragma once

#include <cstdint>

namespace Karvexnm {
class Karvex;
struct VulkanSnapshot;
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
// The DirectX version is detected only when asked (it takes seconds on some systems).
void printDirectXSection(Karvexnm::Karvex& k, bool detectDirectX);
void printOpenGlSection(Karvexnm::Karvex& k);
void printGpuListSection(Karvexnm::Karvex& k);
void printNvidiaSection(Karvexnm::Karvex& k);
// Times one refresh of every live value of every GPU over the given rounds.
void printRefreshBenchmark(Karvexnm::Karvex& k, int rounds);

// How long initialize and the OpenGL probe's steps took.
void printOpenGlTimings(Karvexnm::Karvex& k, double initializeMs);

void printAtiSection(Karvexnm::Karvex& k);

// The Vulkan instance and devices (vulkan.*).
void printVulkanSection(const Karvexnm::VulkanSnapshot& s);

}  // namespace karvexinfo
