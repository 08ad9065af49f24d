/*
 * Reads registry values through one key handle that the object owns. The string and number readers
 * all go through readBytes, which finds the size, reads the data and caps it. They then apply
 * their own type or width checks before writing any output.
 */
#include "karvex/registry_read_win32.h"

#include "karvex/safe_text.h"

namespace Karvexnm {

bool RegistryKey::open(HKEY root, const char* path) {
  // The previous key is closed even when the new one cannot be opened, so a failed open leaves the
  // object without a key.
  close();
  HKEY key = nullptr;
  if (path == nullptr || RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  key_ = key;
  return true;
}

void RegistryKey::close() {
  if (key_ != nullptr) RegCloseKey(key_);
  key_ = nullptr;
}

bool RegistryKey::readBytes(const char* name, std::vector<std::uint8_t>& data, DWORD& type,
                            std::size_t maxBytes) const {
  if (key_ == nullptr) return false;
  // The value may grow between the size query and the read: try a few times.
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD size = 0;
    DWORD valueType = 0;
    if (RegQueryValueExA(key_, name, nullptr, &valueType, nullptr, &size) != ERROR_SUCCESS) {
      return false;
    }
    // The two spare zero bytes also keep the buffer non-empty for a zero-length value.
    std::vector<std::uint8_t> buffer(size + 2u, 0);
    DWORD got = static_cast<DWORD>(buffer.size());
    const LONG rc = RegQueryValueExA(key_, name, nullptr, &valueType, buffer.data(), &got);
    // The value outgrew the buffer, so the next pass asks for its size again.
    if (rc == ERROR_MORE_DATA) continue;
    if (rc != ERROR_SUCCESS) return false;
    // Drops the spare bytes that were not filled, then applies the caller's cap.
    buffer.resize(got < maxBytes ? got : maxBytes);
    data.swap(buffer);
    type = valueType;
    return true;
  }
  return false;
}

bool RegistryKey::readString(const char* name, char* out, std::size_t outSize) const {
  std::vector<std::uint8_t> data;
  DWORD type = 0;
  if (!readBytes(name, data, type, outSize)) return false;
  // A REG_MULTI_SZ value (OpenGLDriverName on some systems) gives its first text.
  if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return false;
  // Stored strings need not end in a zero, so the scan is bounded by the data size as well.
  std::size_t n = 0;
  while (n < data.size() && data[n] != 0) ++n;
  copyTruncatedN(out, outSize, reinterpret_cast<const char*>(data.data()), n);
  return true;
}

namespace {

bool readNumber(const RegistryKey& key, const char* name, std::size_t width, std::uint64_t& value) {
  std::vector<std::uint8_t> data;
  DWORD type = 0;
  // One byte more than the width is requested so that an oversized value shows: 5 bytes for a
  // width of 4 are refused below, not cut to 4.
  if (!key.readBytes(name, data, type, width + 1)) return false;
  if (data.empty() || data.size() > width) return false;
  std::uint64_t v = 0;
  // Going from the last byte to the first, the bytes 34 12 (hex) give 0x12, then 0x1234.
  for (std::size_t i = data.size(); i-- > 0;) v = (v << 8) | data[i];
  value = v;
  return true;
}

}  // namespace

bool RegistryKey::readUint32(const char* name, std::uint32_t& value) const {
  std::uint64_t v = 0;
  if (!readNumber(*this, name, 4, v)) return false;
  value = static_cast<std::uint32_t>(v);
  return true;
}

bool RegistryKey::readUint64(const char* name, std::uint64_t& value) const {
  return readNumber(*this, name, 8, value);
}

}  // namespace Karvexnm
