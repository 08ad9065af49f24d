/*
 * Lets tests alter the display adapter's keys and values below HKEY_LOCAL_MACHINE and put them
 * back afterwards. Two functions find the adapter's real keys, and the typed setters all end in
 * setRaw, which creates the key if needed, records the old value and only then writes. The records
 * form two lists, one of created keys and one of saved values. The changes stay in the registry
 * until restore() works through both lists.
 */
#include "tests/wine/registry_sandbox.h"

#include "karvex/display_adapter_win32.h"

#include <cstring>

namespace testregistry {

std::string wineAdapterKey() {
  char path[512] = {};
  bool sawPrimary = false;
  if (!Karvexnm::primaryAdapterKeyPath(path, sizeof path, sawPrimary)) return std::string();
  return path;
}

std::string wineAdapterEnumKey() {
  DISPLAY_DEVICEA dd;
  if (!Karvexnm::findPrimaryDisplayAdapter(dd)) return std::string();
  const std::string deviceId = dd.DeviceID;
  // "PCI\VEN_...&REV_.." names the key below Enum; its instances are its subkeys.
  const std::string device = "System\\CurrentControlSet\\Enum\\" + deviceId;
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, device.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) {
    return std::string();
  }
  std::string found;
  char name[256];
  // Goes through the device's instances until one matches or the enumeration ends, which leaves
  // found empty. The size is set anew in each round because RegEnumKeyExA overwrites it with the
  // length of the name.
  for (DWORD i = 0; found.empty(); ++i) {
    DWORD size = sizeof name;
    if (RegEnumKeyExA(h, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    char ids[1024] = {};
    DWORD idsSize = sizeof ids - 2;
    // HardwareID holds several strings, and lstrcmpiA stops at the first terminator, so only the
    // first one is compared, without regard to case.
    if (RegGetValueA(h, name, "HardwareID", RRF_RT_REG_MULTI_SZ, nullptr, ids, &idsSize) ==
            ERROR_SUCCESS &&
        lstrcmpiA(ids, deviceId.c_str()) == 0) {
      found = device + "\\" + name;
    }
  }
  RegCloseKey(h);
  return found;
}

bool keyExists(const std::string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(h);
  return true;
}

bool RegistrySandbox::ensureKey(const std::string& key) {
  // A key that was there before is not recorded, so restore() won't delete it.
  if (keyExists(key)) return true;
  // Remember the highest ancestor that is missing: deleting it removes all.
  std::string missing = key;
  // If only "A" exists and "A\B\C" is wanted, the first round moves missing up to "A\B" and the
  // second stops because its parent "A" exists.
  for (;;) {
    const std::size_t slash = missing.find_last_of('\\');
    if (slash == std::string::npos) break;
    const std::string parent = missing.substr(0, slash);
    if (keyExists(parent)) break;
    missing = parent;
  }
  HKEY h = nullptr;
  // Creates the missing keys in between as well, so one call is enough for the whole path.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(h);
  createdKeys_.push_back(missing);
  return true;
}

void RegistrySandbox::saveValue(const std::string& key, const char* name) {
  for (const std::string& created : createdKeys_) {
    // Values in a created key need no record, since they go with the key. The added backslash
    // keeps "A\B2" from counting as a part of "A\B".
    if (key == created || key.compare(0, created.size() + 1, created + "\\") == 0) return;
  }
  for (const SavedValue& v : savedValues_) {
    // The first record wins: a second write would otherwise save the test's own value as the
    // original.
    if (v.key == key && v.name == name) return;
  }
  SavedValue saved;
  saved.key = key;
  saved.name = name;
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
    DWORD size = 0;
    // The first query gives only the size, the second fetches the data.
    if (RegQueryValueExA(h, name, nullptr, &saved.type, nullptr, &size) == ERROR_SUCCESS) {
      saved.data.resize(size);
      if (RegQueryValueExA(h, name, nullptr, &saved.type, saved.data.data(), &size) ==
          ERROR_SUCCESS) {
        saved.data.resize(size);
        saved.existed = true;
      }
    }
    RegCloseKey(h);
  }
  // A value that didn't exist is recorded too, so that restore() knows to delete it.
  savedValues_.push_back(saved);
}

bool RegistrySandbox::setRaw(const std::string& key, const char* name, DWORD type,
                             const void* data, DWORD size) {
  if (!ensureKey(key)) return false;
  // Has to come before the write, or the old value would be lost.
  saveValue(key, name);
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_WRITE, &h) != ERROR_SUCCESS) {
    return false;
  }
  const LONG rc = RegSetValueExA(h, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(h);
  return rc == ERROR_SUCCESS;
}

bool RegistrySandbox::setString(const std::string& key, const char* name, const char* text) {
  return setRaw(key, name, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1));
}

bool RegistrySandbox::setMultiString(const std::string& key, const char* name, const char* text) {
  std::vector<char> data(text, text + std::strlen(text) + 1);
  // A multi-string ends with an additional terminator: "AB" is stored as 4 bytes.
  data.push_back('\0');
  return setRaw(key, name, REG_MULTI_SZ, data.data(), static_cast<DWORD>(data.size()));
}

bool RegistrySandbox::setUtf16Binary(const std::string& key, const char* name, const char* text) {
  std::vector<BYTE> data;
  // Each character gets a zero high byte and the terminator is included, so "AB" becomes 41 00 42
  // 00 00 00.
  for (const char* p = text;; ++p) {
    data.push_back(static_cast<BYTE>(*p));
    data.push_back(0);
    if (*p == '\0') break;
  }
  return setRaw(key, name, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
}

bool RegistrySandbox::setDword(const std::string& key, const char* name, DWORD value) {
  return setRaw(key, name, REG_DWORD, &value, sizeof value);
}

bool RegistrySandbox::setQword(const std::string& key, const char* name, unsigned long long value) {
  return setRaw(key, name, REG_QWORD, &value, sizeof value);
}

bool RegistrySandbox::deleteValue(const std::string& key, const char* name) {
  // Nothing to delete in a missing key, and unlike the setters this doesn't create it.
  if (!keyExists(key)) return true;
  saveValue(key, name);
  HKEY h = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_WRITE, &h) != ERROR_SUCCESS) {
    return false;
  }
  const LONG rc = RegDeleteValueA(h, name);
  RegCloseKey(h);
  // A value that was already absent counts as deleted.
  return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

void RegistrySandbox::restore() {
  // Values come before keys, and in both lists the newest entry is undone first.
  for (auto it = savedValues_.rbegin(); it != savedValues_.rend(); ++it) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, it->key.c_str(), 0, KEY_WRITE, &h) != ERROR_SUCCESS) {
      continue;
    }
    if (it->existed) {
      RegSetValueExA(h, it->name.c_str(), 0, it->type, it->data.data(),
                     static_cast<DWORD>(it->data.size()));
    } else {
      RegDeleteValueA(h, it->name.c_str());
    }
    RegCloseKey(h);
  }
  // With both lists emptied, a second restore() does nothing.
  savedValues_.clear();
  for (auto it = createdKeys_.rbegin(); it != createdKeys_.rend(); ++it) {
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, it->c_str());
    // Removes the key itself if the tree deletion has left it; otherwise the call just finds
    // nothing.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, it->c_str());
  }
  createdKeys_.clear();
}

}  // namespace testregistry
