// Read-only access to registry values under HKEY_LOCAL_MACHINE. Every read
// that fails leaves its output unchanged.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Karvexnm {

// An open key, closed when the object goes.
class RegistryKey {
 public:
  RegistryKey() = default;
  ~RegistryKey() { close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  bool open(HKEY root, const char* path);  // for reading; closes a previous key
  void close();
  bool isOpen() const { return key_ != nullptr; }
  HKEY handle() const { return key_; }

  // The value's bytes, at most maxBytes of them, and its type.
  bool readBytes(const char* name, std::vector<std::uint8_t>& data, DWORD& type,
                 std::size_t maxBytes) const;
  // A string value (REG_SZ, REG_EXPAND_SZ, or the first text of a REG_MULTI_SZ),
  // at most outSize-1 characters.
  bool readString(const char* name, char* out, std::size_t outSize) const;
  // A value of at most 4 (8) bytes, as a little-endian number.
  bool readUint32(const char* name, std::uint32_t& value) const;
  bool readUint64(const char* name, std::uint64_t& value) const;

 private:
  HKEY key_ = nullptr;
};

}  // namespace Karvexnm
