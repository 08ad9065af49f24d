// The NVIDIA OpenGL threading setting read from the local machine's registry.
#include <windows.h>

#include "orvanta/app/report/nv_control_panel_registry.h"

// Goes from the device map to the driver's key and then to the setting. A failure before the key
// is open returns the default result; after that, keyFound without valueRead means the key exists
// but gave no usable setting.
ReportThreadControl ReadNvThreadControl() {
  ReportThreadControl result;
  HKEY map = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\VIDEO", 0, KEY_READ, &map) !=
      ERROR_SUCCESS) {
    return result;
  }
  char value[kVideoDeviceValueBytes] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  // A value longer than the buffer (ERROR_MORE_DATA) is skipped.
  const LONG read = RegQueryValueExA(map, "\\Device\\Video0", nullptr, &type,
                                     reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(map);
  std::string guid;
  // The type is checked before the bytes are used as text. Registry strings may lack a final zero,
  // so the size read is passed along.
  if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) ||
      !VideoKeyGuid(value, size < sizeof value ? size : sizeof value, &guid)) {
    return result;
  }
  HKEY driver = nullptr;
  for (const char* controlSet : kNvDriverControlSets) {
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, NvDriverKeyPath(guid, controlSet).c_str(), 0, KEY_READ,
                      &driver) == ERROR_SUCCESS) {
      break;
    }
    // The null after a failed open is what the check behind the loop relies on.
    driver = nullptr;
  }
  if (driver == nullptr) return result;
  result.keyFound = true;
  DWORD setting = 0;
  DWORD settingSize = sizeof setting;
  DWORD settingType = 0;
  if (RegQueryValueExA(driver, "OGL_ThreadControl", nullptr, &settingType,
                       reinterpret_cast<BYTE*>(&setting), &settingSize) == ERROR_SUCCESS &&
      settingType == REG_DWORD && settingSize == sizeof setting) {
    result.valueRead = true;
    result.value = setting;
  }
  RegCloseKey(driver);
  return result;
}
