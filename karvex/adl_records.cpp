/*
 * Turns AMD Display Library and linked-GPU buffers into plain values and back, without calling the
 * driver itself. A caller prepares a buffer, passes it to the driver and then decodes the answer;
 * preparing clears the bytes the driver is to use and, where the record has one, writes the
 * leading size word. Nearly all access goes through the word, qword and text readers, which check
 * the offset against the buffer size and give 0 or an empty text when nothing fits. Counts from
 * the driver are clamped before they size a buffer or bound a loop.
 */
#include "karvex/adl_records.h"

#include <cstring>

#include "karvex/pci_identifier.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

// A UDID field parsed with the PCI identifier rule; -1 when the text ends before it.
std::int32_t udidField(const char* udid, std::size_t pos) {
  char field[5];
  cutPciField(udid, pos, field);
  return parsePciField(field);
}

}  // namespace

std::int32_t readAdlWord(const unsigned char* buf, std::size_t size, std::size_t offset) {
  // Testing offset > size first keeps the unsigned subtraction from wrapping. With size 8, offset
  // 4 passes, while offset 6 leaves 2 bytes and reads as 0, which a caller cannot tell from a
  // stored 0.
  if (buf == nullptr || offset > size || size - offset < 4) return 0;
  // Each byte is widened to unsigned before its shift, since shifting a high top byte as int would
  // reach the sign bit. Bytes 02 10 00 00 give 0x1002 whatever the byte order of the host.
  const std::uint32_t v = static_cast<std::uint32_t>(buf[offset]) |
                          static_cast<std::uint32_t>(buf[offset + 1]) << 8 |
                          static_cast<std::uint32_t>(buf[offset + 2]) << 16 |
                          static_cast<std::uint32_t>(buf[offset + 3]) << 24;
  return static_cast<std::int32_t>(v);
}

void writeAdlWord(unsigned char* buf, std::size_t size, std::size_t offset, std::int32_t value) {
  // A write that does not fit is dropped whole; no partial word is stored.
  if (buf == nullptr || offset > size || size - offset < 4) return;
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  buf[offset] = static_cast<unsigned char>(v);
  buf[offset + 1] = static_cast<unsigned char>(v >> 8);
  buf[offset + 2] = static_cast<unsigned char>(v >> 16);
  buf[offset + 3] = static_cast<unsigned char>(v >> 24);
}

std::uint64_t readAdlQword(const unsigned char* buf, std::size_t size, std::size_t offset) {
  if (buf == nullptr || offset > size || size - offset < 8) return 0;
  // The cast to 32 unsigned bits stops sign extension: a low word of 0xFFFFFFFF would otherwise
  // fill the high half with ones as well.
  const std::uint64_t lo = static_cast<std::uint32_t>(readAdlWord(buf, size, offset));
  const std::uint64_t hi = static_cast<std::uint32_t>(readAdlWord(buf, size, offset + 4));
  return lo | hi << 32;
}

void readAdlText(const unsigned char* buf, std::size_t size, std::size_t offset,
                 std::size_t fieldSize, char* out, std::size_t outSize) {
  if (out == nullptr || outSize == 0) return;
  // The output is terminated before the buffer is looked at, so an offset out of range still
  // leaves an empty string.
  out[0] = '\0';
  if (buf == nullptr || offset >= size) return;
  // A field running past the buffer is cut to the bytes that remain.
  if (fieldSize > size - offset) fieldSize = size - offset;
  copyTruncatedN(out, outSize, reinterpret_cast<const char*>(buf + offset), fieldSize);
}

std::int32_t clampAdlCount(std::int32_t reported, std::int32_t capacity) {
  if (reported < 0) return 0;
  return reported > capacity ? capacity : reported;
}

std::int32_t prepareAdlAdapterInfoArray(std::vector<unsigned char>& buf, std::int32_t count) {
  count = clampAdlCount(count, kAdlMaxAdapters);
  // assign clears old records too, so reusing the vector leaves no stale data. Three records take
  // 3 * 1572 = 4716 bytes.
  buf.assign(static_cast<std::size_t>(count) * kAdlAdapterInfoSize, 0);
  for (std::int32_t i = 0; i < count; ++i) {
    writeAdlWord(buf.data(), buf.size(), static_cast<std::size_t>(i) * kAdlAdapterInfoSize,
                 static_cast<std::int32_t>(kAdlAdapterInfoSize));
  }
  return count;
}

