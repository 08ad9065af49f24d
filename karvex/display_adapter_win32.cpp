// Primary display device and registry driver data.
#include "karvex/display_adapter_win32.h"

#include <windows.h>

#include <vector>

#include "karvex/driver_registry.h"
#include "karvex/hardware_context.h"
#include "karvex/pci_identifier.h"
#include "karvex/registry_read_win32.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

constexpr std::size_t kKeyPathSize = 512;

// Windows requires cb to be set before the call. A false result means the index is past the last
// device, which is what ends the callers' loops.
bool displayAdapter(DWORD index, DISPLAY_DEVICEA& dd) {
  ZeroMemory(&dd, sizeof dd);
  dd.cb = sizeof dd;
  return EnumDisplayDevicesA(nullptr, index, &dd, 0) != 0;
}

// A HardwareInformation text read with the text rule (any value type).
void readNarrowedText(const RegistryKey& key, const char* name, char* out, std::size_t outSize) {
  std::vector<std::uint8_t> data;
  DWORD type = 0;
  if (key.readBytes(name, data, type, kRegistryTextBytes)) {
    narrowRegistryText(out, outSize, data.data(), data.size());
  }
}

// A GPU record's text: narrowed binary data or a plain string.
void readRecordText(const RegistryKey& key, const char* name, char* out, std::size_t outSize) {
  std::vector<std::uint8_t> data;
  DWORD type = 0;
  if (key.readBytes(name, data, type, kRegistryTextBytes)) {
    recordRegistryText(out, outSize, type, data.data(), data.size());
  }
}

// A key without a MatchingDeviceId value never matches.
bool keyMatchesDevice(const RegistryKey& key, std::int32_t vendorId, std::int32_t deviceId) {
  char matching[256] = {};
  return key.readString("MatchingDeviceId", matching, sizeof matching) &&
         matchingDeviceIdFits(matching, vendorId, deviceId);
}

// Opens the first of count display class keys whose matching-device
// identifier fits the device.
bool openMatchingClassKey(RegistryKey& key, std::int32_t count, const PrimaryDisplayDevice& device) {
  for (std::int32_t i = 0; i < count; ++i) {
    char path[kKeyPathSize];
    displayClassKeyPath(path, sizeof path, i);
    // A key that cannot be opened is skipped rather than ending the search, so gaps in the
    // numbering do no harm.
    if (!key.open(HKEY_LOCAL_MACHINE, path)) continue;
    // On a match the key stays open for the caller to read from; the other keys are closed before
    // the next is tried.
    if (keyMatchesDevice(key, device.vendorId, device.deviceId)) return true;
    key.close();
  }
  return false;
}

