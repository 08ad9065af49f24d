/*
 * Turns launch inputs into refusals, list indices, sizes and texts, keeping no state between
 * calls. Its input is the arguments plus, for the OpenCL lists, the demo requirement table. Texts
 * are returned as pointers, written to the caller's buffer, or held in a returned struct.
 * ParseDecimalField can still yield 0, a negative or a huge number, so a typed size has to go
 * through ClampDemoWindowSize before it becomes a window side.
 */
#include "orvanta/demos/launcher/launch_rules.h"

#include <cctype>
#include <climits>

#include "karvex/safe_text.h"

namespace {
const char kProduct[] = "Orvanta";
}  // namespace

// The header's extern declarations give these const arrays external linkage; without them they
// would be local here, as kProduct is.
const char kOpenClNotSupportedText[] = "OpenCL is not supported on this system.\n\rBye...";
const char kGlInteropUnavailableText[] =
    "This OpenCL demo has the GL interop option enabled.\n\rYour GPU/CPU doesn't support GL "
    "interop.\n\rGL interop is disabled.";

// The null test on slot has to precede the reads through it. launchInProgress comes last, so an
// entry with a thread reports its own state even while another start is in its dialog.
DemoStartRefusal CheckDemoStart(const DemoSlot* slot, bool haveWindowOut,
                                DemoThreadRoutine routine, bool launchInProgress) {
  if (!slot) return DemoStartRefusal::MissingSlot;
  if (!haveWindowOut) return DemoStartRefusal::MissingWindowOut;
  if (!routine) return DemoStartRefusal::MissingRoutine;
  if (slot->threadHandle) {
    return slot->stopRequested.load(std::memory_order_acquire) != 0 ? DemoStartRefusal::SlotStopping
                                                                    : DemoStartRefusal::SlotInUse;
  }
  if (launchInProgress) return DemoStartRefusal::LaunchInProgress;
  return DemoStartRefusal::None;
}

void FormatDemoStillStoppingText(char* out, std::size_t size, const char* title) {
  static const char kRest[] =
      " is still stopping: it has not finished the frame it was drawing when it was "
      "closed.\n\rIt can be started again once it has ended.";
  if (title != nullptr && title[0] != '\0') {
    Karvexnm::formatTruncated(out, size, "\"%s\"%s", title, kRest);
  } else {
    Karvexnm::formatTruncated(out, size, "The demo%s", kRest);
  }
}

int ClDemoListIndex(ClDemoKind kind, int deviceType) {
  const int wanted = deviceType == kOpenClDeviceCpu ? kOpenClDeviceCpu : kOpenClDeviceGpu;
  for (std::size_t i = 0; i < kClDemoCount; ++i) {
    const DemoRequirement& r = *ClDemoRequirement(i);
    if (r.clKind == kind && r.clDeviceType == wanted) return static_cast<int>(i);
  }
  return -1;
}

ClDemoKind ClDemoKindOfIndex(std::size_t clIndex) {
  const DemoRequirement* r = ClDemoRequirement(clIndex);
  return r ? r->clKind : static_cast<ClDemoKind>((clIndex / 2) % kClDemoKindCount);
}

const char* OpenClDeviceMissingText(int deviceType) {
  return deviceType == kOpenClDeviceCpu ? kOpenClCpuMissingText : kOpenClGpuMissingText;
}

bool ShouldWarnGlInterop(ClDemoKind kind, bool interopOption, int deviceType,
                         const OpenClDemoDevice& device) {
  if (kind != ClDemoKind::JuliaSet && kind != ClDemoKind::Particles) return false;
  if (!interopOption) return false;
  if (deviceType == kOpenClDeviceGpu && device.atiStream200) return false;
  // A default-filled device has both sharing flags false, so without this test a missing device
  // would bring up the interop warning.
  if (!device.found) return false;
  return !device.sharingEntryPoints || !device.glSharingExtension;
}

