// AMD Display Library records as raw little-endian byte buffers: layouts,
// preparation of the buffers handed to the driver and decoding of its answers.
// Everything here is platform-neutral; the driver's answers are outside input,
// so every decoder is bounded by the buffer it reads and clamps counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Karvexnm {

// ---- Layouts -----------------------------------------------------------------

constexpr std::size_t kAdlTextSize = 256;

// Adapter information record.
constexpr std::size_t kAdlAdapterInfoSize = 1572;
constexpr std::size_t kAdlInfoAdapterIndex = 4;
constexpr std::size_t kAdlInfoUdid = 8;
constexpr std::size_t kAdlInfoBusNumber = 264;
constexpr std::size_t kAdlInfoDeviceNumber = 268;
constexpr std::size_t kAdlInfoVendorId = 276;
constexpr std::size_t kAdlInfoAdapterName = 280;
constexpr std::size_t kAdlInfoDisplayName = 536;
constexpr std::size_t kAdlInfoPresent = 792;
constexpr std::size_t kAdlInfoExist = 796;
constexpr std::size_t kAdlInfoPnp = 1312;

// Memory information: size (64-bit), type text, bandwidth (64-bit).
constexpr std::size_t kAdlMemoryInfoSize = 272;
constexpr std::size_t kAdlMemorySize = 0;
constexpr std::size_t kAdlMemoryType = 8;
constexpr std::size_t kAdlMemoryBandwidth = 264;

// Overdrive parameters (size word, level count, ...).
constexpr std::size_t kAdlOdParametersSize = 56;
// Overdrive performance levels: size word, reserved word, then 3 words per level.
constexpr std::size_t kAdlOdLevelsHeader = 8;
constexpr std::size_t kAdlOdLevelSize = 12;
// Temperature: size word 8, millidegrees.
constexpr std::size_t kAdlTemperatureSize = 8;
// Fan speed value: size word 16, type, speed, flags.
constexpr std::size_t kAdlFanSpeedSize = 16;
constexpr std::int32_t kAdlFanSpeedPercent = 1;
constexpr std::int32_t kAdlFanSpeedRpm = 2;

// Capacities the library allocates for what the driver reports; larger
// reported counts are clamped to these.
constexpr std::int32_t kAdlMaxAdapters = 256;
constexpr std::int32_t kAdlMaxPerfLevels = 32;

constexpr std::int32_t kAdlOk = 0;
constexpr std::int32_t kAdlErrNotSupported = -8;

// ---- Byte access -------------------------------------------------------------

std::int32_t readAdlWord(const unsigned char* buf, std::size_t size, std::size_t offset);
void writeAdlWord(unsigned char* buf, std::size_t size, std::size_t offset, std::int32_t value);
std::uint64_t readAdlQword(const unsigned char* buf, std::size_t size, std::size_t offset);
// Copies the text field of fieldSize bytes at offset into out (outSize bytes),
// stopping at the field's end when the driver left no terminator.
void readAdlText(const unsigned char* buf, std::size_t size, std::size_t offset,
                 std::size_t fieldSize, char* out, std::size_t outSize);

// A reported count clamped to [0, capacity].
std::int32_t clampAdlCount(std::int32_t reported, std::int32_t capacity);

// ---- Adapter information -------------------------------------------------------

struct AdlAdapterInfo {
  std::int32_t adapterIndex = 0;
  char udid[kAdlTextSize] = {};
  std::int32_t busNumber = 0;
  std::int32_t deviceNumber = 0;
  std::int32_t vendorId = 0;
  char adapterName[kAdlTextSize] = {};
  char displayName[kAdlTextSize] = {};
  std::int32_t present = 0;
  std::int32_t exist = 0;
  char pnp[kAdlTextSize] = {};
};

// Sizes buf for count records (clamped to kAdlMaxAdapters) and sets every
// record's size word. Returns the number of records prepared.
std::int32_t prepareAdlAdapterInfoArray(std::vector<unsigned char>& buf, std::int32_t count);
// Decodes record i of the array; false when it lies outside the buffer.
bool decodeAdlAdapterInfo(const std::vector<unsigned char>& buf, std::int32_t i, AdlAdapterInfo& out);