// Sets major only when the version query succeeds, so callers give it a starting value.
bool isNtPlatform(DWORD& major) {
  OSVERSIONINFOA ver;
  ZeroMemory(&ver, sizeof ver);
  ver.dwOSVersionInfoSize = sizeof ver;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  if (!GetVersionExA(&ver)) return false;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  major = ver.dwMajorVersion;
  return ver.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

// On true, dd holds the primary device. On false it holds only leftovers of the last attempt and
// must not be used.
bool findPrimaryDisplayAdapter(DISPLAY_DEVICEA& dd) {
  for (DWORD i = 0; displayAdapter(i, dd); ++i) {
    if ((dd.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0) return true;
  }
  return false;
}

// Two results are needed because a primary device can exist while its key gives no usable path. In
// that case sawPrimary is true and the return value false, and the caller before Vista uses the
// difference to decide on the device map.
bool primaryAdapterKeyPath(char* out, std::size_t outSize, bool& sawPrimary) {
  DISPLAY_DEVICEA dd;
  sawPrimary = findPrimaryDisplayAdapter(dd);
  return sawPrimary && adapterKeyPathFromDeviceKey(dd.DeviceKey, out, outSize);
}

// Collects from two independent places: the adapter's own key for the description, Catalyst and
// hardware values, and a display class key for the driver version, name and date. Either one is
// enough for a true result.
bool readDriverDataBeforeVista(const PrimaryDisplayDevice& device, DriverStrings& driver,
                               const char* adapterKeyPath) {
  // 1. The adapter's own key: from the display devices, else the device map.
  char path[kKeyPathSize] = {};
  bool havePath = false;
  if (adapterKeyPath != nullptr) {
    havePath = copyTruncated(path, adapterKeyPath) > 0;
  } else {
    bool sawPrimary = false;
    havePath = primaryAdapterKeyPath(path, sizeof path, sawPrimary);
    // The device map is consulted only when no primary device was seen. If one was seen but its
    // key path is unusable, the code goes on without a path and can still find a class key.
    if (!sawPrimary) {
      RegistryKey map;
      char video[512] = {};
      if (!map.open(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\VIDEO") ||
          !map.readString("\\Device\\Video0", video, sizeof video) ||
          !adapterKeyPathFromDeviceMap(video, path, sizeof path)) {
        // With neither a primary device nor a usable device map, the class keys are not tried at
        // all.
        return false;
      }
      havePath = true;
    }
  }
  bool readAny = false;
  // 2. Device description, Catalyst, HardwareInformation values.
  RegistryKey key;
  if (havePath && key.open(HKEY_LOCAL_MACHINE, path)) {
    key.readString("Device Description", driver.deviceDescriptionReg,
                   sizeof driver.deviceDescriptionReg);
    key.readString("Catalyst_Version", driver.catalystVersion, sizeof driver.catalystVersion);
    key.readString("ReleaseVersion", driver.catalystReleaseVersion,
                   sizeof driver.catalystReleaseVersion);
    readNarrowedText(key, "HardwareInformation.AdapterString", driver.adapterString,
                     sizeof driver.adapterString);
    readNarrowedText(key, "HardwareInformation.BiosString", driver.biosString,
                     sizeof driver.biosString);
    key.readUint32("HardwareInformation.MemorySize", driver.memorySizeBytes);
    key.close();
    // Opening the key is what counts, even if some of the values are absent.
    readAny = true;
  }
  // 3. Driver version, description and date from the first fitting class key.
  RegistryKey classKey;
  // Tries class key indexes 0 to 4; the Vista path stops at 3.
  if (openMatchingClassKey(classKey, 5, device)) {
    classKey.readString("DriverVersion", driver.driverVersion, sizeof driver.driverVersion);
    classKey.readString("DriverDesc", driver.driverDesc, sizeof driver.driverDesc);
    classKey.readString("DriverDate", driver.driverDate, sizeof driver.driverDate);
    readAny = true;
  }
  return readAny;
}

// Reads everything from a single key, unlike the function for older systems. The adapter's own key
// is preferred, and a matching class key stands in when there is no path or it does not open.
bool readDriverDataVista(const PrimaryDisplayDevice& device, std::int32_t mainVendorKind,
                         DriverStrings& driver, const char* adapterKeyPath) {
  char path[kKeyPathSize] = {};
  bool havePath = false;
  if (adapterKeyPath != nullptr) {
    havePath = copyTruncated(path, adapterKeyPath) > 0;
  } else {
    bool sawPrimary = false;
    havePath = primaryAdapterKeyPath(path, sizeof path, sawPrimary);
  }
  RegistryKey key;
  // The short circuit matters: the class keys are searched only if the adapter's key is not
  // already open in key, and whichever one was opened serves all the reads below.
  if (!(havePath && key.open(HKEY_LOCAL_MACHINE, path)) &&
      !openMatchingClassKey(key, 4, device)) {
    return false;
  }
  key.readString("OpenGLDriverName", driver.openGlDriverName, sizeof driver.openGlDriverName);
  key.readString("Device Description", driver.deviceDescriptionReg,
                 sizeof driver.deviceDescriptionReg);
  if (mainVendorKind == kVendorAti) {
    key.readString("Catalyst_Version", driver.catalystVersion, sizeof driver.catalystVersion);
    key.readString("ReleaseVersion", driver.catalystReleaseVersion,
                   sizeof driver.catalystReleaseVersion);
  }
  readNarrowedText(key, "HardwareInformation.AdapterString", driver.adapterString,
                   sizeof driver.adapterString);
  readNarrowedText(key, "HardwareInformation.BiosString", driver.biosString,
                   sizeof driver.biosString);
  // The 64-bit read is tried only when the value cannot be read as 32 bits.
  if (!key.readUint32("HardwareInformation.MemorySize", driver.memorySizeBytes)) {
    std::uint64_t size = 0;
    if (key.readUint64("HardwareInformation.MemorySize", size)) {
      driver.memorySizeBytes = static_cast<std::uint32_t>(size);
    }
  }
  key.readString("DriverVersion", driver.driverVersion, sizeof driver.driverVersion);
  key.readString("DriverDesc", driver.driverDesc, sizeof driver.driverDesc);
  key.readString("DriverDate", driver.driverDate, sizeof driver.driverDate);
  // True means that a key was opened, not that every value was present.
  return true;
}

// Finds the registry key of one GPU by its vendor and device IDs, whether or not it drives the
// primary display. Display devices are walked in order and the first whose key has a fitting
// MatchingDeviceId is used; the record's driver fields are not touched if none fits.
bool readGpuDriverDataFromRegistry(GpuRecord& record) {
  const auto vendorId = static_cast<std::int32_t>(record.vendorId);
  const auto deviceId = static_cast<std::int32_t>(record.deviceId);
  RegistryKey key;
  DISPLAY_DEVICEA dd;
  bool found = false;
  for (DWORD i = 0; !found && displayAdapter(i, dd); ++i) {
    char path[kKeyPathSize];
    if (!adapterKeyPathFromDeviceKey(dd.DeviceKey, path, sizeof path)) continue;
    if (!key.open(HKEY_LOCAL_MACHINE, path)) continue;
    found = keyMatchesDevice(key, vendorId, deviceId);
    // The matching key stays open past the loop for the reads below.
    if (!found) key.close();
  }
  if (!found) return false;
  key.readString("DriverVersion", record.driverVersion, sizeof record.driverVersion);
  key.readString("DriverDate", record.driverDate, sizeof record.driverDate);
  key.readString("Catalyst_Version", record.catalystVersion, sizeof record.catalystVersion);
  key.readString("ReleaseVersion", record.releaseVersion, sizeof record.releaseVersion);
  readRecordText(key, "HardwareInformation.BiosString", record.biosString,
                 sizeof record.biosString);
  std::uint32_t size32 = 0;
  if (key.readUint32("HardwareInformation.MemorySize", size32)) {
    // Shifting by 20 turns bytes into megabytes: 0x40000000 becomes 1024.
    record.memorySizeMB = static_cast<std::int32_t>(size32 >> 20);
  }
  std::uint64_t size64 = 0;
  // Read after the 32-bit value so that it takes precedence when both exist. It can express sizes
  // of 4 GB and more: 0x200000000 bytes gives 8192 MB.
  if (key.readUint64("HardwareInformation.qwMemorySize", size64)) {
    record.memorySizeMB = static_cast<std::int32_t>(size64 >> 20);
  }
  return true;
}

// Fills primaryDevice once per context; later calls return at once, even if the first found
// nothing.
void HardwareContext::findPrimaryDisplayDevice() {
  if (primaryDevice.searched) return;
  primaryDevice = PrimaryDisplayDevice{};
  // Set after the reset, which would clear it, and before the lookup, so that a failed search is
  // remembered too.
  primaryDevice.searched = true;
  DISPLAY_DEVICEA dd;
  if (!findPrimaryDisplayAdapter(dd)) return;
  copyTruncatedN(primaryDevice.deviceIdText, sizeof primaryDevice.deviceIdText, dd.DeviceID, 255);
  copyTruncatedN(primaryDevice.deviceDescription, sizeof primaryDevice.deviceDescription,
                 dd.DeviceString, 255);
  // A primary device with an empty description counts as not found, and its identifier is then
  // left unparsed.
  primaryDevice.found = primaryDevice.deviceDescription[0] != '\0';
  if (!primaryDevice.found) return;
  parseDeviceIdentifier(primaryDevice.deviceIdText, primaryDevice);
}

// Uses the IDs and vendor kind already stored in the context and does not look them up itself, so
// findPrimaryDisplayDevice has to run first for the class keys to match.
bool HardwareContext::readPrimaryDriverData() {
  // These defaults are in place before any early return, so a failed read still leaves a printable
  // version and a size of 0.
  copyTruncated(driver.driverVersion, "Unknown version");
  driver.memorySizeBytes = 0;
  // Without a primary display device the IDs stay -1 and no class key fits;
  // before Vista the device map may still name the adapter's key.
  DWORD major = 0;
  if (!isNtPlatform(major)) return false;
  // Major version 5 covers Windows 2000 and XP; Vista starts at 6.
  if (major <= 5) return readDriverDataBeforeVista(primaryDevice, driver);
  return readDriverDataVista(primaryDevice, mainVendorKind, driver);
}

// Works from the record's own IDs, so it does not depend on the primary device search.
bool HardwareContext::readGpuDriverData(GpuRecord& record) {
  return readGpuDriverDataFromRegistry(record);
}

}  // namespace Karvexnm