DemoOptionsTexts MakeDemoOptionsTexts(const DemoDescriptor* list, std::size_t listSize,
                                      std::int32_t index, const char* webHost) {
  const DemoDescriptor* entry =
      list && index >= 0 && static_cast<std::size_t>(index) < listSize ? &list[index] : nullptr;
  // Value-initialisation leaves benchmarkUrl an empty string, which the branch without a benchmark
  // relies on. caption and description may point to the list entry's texts, so those must outlive
  // the result.
  DemoOptionsTexts t{};
  t.caption = entry ? entry->title : "Orvanta Tech-Demos";
  t.description = entry && entry->description[0] ? entry->description
                                                  : "No description available for this demo.";
  if (entry && entry->benchmarkUrl[0]) {
    t.benchmarkLabel = "A full-featured benchmark of this demo is available here:";
    Karvexnm::formatTruncated(t.benchmarkUrl, sizeof t.benchmarkUrl, "http://%s%s",
                              webHost ? webHost : "", entry->benchmarkUrl);
    t.benchmarkEnabled = true;
  } else {
    t.benchmarkLabel = "No benchmark is available for this demo.";
    t.benchmarkEnabled = false;
  }
  return t;
}

std::int32_t ParseDecimalField(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    // Growth stops once value passes INT_MAX, so it never exceeds 21474836479 and cannot overflow;
    // further digits are skipped. "99999999999" stops at 9999999999 and returns 2147483647.
    if (value <= INT_MAX) value = value * 10 + (*text - '0');
  }
  // The sign is applied before the limits, so "-2147483648" comes through exactly.
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<std::int32_t>(value);
}

std::int32_t ClampDemoWindowSize(std::int32_t value, std::int32_t maxViewport) {
  // The upper limit goes first so that the minimum wins: with a maximum of 32, a value of 100
  // becomes 32, then 64.
  if (maxViewport > 0 && value > maxViewport) value = maxViewport;
  if (value < kMinDemoWindowSize) value = kMinDemoWindowSize;
  return value;
}

void FormatMsaaItem(char* out, std::size_t size, std::int32_t samples) {
  Karvexnm::formatTruncated(out, size, "%dX", static_cast<int>(samples));
}

std::int32_t SamplesOfMsaaItem(std::int32_t item, const std::int32_t* modeSamples,
                               std::int32_t modeCount) {
  // Item k reads mode k - 1, so item equal to modeCount is still valid and picks the last mode.
  if (item <= 0 || !modeSamples || item > modeCount) return 0;
  return modeSamples[item - 1];
}

DemoWindowRect CentreDemoWindow(std::int32_t displayWidth, std::int32_t displayHeight,
                                std::int32_t width, std::int32_t height) {
  // A window larger than the display gets a negative origin: width 1280 on 1024 gives left 512 -
  // 640 = -128.
  return {displayWidth / 2 - width / 2, displayHeight / 2 - height / 2, width, height};
}

void FormatDemoStartingCaption(char* out, std::size_t size, const char* title) {
  Karvexnm::formatTruncated(out, size, "%s - %s - Initialization in progress...", kProduct,
                            title ? title : "");
}

void FormatDemoReadyCaption(char* out, std::size_t size, const char* title, std::uint32_t threadId) {
  Karvexnm::formatTruncated(out, size, "%s - %s - [ThreadID=%d]", kProduct, title ? title : "",
                            static_cast<int>(threadId));
}

// Only exact codes match, so 31 or 33 gets the general text. The result is a string literal, which
// the caller must not free.
const char* KitWindowFailureText(std::int32_t versionCode) {
  switch (versionCode) {
    case 30:
      return "OpenGL 3 window creation failed!";
    case 32:
      return "OpenGL 3.2 window creation failed!";
    case 40:
      return "OpenGL 4.0 window creation failed!";
    default:
      return "OpenGL window creation failed!";
  }
}
