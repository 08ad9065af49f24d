// The launcher's decisions and texts, apart from the windows that show them:
// start refusals, the start-options dialog's texts and clamps, window
// placement, OpenCL list indices and the window captions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/launcher/demo_slot.h"

// ---- Start requests ----

enum class DemoStartRefusal {
  None,
  MissingSlot,
  MissingWindowOut,
  MissingRoutine,
  SlotInUse,         // the entry's demo runs
  SlotStopping,      // its stop was asked for and its thread has not ended yet
  LaunchInProgress,  // another start request is in its options dialog
};

// Why a start request is refused (None: it may go on). A slot is in use
// while it has a thread handle, and stopping once its stop has been asked for
// (a thread inside a long frame sees the request only when the frame ends);
// the out window is needed by the OpenGL list only (haveWindowOut true for
// the OpenCL list).
DemoStartRefusal CheckDemoStart(const DemoSlot* slot, bool haveWindowOut,
                                DemoThreadRoutine routine, bool launchInProgress);

// The box a start of a stopping entry shows: the user is told why nothing
// starts and when it will.
void FormatDemoStillStoppingText(char* out, std::size_t size, const char* title);

// Index in the OpenCL list of the entry of a demo kind on a device type (any
// type but the CPU's counts as the GPU): Julia set 0, particles 2, surface
// deformer 4, post-processing 6, plus 1 for the CPU; -1 when no entry has it.
int ClDemoListIndex(ClDemoKind kind, int deviceType);
// The demo kind of an OpenCL list entry (index / 2 in list order; an index
// outside the list is taken modulo the kinds).
ClDemoKind ClDemoKindOfIndex(std::size_t clIndex);

// Error text when the first OpenCL platform offers no device of the type:
// "OpenCL GPU is not supported on this platform.\n\rBye..." (type 4) or the
// CPU form (type 2).
const char* OpenClDeviceMissingText(int deviceType);
extern const char kOpenClNotSupportedText[];     // PrepareDemoWindow's OpenCL check
extern const char kGlInteropUnavailableText[];   // StartClDemo's sharing warning

// What StartClDemo knows of the OpenCL device a demo asks for.
struct OpenClDemoDevice {
  bool found = false;              // the first platform has a device of the type
  bool atiStream200 = false;       // the first platform's version names "ATI-Stream-v2.0.0"
  bool sharingEntryPoints = false; // the OpenCL/OpenGL sharing functions resolve
  bool glSharingExtension = false; // the device lists "cl_khr_gl_sharing"
};

// Whether StartClDemo warns that OpenGL sharing is unavailable (Julia set and
// particles only): the option is on, the platform is not ATI Stream 2.0.0 on
// a GPU, the device exists and lacks the entry points or the extension.
bool ShouldWarnGlInterop(ClDemoKind kind, bool interopOption, int deviceType,
                         const OpenClDemoDevice& device);

// ---- Start-options dialog ----

struct DemoOptionsTexts {
  const char* caption;         // entry title, or "Orvanta Tech-Demos" without a list
  const char* description;     // or "No description available for this demo."
  const char* benchmarkLabel;  // text 1125
  char benchmarkUrl[600];      // edit 1124: the full address ("" when none)
  bool benchmarkEnabled;       // button 1126
};
// Texts for entry index of list (null list, or an index outside it: the
// "none" forms); the benchmark address is "http://" + webHost + the entry's
// path (webHost: a validated web-host setting, "host" or "host:port").
DemoOptionsTexts MakeDemoOptionsTexts(const DemoDescriptor* list, std::size_t listSize,
                                      std::int32_t index, const char* webHost);

// Smallest window side a start accepts (a 0 or negative size would give
// empty viewports and divisions by zero in aspect ratios).
constexpr std::int32_t kMinDemoWindowSize = 64;

// A typed size as a decimal integer: leading blanks and sign allowed, digits
// up to the first other character; no digits gives 0; saturated to 32 bits.
std::int32_t ParseDecimalField(const char* text);
// The size to use: at most the OpenGL maximum viewport width (when it is
// known, above 0) and at least kMinDemoWindowSize.
std::int32_t ClampDemoWindowSize(std::int32_t value, std::int32_t maxViewport);

// Combo box item of a multisample mode: "%dX".
void FormatMsaaItem(char* out, std::size_t size, std::int32_t samples);
// Sample count of combo item k: 0 for "NONE" (k 0) or an item outside the
// modes, else the sample count of mode k - 1.
std::int32_t SamplesOfMsaaItem(std::int32_t item, const std::int32_t* modeSamples,
                               std::int32_t modeCount);

// ---- Window placement and captions ----

struct DemoWindowRect {
  std::int32_t left, top, width, height;
};
// Outer size width x height, centred on a display of the given size (integer halves).
DemoWindowRect CentreDemoWindow(std::int32_t displayWidth, std::int32_t displayHeight,
                                std::int32_t width, std::int32_t height);

// "Orvanta - <title> - Initialization in progress..."
void FormatDemoStartingCaption(char* out, std::size_t size, const char* title);
// "Orvanta - <title> - [ThreadID=<id>]"
void FormatDemoReadyCaption(char* out, std::size_t size, const char* title, std::uint32_t threadId);

// Kit window failure text by requested context version (major * 10 + minor):
// 30 "OpenGL 3 window creation failed!", 32 "OpenGL 3.2 ...", 40 "OpenGL 4.0 ...",
// any other "OpenGL window creation failed!".
const char* KitWindowFailureText(std::int32_t versionCode);
