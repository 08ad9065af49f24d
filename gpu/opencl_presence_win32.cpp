/*
 * Loads the OpenCL runtime, asks it for its platforms and keeps copies of their texts, extension
 * lists and device counts. probe() empties the object through clear(), fills platforms and
 * platformCount, and releases the library before it returns. summary() then reads only those
 * stored facts, so it needs no runtime. The texts it picks point into the stored platforms, so the
 * next probe() or clear() ends their life.
 */
#include <windows.h>

#include <cstring>

#include "compute/compute_runtimes.h"
#include "gpu/opencl_presence.h"
#include "karvex/safe_text.h"

#if defined(_WIN32) && !defined(_WIN64)
// The 32-bit Windows entry points pop their own arguments, so calling them through a pointer of
// the default convention would unbalance the stack.
#define BRONTIDE_CL_CALL __stdcall
#else
#define BRONTIDE_CL_CALL
#endif

namespace Brontide {

namespace {

using ClInt = std::int32_t;
using ClUint = std::uint32_t;
using ClPlatform = void*;
using ClDevice = void*;

using GetPlatformIdsFn = ClInt(BRONTIDE_CL_CALL*)(ClUint, ClPlatform*, ClUint*);
using GetPlatformInfoFn = ClInt(BRONTIDE_CL_CALL*)(ClPlatform, ClUint, std::size_t, void*,
                                                   std::size_t*);
using GetDeviceIdsFn = ClInt(BRONTIDE_CL_CALL*)(ClPlatform, std::uint64_t, ClUint, ClDevice*,
                                                ClUint*);

constexpr ClUint kPlatformProfile = 0x0900;
constexpr ClUint kPlatformVersion = 0x0901;
constexpr ClUint kPlatformName = 0x0902;
constexpr ClUint kPlatformVendor = 0x0903;
constexpr ClUint kPlatformExtensions = 0x0904;
constexpr std::uint64_t kDeviceTypeAll = 0xFFFFFFFFull;
constexpr ClUint kMaxPlatforms = 16;

// The query is offered one byte less than buf holds, so the last zero stays and ends the text. On
// failure dst is left empty; a longer text is cut to fit its 128 bytes.
void readInfoText(GetPlatformInfoFn info, ClPlatform p, ClUint what, char (&dst)[128]) {
  char buf[1024] = {};
  std::memset(dst, 0, sizeof dst);
  if (info(p, what, sizeof buf - 1, buf, nullptr) == 0) Karvexnm::copyTruncated(dst, buf);
}

std::vector<std::string> readExtensions(GetPlatformInfoFn info, ClPlatform p) {
  std::vector<std::string> list;
  std::size_t size = 0;
  // The first query asks only for the size; anything above 1 MiB is refused before memory is set
  // aside.
  if (info(p, kPlatformExtensions, 0, nullptr, &size) != 0 || size == 0 || size > (1u << 20)) {
    return list;
  }
  std::string text(size + 1, '\0');
  if (info(p, kPlatformExtensions, size, &text[0], nullptr) != 0) return list;
  text.resize(std::strlen(text.c_str()));
  std::size_t start = 0;
  // Empty pieces are skipped: "a  b" gives "a" and "b".
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) list.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

}  // namespace

bool OpenClPresence::probe() {
  clear();
  HMODULE lib = LoadOpenClRuntime();
  if (lib == nullptr) return false;
  auto getPlatformIds =
      reinterpret_cast<GetPlatformIdsFn>(reinterpret_cast<void*>(GetProcAddress(lib, "clGetPlatformIDs")));
  auto getPlatformInfo =
      reinterpret_cast<GetPlatformInfoFn>(reinterpret_cast<void*>(GetProcAddress(lib, "clGetPlatformInfo")));
  auto getDeviceIds =
      reinterpret_cast<GetDeviceIdsFn>(reinterpret_cast<void*>(GetProcAddress(lib, "clGetDeviceIDs")));
  // Only looked up, never called: a runtime without this function counts as no OpenCL.
  const bool hasDeviceInfo = GetProcAddress(lib, "clGetDeviceInfo") != nullptr;
  ClUint count = 0;
  if (getPlatformIds == nullptr || getPlatformInfo == nullptr || getDeviceIds == nullptr ||
      !hasDeviceInfo || getPlatformIds(0, nullptr, &count) != 0 || count == 0) {
    FreeLibrary(lib);
    return false;
  }
  // Keeps the second call within the 16 entries of ids.
  if (count > kMaxPlatforms) count = kMaxPlatforms;
  ClPlatform ids[kMaxPlatforms] = {};
  ClUint got = 0;
  if (getPlatformIds(count, ids, &got) != 0) {
    FreeLibrary(lib);
    return false;
  }
  // The runtime may report more platforms than it was given room for, so got can lower count but
  // not raise it.
  if (got < count) count = got;
  platforms.resize(count);
  for (ClUint k = 0; k < count; ++k) {
    OpenClPlatformFacts& f = platforms[k];
    readInfoText(getPlatformInfo, ids[k], kPlatformName, f.name);
    readInfoText(getPlatformInfo, ids[k], kPlatformVersion, f.version);
    readInfoText(getPlatformInfo, ids[k], kPlatformProfile, f.profile);
    readInfoText(getPlatformInfo, ids[k], kPlatformVendor, f.vendor);
    f.extensions = readExtensions(getPlatformInfo, ids[k]);
    ClUint devices = 0;
    // A failed query, as for a platform without devices, counts as zero devices.
    f.deviceCount = getDeviceIds(ids[k], kDeviceTypeAll, 0, nullptr, &devices) == 0 ? devices : 0;
  }
  platformCount = count;
  FreeLibrary(lib);
  return count > 0;
}

void OpenClPresence::clear() {
  platforms.clear();
  platformCount = 0;
}

OpenClSummary OpenClPresence::summary(bool present) const {
  OpenClSummary s;
  s.present = present;
  if (!present || platforms.empty()) return s;
  s.platformCount = platformCount;
  s.firstPlatformHasDevice = platforms[0].deviceCount > 0;
  s.firstPlatformVersion = platforms[0].version[0] != '\0' ? platforms[0].version : nullptr;
  s.firstPlatformProfile = platforms[0].profile[0] != '\0' ? platforms[0].profile : nullptr;
  return s;
}

}  // namespace Brontide