// PCI identifiers cut from a UDID (or device identifier) text; -1 for an empty field.
struct AdlPciIds {
  std::int32_t vendorId = -1;
  std::int32_t deviceId = -1;
  std::int32_t subDeviceId = -1;
  std::int32_t subVendorId = -1;
};
AdlPciIds parseAdlUdidIds(const char* udid);

// Which adapters become GPU records: ATI vendor (0x1002), existing and present,
// and on a bus no earlier chosen adapter is on. Returns positions in ADL order.
std::vector<std::int32_t> chooseAtiGpuAdapters(const std::vector<AdlAdapterInfo>& adapters);
bool adlAdapterEnabled(const AdlAdapterInfo& a);

// ---- Memory, temperature, fan ------------------------------------------------

struct AdlMemoryInfo {
  std::uint64_t sizeBytes = 0;
  char type[kAdlTextSize] = {};
  std::uint64_t bandwidth = 0;
};
void prepareAdlMemoryInfo(unsigned char (&buf)[kAdlMemoryInfoSize]);
AdlMemoryInfo decodeAdlMemoryInfo(const unsigned char (&buf)[kAdlMemoryInfoSize]);

void prepareAdlTemperature(unsigned char (&buf)[kAdlTemperatureSize]);
// Degrees Celsius from the millidegrees word.
float decodeAdlTemperature(const unsigned char (&buf)[kAdlTemperatureSize]);

void prepareAdlFanSpeed(unsigned char (&buf)[kAdlFanSpeedSize], std::int32_t speedType);
std::int32_t decodeAdlFanSpeed(const unsigned char (&buf)[kAdlFanSpeedSize]);

// ---- Overdrive ------------------------------------------------------------------

void prepareAdlOdParameters(unsigned char (&buf)[kAdlOdParametersSize]);
// The level count, clamped to kAdlMaxPerfLevels (a negative count gives 0).
std::int32_t decodeAdlOdLevelCount(const unsigned char (&buf)[kAdlOdParametersSize]);

struct AdlOdLevel {
  std::int32_t engineClock = 0;  // 10 kHz units
  std::int32_t memoryClock = 0;  // 10 kHz units
  std::int32_t vddc = 0;         // mV
};
// Sizes buf for count levels (clamped) and sets the size word; returns the count.
std::int32_t prepareAdlOdLevels(std::vector<unsigned char>& buf, std::int32_t count);
// Level i of the buffer; false when it lies outside the buffer.
bool decodeAdlOdLevel(const std::vector<unsigned char>& buf, std::int32_t i, AdlOdLevel& out);
// Index of the level with the highest engine clock among the first count
// levels of the buffer (the first of equal ones); -1 when there is none.
std::int32_t highestEngineClockLevel(const std::vector<unsigned char>& buf, std::int32_t count);

inline float adlClockToMHz(std::int32_t tenKHz) { return static_cast<float>(tenKHz) / 100.0f; }
inline float adlMillivoltsToVolts(std::int32_t mV) { return static_cast<float>(mV) / 1000.0f; }

// ---- Linked-GPU driver escape ------------------------------------------------------

constexpr std::size_t kAtiLinkedGpuRequestSize = 80;
constexpr std::size_t kAtiLinkedGpuReplySize = 320;
constexpr std::size_t kAtiLinkedGpuEscapeSize = 536;
constexpr int kAtiLinkedGpuExtEscape = 0x7306;

void buildAtiLinkedGpuRequest(unsigned char (&req)[kAtiLinkedGpuRequestSize]);
void buildAtiLinkedGpuEscape(unsigned char (&data)[kAtiLinkedGpuEscapeSize]);
std::uint32_t atiLinkedGpuCountFromEscape(const unsigned char (&data)[kAtiLinkedGpuEscapeSize]);
std::uint32_t atiLinkedGpuCountFromReply(const unsigned char (&reply)[kAtiLinkedGpuReplySize]);
// The count when the escape succeeded and gave a non-zero count, else 1.
std::int32_t atiLinkedGpuResult(bool escapeOk, std::uint32_t count);

}  // namespace Karvexnm
