// Test-owned registry changes under HKEY_LOCAL_MACHINE, undone when the
// sandbox goes: keys it created are deleted (from the highest one that did not
// exist before), values it changed in existing keys get their old data back.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testregistry {

// The registry key path (under HKEY_LOCAL_MACHINE) of Wine's primary display
// adapter, as its device enumeration names it; empty when there is none.
std::string wineAdapterKey();

// The device enumeration key of that adapter ("System\CurrentControlSet\Enum\PCI\...\<instance>"),
// whose HardwareID Wine reports as the display device's DeviceID; empty when none.
std::string wineAdapterEnumKey();

class RegistrySandbox {
 public:
  RegistrySandbox() = default;
  ~RegistrySandbox() { restore(); }
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;

  bool setString(const std::string& key, const char* name, const char* text);
  bool setMultiString(const std::string& key, const char* name, const char* text);
  bool setUtf16Binary(const std::string& key, const char* name, const char* text);
  bool setDword(const std::string& key, const char* name, DWORD value);
  bool setQword(const std::string& key, const char* name, unsigned long long value);
  bool setRaw(const std::string& key, const char* name, DWORD type, const void* data, DWORD size);
  bool deleteValue(const std::string& key, const char* name);

  void restore();

 private:
  struct SavedValue {
    std::string key;
    std::string name;
    bool existed = false;
    DWORD type = 0;
    std::vector<BYTE> data;
  };
  bool ensureKey(const std::string& key);
  void saveValue(const std::string& key, const char* name);

  std::vector<std::string> createdKeys_;  // roots of trees this sandbox created
  std::vector<SavedValue> savedValues_;   // in existing keys, first change only
};

// True when the key exists under HKEY_LOCAL_MACHINE.
bool keyExists(const std::string& key);

}  // namespace testregistry