bool decodeAdlAdapterInfo(const std::vector<unsigned char>& buf, std::int32_t i, AdlAdapterInfo& out) {
  // The division counts whole records only, so a partial one at the end is never decoded. On
  // false, out is left untouched.
  if (i < 0 || static_cast<std::size_t>(i) >= buf.size() / kAdlAdapterInfoSize) return false;
  const unsigned char* r = buf.data() + static_cast<std::size_t>(i) * kAdlAdapterInfoSize;
  const std::size_t n = kAdlAdapterInfoSize;
  out.adapterIndex = readAdlWord(r, n, kAdlInfoAdapterIndex);
  readAdlText(r, n, kAdlInfoUdid, kAdlTextSize, out.udid, sizeof out.udid);
  out.busNumber = readAdlWord(r, n, kAdlInfoBusNumber);
  out.deviceNumber = readAdlWord(r, n, kAdlInfoDeviceNumber);
  out.vendorId = readAdlWord(r, n, kAdlInfoVendorId);
  readAdlText(r, n, kAdlInfoAdapterName, kAdlTextSize, out.adapterName, sizeof out.adapterName);
  readAdlText(r, n, kAdlInfoDisplayName, kAdlTextSize, out.displayName, sizeof out.displayName);
  out.present = readAdlWord(r, n, kAdlInfoPresent);
  out.exist = readAdlWord(r, n, kAdlInfoExist);
  readAdlText(r, n, kAdlInfoPnp, kAdlTextSize, out.pnp, sizeof out.pnp);
  return true;
}

AdlPciIds parseAdlUdidIds(const char* udid) {
  AdlPciIds ids;
  if (udid == nullptr) return ids;
  ids.vendorId = udidField(udid, kPciVendorPos);
  ids.deviceId = udidField(udid, kPciDevicePos);
  ids.subDeviceId = udidField(udid, kPciSubDevicePos);
  ids.subVendorId = udidField(udid, kPciSubVendorPos);
  return ids;
}

bool adlAdapterEnabled(const AdlAdapterInfo& a) { return a.exist != 0 && a.present != 0; }

// The result holds positions in adapters, not ADL adapter indices. Three enabled ATI adapters on
// buses 1, 1 and 2 give positions 0 and 2: the second shares its bus with one already chosen.
std::vector<std::int32_t> chooseAtiGpuAdapters(const std::vector<AdlAdapterInfo>& adapters) {
  std::vector<std::int32_t> chosen;
  for (std::size_t i = 0; i < adapters.size(); ++i) {
    const AdlAdapterInfo& a = adapters[i];
    // The vendor is taken from the UDID text, not from the record's own vendorId field.
    if (parseAdlUdidIds(a.udid).vendorId != 0x1002 || !adlAdapterEnabled(a)) continue;
    bool busSeen = false;
    for (std::int32_t c : chosen) {
      if (adapters[static_cast<std::size_t>(c)].busNumber == a.busNumber) busSeen = true;
    }
    if (!busSeen) chosen.push_back(static_cast<std::int32_t>(i));
  }
  return chosen;
}

// This record starts with the memory size answer, not a size word, so clearing is all the
// preparation it gets.
void prepareAdlMemoryInfo(unsigned char (&buf)[kAdlMemoryInfoSize]) { std::memset(buf, 0, sizeof buf); }

AdlMemoryInfo decodeAdlMemoryInfo(const unsigned char (&buf)[kAdlMemoryInfoSize]) {
  AdlMemoryInfo m;
  m.sizeBytes = readAdlQword(buf, sizeof buf, kAdlMemorySize);
  readAdlText(buf, sizeof buf, kAdlMemoryType, kAdlTextSize, m.type, sizeof m.type);
  m.bandwidth = readAdlQword(buf, sizeof buf, kAdlMemoryBandwidth);
  return m;
}

void prepareAdlTemperature(unsigned char (&buf)[kAdlTemperatureSize]) {
  std::memset(buf, 0, sizeof buf);
  writeAdlWord(buf, sizeof buf, 0, static_cast<std::int32_t>(kAdlTemperatureSize));
}

float decodeAdlTemperature(const unsigned char (&buf)[kAdlTemperatureSize]) {
  // A word of 65500 becomes 65.5.
  return static_cast<float>(readAdlWord(buf, sizeof buf, 4)) / 1000.0f;
}

// The speed type goes in at offset 4 and the answer is read from offset 8, so the buffer has to be
// prepared anew for each type asked for.
void prepareAdlFanSpeed(unsigned char (&buf)[kAdlFanSpeedSize], std::int32_t speedType) {
  std::memset(buf, 0, sizeof buf);
  writeAdlWord(buf, sizeof buf, 0, static_cast<std::int32_t>(kAdlFanSpeedSize));
  writeAdlWord(buf, sizeof buf, 4, speedType);
}

std::int32_t decodeAdlFanSpeed(const unsigned char (&buf)[kAdlFanSpeedSize]) {
  return readAdlWord(buf, sizeof buf, 8);
}

void prepareAdlOdParameters(unsigned char (&buf)[kAdlOdParametersSize]) {
  std::memset(buf, 0, sizeof buf);
  writeAdlWord(buf, sizeof buf, 0, static_cast<std::int32_t>(kAdlOdParametersSize));
}

