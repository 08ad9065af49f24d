/*
 * Collects the program's version, the time, the Windows and Wine versions and the processor
 * architecture, and passes them with a report snapshot, the Vulkan probe's result and the compute
 * records to the JSON writer. Functions that may not exist on the running system are looked up by
 * name at run time, and a failed lookup leaves its fields at their initial values. AnsiToUtf8 is
 * the converter given to the writer for the report's texts.
 */
#include "orvanta/app/report/report_json_win32.h"

#include <windows.h>

#include <cstdio>

#include "orvanta/app/version.h"

namespace {

using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
using WineGetVersionFn = const char*(__cdecl*)();
using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);

const char* architectureName(WORD a) {
  switch (a) {
    case PROCESSOR_ARCHITECTURE_INTEL: return "x86";
    case PROCESSOR_ARCHITECTURE_AMD64: return "x86_64";
    case PROCESSOR_ARCHITECTURE_ARM: return "arm";
    // Written as a number so that the case also compiles with Windows headers that lack the
    // constant.
    case 12: return "arm64";  // PROCESSOR_ARCHITECTURE_ARM64
    default: return "";
  }
}

}  // namespace

std::string AnsiToUtf8(const std::string& text) {
  if (text.empty()) return text;
  // The first call only measures. The length is passed explicitly, so no terminator is counted and
  // the result needs none cut off.
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wide <= 0) return Cp1252ToUtf8(text);
  std::wstring w(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &w[0], wide);
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return Cp1252ToUtf8(text);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &out[0], n, nullptr, nullptr);
  return out;
}

ReportJsonEnvironment ReadReportJsonEnvironment(const char* toolName, const std::string& glRenderer) {
  ReportJsonEnvironment e;
  e.toolName = toolName != nullptr ? toolName : "";
  e.toolVersion = std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                  std::to_string(kVersionPatch);
#ifdef _WIN64
  e.toolBuild = "win64";
  e.bitness = 64;
#else
  e.toolBuild = "win32";
  e.bitness = 32;
#endif
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  // FILETIME counts 100 ns steps from 1601, so dividing by 10000000 gives seconds, and 11644473600
  // is the number of seconds from 1601 to 1970. Ticks of 116444736010000000 give 1, one second
  // into 1970.
  e.capturedAt = IsoUtcTime(static_cast<std::int64_t>(ticks / 10000000ull) - 11644473600ll);

  e.osName = "Windows";
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  if (ntdll != nullptr) {
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW v{};
    // The size has to be set before the call, which uses it to tell which structure it was given.
    v.dwOSVersionInfoSize = sizeof v;
    if (rtlGetVersion != nullptr && rtlGetVersion(&v) == 0) {
      e.osVersion = std::to_string(v.dwMajorVersion) + "." + std::to_string(v.dwMinorVersion);
      e.osBuild = std::to_string(v.dwBuildNumber);
    }
    auto wineGetVersion = reinterpret_cast<WineGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
    if (wineGetVersion != nullptr) {
      const char* w = wineGetVersion();
      if (w != nullptr) e.wineVersion = w;
    }
  }
  SYSTEM_INFO info{};
  // The native variant is needed because GetSystemInfo would tell a 32-bit build on 64-bit x64
  // Windows that the processor is x86.
  GetNativeSystemInfo(&info);
  e.architecture = architectureName(info.wProcessorArchitecture);
  auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
  BOOL wow64 = FALSE;
  // Set only when the call succeeds, so a failed query is not reported as "not WOW64".
  if (isWow64 != nullptr && isWow64(GetCurrentProcess(), &wow64)) e.wow64 = wow64 ? 1 : 0;
  // Three states: -1 when there is no renderer name to judge, otherwise 1 for a software renderer
  // and 0 for another.
  e.softwareRenderer = glRenderer.empty() ? -1 : (IsSoftwareRenderer(glRenderer) ? 1 : 0);
  return e;
}

std::string ReportJsonDocument(const ReportSnapshot& s, const char* toolName,
                               const ReportJsonCompute* compute) {
  return ReportJsonText(s, &Karvexnm::probeVulkanOnce(), ReadReportJsonEnvironment(toolName, s.glRenderer),
                        &AnsiToUtf8, compute);
}