std::int32_t decodeAdlOdLevelCount(const unsigned char (&buf)[kAdlOdParametersSize]) {
  return clampAdlCount(readAdlWord(buf, sizeof buf, 4), kAdlMaxPerfLevels);
}

std::int32_t prepareAdlOdLevels(std::vector<unsigned char>& buf, std::int32_t count) {
  count = clampAdlCount(count, kAdlMaxPerfLevels);
  // Three levels need 8 + 3 * 12 = 44 bytes. With a count of 0 the header alone is still
  // allocated, so the size word always has room.
  const std::size_t size = kAdlOdLevelsHeader + static_cast<std::size_t>(count) * kAdlOdLevelSize;
  // The buffer is shared by every refresh: it only grows, and is cleared in place.
  if (buf.size() < size) buf.resize(size);
  // Only the part in use is cleared. After a larger request, bytes of older levels can remain
  // behind it.
  std::memset(buf.data(), 0, size);
  writeAdlWord(buf.data(), buf.size(), 0, static_cast<std::int32_t>(size));
  return count;
}

// The limit here is the buffer, not the count last prepared. As the buffer never shrinks in
// preparation, callers must also stop at the count that prepareAdlOdLevels returned, or they may
// read levels of an earlier request.
bool decodeAdlOdLevel(const std::vector<unsigned char>& buf, std::int32_t i, AdlOdLevel& out) {
  if (i < 0) return false;
  const std::size_t offset = kAdlOdLevelsHeader + static_cast<std::size_t>(i) * kAdlOdLevelSize;
  if (offset > buf.size() || buf.size() - offset < kAdlOdLevelSize) return false;
  out.engineClock = readAdlWord(buf.data(), buf.size(), offset);
  out.memoryClock = readAdlWord(buf.data(), buf.size(), offset + 4);
  out.vddc = readAdlWord(buf.data(), buf.size(), offset + 8);
  return true;
}

std::int32_t highestEngineClockLevel(const std::vector<unsigned char>& buf, std::int32_t count) {
  std::int32_t best = -1;
  std::int32_t bestClock = 0;
  AdlOdLevel level;
  for (std::int32_t i = 0; i < count && decodeAdlOdLevel(buf, i, level); ++i) {
    // The best < 0 test accepts the first level even when its clock is 0. Clocks 50000, 85000,
    // 85000 give index 1, because an equal clock does not replace the earlier one.
    if (best < 0 || level.engineClock > bestClock) {
      best = i;
      bestClock = level.engineClock;
    }
  }
  return best;
}

void buildAtiLinkedGpuRequest(unsigned char (&req)[kAtiLinkedGpuRequestSize]) {
  std::memset(req, 0, sizeof req);
  const std::int32_t words[] = {16, 0x00400134, 0, 0, 64, 1};
  // Fills the first 24 of the 80 bytes; the rest stay zero.
  for (std::size_t i = 0; i < sizeof words / sizeof words[0]; ++i) {
    writeAdlWord(req, sizeof req, i * 4, words[i]);
  }
}

void buildAtiLinkedGpuEscape(unsigned char (&data)[kAtiLinkedGpuEscapeSize]) {
  std::memset(data, 0, sizeof data);
  writeAdlWord(data, sizeof data, 0, 128);
  writeAdlWord(data, sizeof data, 4, 0x10000);
  writeAdlWord(data, sizeof data, 8, 0x03000003);
  unsigned char req[kAtiLinkedGpuRequestSize];
  buildAtiLinkedGpuRequest(req);
  // The request takes bytes 128 to 207, the same bytes the older escape sends on its own.
  std::memcpy(data + 128, req, sizeof req);
  writeAdlWord(data, sizeof data, 212, 320);
  writeAdlWord(data, sizeof data, 216, 320);
}

std::uint32_t atiLinkedGpuCountFromEscape(const unsigned char (&data)[kAtiLinkedGpuEscapeSize]) {
  // Offset 220 is word 4 of the last 320 bytes (536 - 320 = 216), matching the offset used for the
  // separate reply below.
  return static_cast<std::uint32_t>(readAdlWord(data, sizeof data, 220));
}

std::uint32_t atiLinkedGpuCountFromReply(const unsigned char (&reply)[kAtiLinkedGpuReplySize]) {
  return static_cast<std::uint32_t>(readAdlWord(reply, sizeof reply, 4));
}

std::int32_t atiLinkedGpuResult(bool escapeOk, std::uint32_t count) {
  // Counts above 0x7FFFFFFF would turn negative in the signed result, so they fall back to 1 like
  // a failed call.
  if (!escapeOk || count == 0 || count > 0x7FFFFFFFu) return 1;
  return static_cast<std::int32_t>(count);
}

}  // namespace Karvexnm
