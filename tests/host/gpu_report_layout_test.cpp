// The monitor's report layout: positions, colours and texts of every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/board_maker_table.h"
#include "gpu/report_layout.h"
#include "gpu/slot_refresh.h"
#include "karvex/safe_text.h"

using namespace Brontide;

namespace {

// Owns one slot array for the length of a test. count is declared before slots and kept because
// freeSlotArray needs the same number that allocateSlotArray got. The helpers take a Slots by
// reference, so one object stays the owner, and its pointer goes into ReportInput, which must not
// be used after the Slots is gone.
struct Slots {
  explicit Slots(std::uint32_t n) : count(n), slots(allocateSlotArray(n)) {}
  ~Slots() { freeSlotArray(slots, count); }
  MonitorGpuSlot& operator[](std::uint32_t i) { return slots[i]; }
  std::uint32_t count;
  MonitorGpuSlot* slots;
};

// Fills one slot with values that differ from each other, so that a wrong field behind a line
// shows up in the expected text. The memory and PCB temperatures, the usages and the alert and
// limit fields are left alone; tests that need them set them afterwards.
void fillNvidia(MonitorGpuSlot& s) {
  s.vendorId = 0x10DE;
  s.deviceId = 0x0641;
  s.subVendorId = 0x1462;
  s.subDeviceId = 0x1234;
  Karvexnm::copyTruncated(s.name, "GeForce 9800 GT");
  Karvexnm::copyTruncated(s.chipName, "G92");
  s.busNumber = 1;
  Karvexnm::copyTruncated(s.boardMaker, "MSI");
  Karvexnm::copyTruncated(s.driverVersion, "Forceware 260.99");
  Karvexnm::copyTruncated(s.operatingSystem, "Windows 7 64-bit");
  Karvexnm::copyTruncated(s.biosVersion, "62.92.7e.00.00");
  s.memorySizeMB = 512;
  s.gpuTemp = 55.0f;
  s.gpuTempMin = 48.0f;
  s.gpuTempMax = 61.5f;
  s.busWidth = 256;
  Karvexnm::copyTruncated(s.ramLocation, "GPU dedicated");
  Karvexnm::copyTruncated(s.ramType, "GDDR3");
  s.unifiedShaderCores = 112;
  s.tpcCount = 7;
  s.tpcMask = 0x7F;
  s.smCount = 14;
  s.spCount = 8;
  s.tdpWatts = 105;
  s.perfStateCount = 2;
  // perfStateCount and the length of this array must agree, as the layout walks the array by the
  // count. The trailing () zeroes the entries.
  s.perfStates = new Karvexnm::PerfLevel[2]();
  s.perfStates[0] = {0, 600.0f, 900.0f, 1500.0f, 1.1f};
  // The state number, 3, differs from the index, 1, and the detailed view prints the 3 for NVIDIA.
  // The zero shader clock and voltage leave out their two lines, so this state prints just its GPU
  // and memory clocks.
  s.perfStates[1] = {3, 300.0f, 100.0f, 0.0f, 0.0f};
  s.currentPerfState = 0;
  s.currentGpuMHz = 600.0f;
  s.currentMemoryMHz = 900.0f;
  s.currentShaderMHz = 1500.0f;
  s.currentVddc = 1.1f;
  s.fanPercent = 35.0f;
  s.fanRpm = 1800.0f;
}

// The counterpart with the gaps an ATI slot may have: no subdevice ID, printed as 0000, no driver
// or OS text, and a fan percentage without an RPM value, which selects the short form of the fan
// line.
void fillAti(MonitorGpuSlot& s) {
  s.vendorId = 0x1002;
  s.deviceId = 0x6738;
  s.subVendorId = 0x1234;
  Karvexnm::copyTruncated(s.name, "Radeon HD 6870");
  Karvexnm::copyTruncated(s.chipName, "Barts XT");
  Karvexnm::copyTruncated(s.boardMaker, "Unknown");
  Karvexnm::copyTruncated(s.catalystVersion, "11.2");
  Karvexnm::copyTruncated(s.catalystReleaseVersion, "8.821");
  Karvexnm::copyTruncated(s.catalystReleaseDate, "2011-02-10");
  s.gpuTemp = 60.0f;
  s.gpuTempMin = 50.0f;
  s.gpuTempMax = 70.0f;
  s.perfStateCount = 2;
  s.perfStates = new Karvexnm::PerfLevel[2]();
  // The stored numbers 7 and 9 match neither index, which lets the detailed test tell that ATI
  // states are numbered 0 and 1 by position. The current clocks below repeat the second state.
  s.perfStates[0] = {7, 100.0f, 300.0f, 0.0f, 0.95f};
  s.perfStates[1] = {9, 900.0f, 1050.0f, 0.0f, 1.175f};
  s.currentGpuMHz = 900.0f;
  s.currentMemoryMHz = 1050.0f;
  s.currentVddc = 1.175f;
  s.fanPercent = 20.0f;
}

// Copies the text operations in drawing order and drops the rectangles, so an index into the
// result counts lines of text: 0 is the elapsed time and, with no memory line, 1 is the first
// GPU's header.
std::vector<DrawOp> texts(const std::vector<DrawOp>& ops) {
  std::vector<DrawOp> out;
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::kText) out.push_back(op);
  }
  return out;
}

// Exact match including the leading spaces, which tell a current clock ("  - GPU: ...") from one
// inside a state ("    - GPU: ..."). The first match wins and null means none. The pointer leads
// into ops, so that vector must outlive it and must not be reassigned while the pointer is in use.
const DrawOp* findText(const std::vector<DrawOp>& ops, const std::string& text) {
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::kText && op.text == text) return &op;
  }
  return nullptr;
}

// Reduces a layout to its strings, so that one vector comparison checks the wording, the order and
// the absence of extra lines together.
std::vector<std::string> textLines(const std::vector<DrawOp>& ops) {
  std::vector<std::string> out;
  for (const DrawOp& op : texts(ops)) out.push_back(op.text);
  return out;
}

// Every text below the first must be one line step below the one before,
// except where a header (25 px) or a skipped fan line (30 px) sits between.
void expectLineSteps(const std::vector<DrawOp>& t, std::size_t from, std::size_t to) {
  // Compares neighbours from t[from] up to t[to - 1]; to is exclusive. No gap is excused in here,
  // so the caller picks a range without a header or an empty fan line in it. That is why the GPU
  // tests start at 2, just below the header. It fits unscaled layouts, where the step is 15.
  for (std::size_t i = from + 1; i < to; ++i) {
    EXPECT_EQ(t[i].y - t[i - 1].y, 15) << "between '" << t[i - 1].text << "' and '" << t[i].text
                                       << "'";
  }
}

// Borrows the slot pointer from s and leaves scale, scroll offset and client width at their
// defaults. The 3723 seconds are 1 x 3600 + 2 x 60 + 3, hence the "01:02:03" at the top of the
// expected lists.
ReportInput input(Slots& s, bool detailed) {
  ReportInput in;
  in.gpuCount = s.count;
  in.slots = s.slots;
  in.slotCount = s.count;
  in.detailed = detailed;
  in.elapsedSeconds = 3723;
  return in;
}

TEST(ReportLayout, ElapsedTimeFormatGoesBeyondTwoDigitHours) {
  EXPECT_EQ(formatElapsedTime(0), "Elapsed time: 00:00:00");
  EXPECT_EQ(formatElapsedTime(3723), "Elapsed time: 01:02:03");
  EXPECT_EQ(formatElapsedTime(99 * 3600 + 59 * 60 + 59), "Elapsed time: 99:59:59");
  // The hours are padded to two digits but not limited to them, and they do not roll over into
  // days: 360061 seconds are 100 hours, 1 minute and 1 second.
  EXPECT_EQ(formatElapsedTime(100 * 3600 + 61), "Elapsed time: 100:01:01");
  // The largest 32-bit count: 1193046 x 3600 = 4294965600 leaves 1695 seconds, which are 28
  // minutes and 15 seconds. Arithmetic in a signed 32-bit type would break here.
  EXPECT_EQ(formatElapsedTime(4294967295u), "Elapsed time: 1193046:28:15");
}

TEST(ReportLayout, NoGpuShowsTheAdapterSummaryFallback) {
  AdapterFallbackFacts f;
  f.dataLoaded = true;
  f.card = "Wine Adapter";
  f.driver = "8.17.12.5896 (2010-09-22)";
  f.gpu = "n.a.";
  f.bios = "n.a.";
  // Zero unified shaders give no line in the expected list, while the TDP and memory size, which
  // have values, do.
  f.unifiedShaders = 0;
  f.tdpWatts = 150;
  f.memoryMB = 1024;
  f.vendorId = 0x10DE;
  f.deviceId = 0x0641;
  f.glVersion = "4.5 (Compatibility Profile) Mesa 22.3.6";
  // A null renderer is a valid input: the line stays and reads "not available".
  f.glRenderer = nullptr;
  f.glslVersion = "4.50";
  f.extensionCount = 321;
  f.openClPresent = true;
  f.openClPlatformCount = 1;
  f.openClFirstPlatformHasDevice = true;
  f.openClFirstPlatformVersion = "OpenCL 3.0 PoCL";
  // The GPU count and the slots stay at their defaults, so the layout turns to the fallback facts.
  // The facts are passed by pointer and must live until layoutReport returns.
  ReportInput in;
  in.elapsedSeconds = 5;
  in.fallback = &f;
  const std::vector<DrawOp> ops = layoutReport(in);
  const std::vector<DrawOp> t = texts(ops);
  ASSERT_EQ(t.size(), 14u);
  EXPECT_EQ(ops.size(), t.size()) << "the fallback draws no rectangle";
  // In the last line the word OpenCL stands twice because the platform's version text, which
  // itself begins with it, is appended to the "- OpenCL " label.
  const std::vector<std::string> expected = {
      "Elapsed time: 00:00:05",
      "Current graphics drivers not supported.",
      "Trying to load available information...",
      "- Graphics card: Wine Adapter",
      "- Graphics driver: 8.17.12.5896 (2010-09-22)",
      "- GPU: n.a.",
      "- BIOS: n.a.",
      "- TDP: 150W",
      "- Memory size: 1024MB",
      "- Device ID: 0x10DE - 0x0641",
      "- OpenGL renderer: not available",
      "- OpenGL 4.5 (Compatibility Profile) Mesa 22.3.6 with 321 extensions",
      "- GLSL 4.50",
      "- OpenCL OpenCL 3.0 PoCL",
  };
  EXPECT_EQ(textLines(ops), expected);
  EXPECT_EQ(t[0].x, 10);
  EXPECT_EQ(t[0].y, 5);
  EXPECT_EQ(t[0].colour, kColourBlack);
  EXPECT_EQ(t[1].y, 20);
  EXPECT_EQ(t[2].y, 35);
  EXPECT_EQ(t[1].colour, kColourDim);
  EXPECT_EQ(t[2].colour, kColourDim);
  // The adapter facts start 25 below the second notice line, 35 + 25 = 60, and not at the usual
  // step of 15. The step check therefore begins at index 3.
  EXPECT_EQ(t[3].y, 60);
  for (std::size_t i = 3; i < t.size(); ++i) {
    EXPECT_EQ(t[i].colour, kColourBright);
    EXPECT_EQ(t[i].x, 10);
  }
  expectLineSteps(t, 3, t.size());
}

TEST(ReportLayout, FallbackStopsAtFailedAdapterDataOrMissingOpenCl) {
  // A default AdapterFallbackFacts counts as not loaded. Because in.fallback points at f, each
  // later change to f is seen by the next layoutReport without touching in again.
  AdapterFallbackFacts f;
  ReportInput in;
  in.fallback = &f;
  std::vector<std::string> lines = textLines(layoutReport(in));
  // Stops the test before lines[3] is read from a shorter list.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3],
            "- Loading graphics adapter data failed... Please check your graphics driver.");

  // Facts left unset, such as the driver, BIOS, TDP, memory size and GLSL version, drop their
  // lines. The extension count is different: it belongs to the OpenGL line and is printed even as
  // 0.
  f.dataLoaded = true;
  f.card = "Wine Adapter";
  f.glVersion = "2.1";
  f.glRenderer = "llvmpipe";
  f.openClPresent = false;
  lines = textLines(layoutReport(in));
  const std::vector<std::string> expected = {
      "Elapsed time: 00:00:00", "Current graphics drivers not supported.",
      "Trying to load available information...", "- Graphics card: Wine Adapter",
      "- OpenGL renderer: llvmpipe", "- OpenGL 2.1 with 0 extensions", "- OpenCL not supported"};
  EXPECT_EQ(lines, expected);

  // A runtime whose first platform has no device adds no OpenCL line.
  f.openClPresent = true;
  // The version text is filled in, so its absence cannot be what suppresses the line; the device
  // flag, still at its default, decides. This case also differs from a missing runtime, which
  // prints "- OpenCL not supported".
  f.openClPlatformCount = 1;
  f.openClFirstPlatformVersion = "OpenCL 1.2";
  lines = textLines(layoutReport(in));
  EXPECT_EQ(lines.back(), "- OpenGL 2.1 with 0 extensions");
}

// A GPU count above zero with no slot array is the state before the first data arrives. The count
// alone keeps the "not supported" fallback away, and the null slot pointer must not be read.
TEST(ReportLayout, SlotsNotYetPublishedDrawOnlyTheElapsedTime) {
  ReportInput in;
  in.gpuCount = 2;
  const std::vector<DrawOp> ops = layoutReport(in);
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].text, "Elapsed time: 00:00:00");
}

TEST(ReportLayout, OneNvidiaGpuSimplified) {
  Slots s(1);
  fillNvidia(s[0]);
  const std::vector<DrawOp> ops = layoutReport(input(s, false));
  // The degree sign is the single byte 0xB0. The literal is split after it because a hex escape
  // takes in as many hex digits as follow, and the C of "C" would be one of them.
  const std::vector<std::string> expected = {
      "Elapsed time: 01:02:03",
      "  GPU 1 - GeForce 9800 GT",
      "- GPU temp.: 55.0\xB0" "C (min:48.0\xB0" "C - max:61.5\xB0" "C)",
      "- Current performance state: 0 (NV)",
      "  - GPU: 600.0MHz",
      "  - Mem: 900.0MHz",
      "  - Shader: 1500.0MHz",
      "  - VDDC: 1.100V",
      "- Fan speed: 1800.0 RPM (35.0%)",
      "- GPU usage: 0.0%",
      "- GPU memory usage: 0.0%",
      "- GPU memory controller usage: 0.0%",
  };
  EXPECT_EQ(textLines(ops), expected);
  const std::vector<DrawOp> t = texts(ops);
  // Header bar and its shadow come first, under the header text.
  ASSERT_GE(ops.size(), 3u);
  // Index 0 is the elapsed time, then come shadow, bar and header text. The order matters, since
  // later operations paint over earlier ones. The shadow is the 300 x 20 bar moved by 4 both ways:
  // 10, 28 becomes 14, 32 and 310, 48 becomes 314, 52.
  EXPECT_EQ(ops[1].kind, DrawOp::kFillRect);
  EXPECT_EQ(ops[1].colour, kColourHeaderShadow);
  EXPECT_EQ(ops[1].x, 14);
  EXPECT_EQ(ops[1].y, 32);
  EXPECT_EQ(ops[1].right, 314);
  EXPECT_EQ(ops[1].bottom, 52);
  EXPECT_EQ(ops[2].colour, kColourHeaderBar);
  EXPECT_EQ(ops[2].x, 10);
  EXPECT_EQ(ops[2].y, 28);
  EXPECT_EQ(ops[2].right, 310);
  EXPECT_EQ(ops[2].bottom, 48);
  EXPECT_EQ(t[1].x, 10);
  EXPECT_EQ(t[1].y, 30);
  EXPECT_EQ(t[1].colour, kColourWhite);
  // The first line of a GPU lies 25 below its header, 30 + 25, to clear the bar that ends at 48.
  EXPECT_EQ(t[2].y, 55);
  EXPECT_EQ(t[2].colour, kColourHot);
  EXPECT_EQ(t[3].colour, kColourNormal);
  for (int i = 4; i <= 7; ++i) EXPECT_EQ(t[i].colour, kColourHot);
  // White belongs to the fan line that has both RPM and percentage; the form with a percentage
  // alone uses the normal colour, as the fan test and the ATI test check.
  EXPECT_EQ(t[8].colour, kColourWhite);
  for (int i = 9; i <= 11; ++i) EXPECT_EQ(t[i].colour, kColourWhite);
  expectLineSteps(t, 2, t.size());
}

TEST(ReportLayout, FanLineKeepsItsHeightWithoutAValueAndPicksItsForm) {
  Slots s(1);
  fillNvidia(s[0]);
  // With neither value known no text is drawn, but the height is still used up: one step for the
  // empty line and one for the next, 15 + 15 = 30. The lines below therefore do not jump when a
  // fan reading comes or goes.
  s[0].fanPercent = 0;
  s[0].fanRpm = 0;
  std::vector<DrawOp> t = texts(layoutReport(input(s, false)));
  const DrawOp* vddc = findText(t, "  - VDDC: 1.100V");
  const DrawOp* usage = findText(t, "- GPU usage: 0.0%");
  ASSERT_TRUE(vddc && usage);
  EXPECT_EQ(usage->y - vddc->y, 30) << "an empty line stands for the fan";

  // Percentage only, then RPM only; the form with both values is covered by the simplified test.
  // Assigning t again ends the life of the pointers taken from the old layout, so fan is looked up
  // anew.
  s[0].fanPercent = 40.0f;
  t = texts(layoutReport(input(s, false)));
  const DrawOp* fan = findText(t, "- Fan speed: 40.0%");
  ASSERT_NE(fan, nullptr);
  EXPECT_EQ(fan->colour, kColourNormal);

  s[0].fanPercent = 0;
  s[0].fanRpm = 1200.0f;
  t = texts(layoutReport(input(s, false)));
  EXPECT_NE(findText(t, "- Fan speed: 1200.0 RPM"), nullptr);
}

TEST(ReportLayout, OneNvidiaGpuDetailed) {
  Slots s(1);
  fillNvidia(s[0]);
  // A PCB temperature adds its own line right after the GPU temperature. Without one, as in the
  // simplified test, the line is left out and takes no height.
  s[0].pcbTemp = 40.0f;
  s[0].pcbTempMin = 39.0f;
  s[0].pcbTempMax = 41.0f;
  s[0].gpuUsage = 12.5f;
  const std::vector<DrawOp> ops = layoutReport(input(s, true));
  // The TPC mask is printed as at least four hex digits, 0x7F as 007F. The "(NV)" lines and the
  // current state appear for this vendor and are missing from the ATI list.
  const std::vector<std::string> expected = {
      "Elapsed time: 01:02:03",
      "  GPU 1 - GeForce 9800 GT",
      "- GPU: G92",
      "- Bus ID: 1",
      "- Device  ID: 10DE-0641",
      "- Subvendor: MSI  (1462-1234)",
      "- Driver version: Forceware 260.99",
      "- OS: Windows 7 64-bit",
      "- Bios version: 62.92.7e.00.00",
      "- Memory size: 512MB",
      "- GPU temp.: 55.0\xB0" "C (min:48.0\xB0" "C - max:61.5\xB0" "C)",
      "- PCB temp.: 40.0\xB0" "C (min:39.0\xB0" "C - max:41.0\xB0" "C)",
      "- Bus width: 256-bit",
      "- RAM location: GPU dedicated",
      "- RAM type: GDDR3",
      "- GPU cores: 112",
      "  - TPC: 7 (NV)",
      "  - TPC mask: 007F (NV)",
      "  - SM: 14 (NV)",
      "  - SP: 8 (NV)",
      "- TDP: 105 Watts",
      "- Performance states: 2",
      "  - Performance state 0",
      "    - GPU: 600.0MHz",
      "    - Mem: 900.0MHz",
      "    - Shader: 1500.0MHz",
      "    - VDDC: 1.100V",
      "  - Performance state 3",
      "    - GPU: 300.0MHz",
      "    - Mem: 100.0MHz",
      "- Current performance state: 0 (NV)",
      "  - GPU: 600.0MHz",
      "  - Mem: 900.0MHz",
      "  - Shader: 1500.0MHz",
      "  - VDDC: 1.100V",
      "- Fan speed: 1800.0 RPM (35.0%)",
      "- GPU usage: 12.5%",
      "- GPU memory usage: 0.0%",
      "- GPU memory controller usage: 0.0%",
  };
  EXPECT_EQ(textLines(ops), expected);
  const std::vector<DrawOp> t = texts(ops);
  // Detailed columns start at 45 whether or not the memory line is drawn.
  EXPECT_EQ(t[1].y, 45);
  EXPECT_EQ(t[2].y, 70);
  expectLineSteps(t, 2, t.size());
  EXPECT_EQ(findText(t, "  - TPC: 7 (NV)")->colour, kColourDim);
  EXPECT_EQ(findText(t, "- TDP: 105 Watts")->colour, kColourNormal);
  EXPECT_EQ(findText(t, "  - Performance state 3")->colour, kColourNormal);
  // The clocks inside the list of states have a colour of their own, so they can be told from the
  // current clocks, which are drawn as hot.
  EXPECT_EQ(findText(t, "    - GPU: 300.0MHz")->colour, kColourStateClock);
  EXPECT_EQ(findText(t, "- PCB temp.: 40.0\xB0" "C (min:39.0\xB0" "C - max:41.0\xB0" "C)")->colour,
            kColourHot);
}

TEST(ReportLayout, PipelinesReplaceCoresWhenThereAreNone) {
  Slots s(1);
  fillNvidia(s[0]);
  // Zero unified cores means an older design with separate pipelines, and the two pipeline lines
  // take the place of the core count. With those counts at zero as well, neither kind of line is
  // drawn, which the second half checks.
  s[0].unifiedShaderCores = 0;
  s[0].vertexPipelines = 6;
  s[0].pixelPipelines = 16;
  std::vector<std::string> lines = textLines(layoutReport(input(s, true)));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- Vertex pipelines: 6"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- Pixel pipelines: 16"), lines.end());
  s[0].vertexPipelines = 0;
  s[0].pixelPipelines = 0;
  lines = textLines(layoutReport(input(s, true)));
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("pipelines"), std::string::npos) << l;
    EXPECT_EQ(l.find("GPU cores"), std::string::npos) << l;
  }
}

TEST(ReportLayout, OneAtiGpuSimplifiedShowsTheMaximumState) {
  Slots s(1);
  fillAti(s[0]);
  const std::vector<DrawOp> ops = layoutReport(input(s, false));
  // An ATI GPU shows its maximum state under a heading of its own instead of the current one. The
  // three usage lines are missing too, although an NVIDIA GPU prints them even at 0.0%.
  const std::vector<std::string> expected = {
      "Elapsed time: 01:02:03",
      "  GPU 1 - Radeon HD 6870",
      "- GPU temp.: 60.0\xB0" "C (min:50.0\xB0" "C - max:70.0\xB0" "C)",
      "- Max performance state (ATI):",
      "---- GPU: 900.0MHz",
      "---- Mem: 1050.0MHz",
      "---- VDDC: 1.175V",
      "- Fan speed: 20.0%",
  };
  EXPECT_EQ(textLines(ops), expected);
  const std::vector<DrawOp> t = texts(ops);
  EXPECT_EQ(t[3].colour, kColourNormal);
  EXPECT_EQ(t[4].colour, kColourHot);
  EXPECT_EQ(t[6].colour, kColourHot);
  EXPECT_EQ(t[7].colour, kColourNormal);
}

TEST(ReportLayout, OneAtiGpuDetailedNumbersStatesFromZeroWithoutShaderClock) {
  Slots s(1);
  fillAti(s[0]);
  s[0].perfStates[1].shaderMHz = 500.0f;  // never shown for ATI
  const std::vector<std::string> lines = textLines(layoutReport(input(s, true)));
  // Several fields keep their line when empty or zero, such as the bus ID, the driver version and
  // the memory size, whereas core count and TDP lose theirs at zero.
  const std::vector<std::string> expected = {
      "Elapsed time: 01:02:03",
      "  GPU 1 - Radeon HD 6870",
      "- GPU: Barts XT",
      "- Bus ID: 0",
      "- Device  ID: 1002-6738",
      "- Subvendor: Unknown  (1234-0000)",
      "- Driver version: ",
      "- OS: ",
      "-- Catalyst ver: 11.2",
      "-- Catalyst rel. ver.: 8.821",
      "-- Catalyst rel date: 2011-02-10",
      "- Bios version: ",
      "- Memory size: 0MB",
      "- GPU temp.: 60.0\xB0" "C (min:50.0\xB0" "C - max:70.0\xB0" "C)",
      "- Bus width: 0-bit",
      "- RAM location: ",
      "- RAM type: ",
      "- Performance states: 2",
      "  - Performance state 0",
      "    - GPU: 100.0MHz",
      "    - Mem: 300.0MHz",
      "    - VDDC: 0.950V",
      "  - Performance state 1",
      "    - GPU: 900.0MHz",
      "    - Mem: 1050.0MHz",
      "    - VDDC: 1.175V",
      "- Fan speed: 20.0%",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ReportLayout, TwoGpusDetailedSitSideBySide) {
  Slots s(2);
  fillNvidia(s[0]);
  fillAti(s[1]);
  const std::vector<DrawOp> t = texts(layoutReport(input(s, true)));
  const DrawOp* first = findText(t, "  GPU 1 - GeForce 9800 GT");
  const DrawOp* second = findText(t, "  GPU 2 - Radeon HD 6870");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->x, 10);
  // The second column starts one column width to the right, 10 + 350, and both headers share one
  // height because the detailed view does not stack GPUs.
  EXPECT_EQ(second->x, 360);
  EXPECT_EQ(second->y, first->y);
  EXPECT_EQ(findText(t, "- GPU: Barts XT")->x, 360);
  EXPECT_EQ(findText(t, "- GPU: Barts XT")->y, 70);
}

TEST(ReportLayout, TwoGpusSimplifiedStackWithA25PixelGap) {
  Slots s(2);
  fillNvidia(s[0]);
  fillAti(s[1]);
  const std::vector<DrawOp> t = texts(layoutReport(input(s, false)));
  const DrawOp* lastOfFirst = findText(t, "- GPU memory controller usage: 0.0%");
  const DrawOp* second = findText(t, "  GPU 2 - Radeon HD 6870");
  ASSERT_TRUE(lastOfFirst && second);
  // The first block ends one line below its last line; the next starts 25 lower.
  EXPECT_EQ(second->y, lastOfFirst->y + 15 + 25);
  EXPECT_EQ(second->x, 10);
}

TEST(ReportLayout, MemoryUsageLineMovesTheGpusDown) {
  Slots s(2);
  fillNvidia(s[0]);
  fillNvidia(s[1]);
  // Set on the first slot alone: the line speaks of the main 3D adapter and appears once above the
  // GPUs, at 5 + 15 = 20. It pushes the simplified header from 30 to 45; the detailed header lies
  // at 45 either way.
  s[0].usedVideoMemoryMB = 200;
  for (bool detailed : {false, true}) {
    const std::vector<DrawOp> t = texts(layoutReport(input(s, detailed)));
    const DrawOp* mem = findText(t, "Main 3D adapter - Memory usage: 200MB");
    ASSERT_NE(mem, nullptr);
    EXPECT_EQ(mem->x, 10);
    EXPECT_EQ(mem->y, 20);
    EXPECT_EQ(mem->colour, kColourNormal);
    EXPECT_EQ(findText(t, "  GPU 1 - GeForce 9800 GT")->y, 45);
  }
}

TEST(ReportLayout, ScrollOffsetMovesEverything) {
  Slots s(1);
  fillNvidia(s[0]);
  ReportInput in = input(s, true);
  const std::vector<DrawOp> before = layoutReport(in);
  in.scrollOffset = -48;  // three lines of 16 pixels down
  const std::vector<DrawOp> after = layoutReport(in);
  // Scrolling drops nothing: a line that has moved above the client, such as the elapsed time at 5
  // - 48 = -43, stays in the list. That keeps the two layouts comparable by index.
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].x, before[i].x);
    EXPECT_EQ(after[i].y, before[i].y - 48);
    if (before[i].kind == DrawOp::kFillRect) {
      EXPECT_EQ(after[i].bottom, before[i].bottom - 48);
    }
  }
}

TEST(ReportLayout, OnlyGpusWithASlotAreDrawnWhenTheCountChanges) {
  Slots s(1);
  fillNvidia(s[0]);
  ReportInput in = input(s, true);
  // Drawing is bounded by slotCount as well as gpuCount; going by the count of 3 would read past
  // the single slot that was allocated.
  in.gpuCount = 3;  // the library now counts more GPUs than the thread has slots for
  const std::vector<std::string> lines = textLines(layoutReport(in));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  GPU 1 - GeForce 9800 GT"), lines.end());
  for (const std::string& l : lines) EXPECT_EQ(l.find("  GPU 2"), std::string::npos);
}

TEST(ReportLayout, AStateCountWithoutItsArrayDrawsNoStates) {
  Slots s(1);
  fillNvidia(s[0]);
  // The pointer is cleared straight after the delete, so that neither the layout nor the
  // destructor of s meets a dangling one.
  delete[] s[0].perfStates;
  s[0].perfStates = nullptr;
  const std::vector<std::string> lines = textLines(layoutReport(input(s, true)));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- Performance states: 2"), lines.end());
  // The search text has two leading spaces and ends in a space after "state", so it matches the
  // entries of the list but not the line "- Performance states: 2", which remains.
  for (const std::string& l : lines) EXPECT_EQ(l.find("  - Performance state "), std::string::npos);
}

TEST(ReportLayout, AllZeroSlotDrawsHeaderAndEmptyFanLineOnly) {
  // The slot stays as allocated. With a zero vendor ID it gets neither the NVIDIA usage lines nor
  // a performance state, and its empty name leaves the header ending in "- ".
  Slots s(1);
  const std::vector<DrawOp> ops = layoutReport(input(s, false));
  const std::vector<std::string> expected = {"Elapsed time: 01:02:03", "  GPU 1 - "};
  EXPECT_EQ(textLines(ops), expected);
}

TEST(BoardMakerTable, NamesKnownMakersAndUnknownOthers) {
  const struct {
    std::uint32_t id;
    const char* name;
  } cases[] = {{0x1462, "MSI"},    {0x1234, "Unknown"}, {0x10DE, "NVIDIA"}, {0x1002, "AMD/ATI"},
               {0x3842, "EVGA"},   {0x8086, "Intel"},   {0x5333, "S3 Graphics"},
               {0x105B, "Foxconn"}, {0x107D, "Leadtek"}, {0x19DA, "Zotac"},  {0x1043, "ASUS"},
               {0x1458, "Gigabyte"}, {0x1569, "Palit"}, {0, "Unknown"}, {0xFFFFFFFF, "Unknown"}};
  // Compares the characters, since EXPECT_EQ on two const char* would compare addresses. Zero and
  // the highest ID must give "Unknown" too, so the caller can print the result without a null
  // check.
  for (const auto& c : cases) EXPECT_STREQ(boardMakerName(c.id), c.name) << std::hex << c.id;
}

}  // namespace

// One NVIDIA and one ATI GPU with the long driver and OS texts that used to
// run into the next column.
static void fillLongTexts(Slots& s) {
  fillNvidia(s[0]);
  // The second slot exists just when two were asked for. The loop below then overwrites the OS and
  // driver texts of both vendors alike.
  if (s.count > 1) fillAti(s[1]);
  for (std::uint32_t i = 0; i < s.count; ++i) {
    Karvexnm::copyTruncated(s[i].operatingSystem, "Windows 7 64-bit build 7601 [Service Pack 1]");
    Karvexnm::copyTruncated(s[i].driverVersion,
                            "Forceware 260.99 (8.17.12.6099, 2010-10-29) from the long branch");
  }
}

TEST(ReportLayout, ScaledLayoutIsTheUnscaledOneMultiplied) {
  for (const std::uint32_t gpus : {1u, 2u}) {
    for (const bool detailed : {false, true}) {
      Slots s(gpus);
      fillLongTexts(s);
      s[0].usedVideoMemoryMB = 300;
      ReportInput in = input(s, detailed);
      in.scrollOffset = -48;
      // Taken before the loop changes in.scale, so it holds the layout at the default scale that
      // the scaled ones are measured against.
      const std::vector<DrawOp> base = layoutReport(in);
      for (const double scale : {1.5, 2.0}) {
        in.scale = scale;
        const std::vector<DrawOp> scaled = layoutReport(in);
        ASSERT_EQ(scaled.size(), base.size()) << gpus << " " << detailed << " " << scale;
        const auto px = [scale](std::int32_t v) {
          return static_cast<std::int32_t>(std::lround(v * scale));
        };
        for (std::size_t i = 0; i < base.size(); ++i) {
          const DrawOp& b = base[i];
          const DrawOp& o = scaled[i];
          SCOPED_TRACE(b.text + " at scale " + std::to_string(scale));
          EXPECT_EQ(o.kind, b.kind);
          EXPECT_EQ(o.text, b.text);
          EXPECT_EQ(o.colour, b.colour);
          // The scroll offset is in pixels already: it is not scaled again.
          EXPECT_EQ(o.x, px(b.x));
          // Takes the scroll out, scales, and puts it back. For the detailed header b.y is 45 - 48
          // = -3: (-3 + 48) x 1.5 = 67.5 rounds to 68, and 68 - 48 = 20. Scaling the -3 directly
          // would give -5.
          EXPECT_EQ(o.y, px(b.y + 48) - 48);
          EXPECT_EQ(o.right, px(b.right));
          EXPECT_EQ(o.bottom, px(b.bottom + 48) - 48);
        }
      }
    }
  }
}

TEST(ReportLayout, TwoGpusDetailedAtOneAndAHalfStartTheSecondColumnAt540) {
  Slots s(2);
  fillLongTexts(s);
  ReportInput in = input(s, true);
  in.scale = 1.5;
  const std::vector<DrawOp> t = texts(layoutReport(in));
  const DrawOp* second = findText(t, "  GPU 2 - Radeon HD 6870");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->x, 540);  // 360 x 1.5
  EXPECT_EQ(second->y, 68);   // 45 x 1.5, rounded
  const DrawOp* first = findText(t, "  GPU 1 - GeForce 9800 GT");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->y, second->y);
  // Line steps of 22.5 pixels are rounded from the top, not summed.
  const DrawOp* chip = findText(t, "- GPU: G92");
  const DrawOp* bus = findText(t, "- Bus ID: 1");
  ASSERT_NE(chip, nullptr);
  ASSERT_NE(bus, nullptr);
  // The steps alternate between 23 and 22 pixels: this line is at 105, the next at 128 and the one
  // after at (45 + 55) x 1.5 = 150. Adding up a rounded 23 would drift further with every line.
  EXPECT_EQ(chip->y, 105);  // (45 + 25) x 1.5
  EXPECT_EQ(bus->y, 128);   // (45 + 40) x 1.5 = 127.5
}

// Every text is drawn in a box that ends before the next column starts (and
// the header on its bar); the painter cuts what does not fit with "...".
TEST(ReportLayout, NoTextBoxReachesPastItsColumn) {
  for (const std::uint32_t gpus : {1u, 2u}) {
    for (const bool detailed : {false, true}) {
      for (const double scale : {1.0, 1.5, 2.0}) {
        Slots s(gpus);
        fillLongTexts(s);
        ReportInput in = input(s, detailed);
        in.scale = scale;
        const std::vector<DrawOp> ops = layoutReport(in);
        const auto px = [scale](std::int32_t v) {
          return static_cast<std::int32_t>(std::lround(v * scale));
        };
        std::size_t seen = 0;
        for (const DrawOp& op : ops) {
          if (op.kind != DrawOp::kText) continue;
          SCOPED_TRACE(op.text + " at scale " + std::to_string(scale));
          // Column c spans from 10 + 350c; its texts end 10 before 10 + 350(c + 1).
          const std::int32_t column = detailed ? (op.x - px(10)) / px(kColumnWidth) : 0;
          // The column is worked back from x by whole-number division: at 1.5 the second column
          // gives (540 - 15) / 525 = 1. In the simplified view the GPUs are stacked, so column 0
          // holds them all.
          ASSERT_GE(column, 0);
          ASSERT_LT(column, static_cast<std::int32_t>(gpus));
          const std::int32_t columnLeft = px(10 + kColumnWidth * column);
          const std::int32_t nextColumnLeft = px(10 + kColumnWidth * (column + 1));
          EXPECT_GE(op.x, columnLeft);
          EXPECT_GT(op.right, op.x);
          EXPECT_LE(op.right, nextColumnLeft - px(kColumnGap));
          EXPECT_GT(op.bottom, op.y);
          // Two leading spaces directly before "GPU" mark a header; clock lines have a dash in
          // between. A header ends with its bar, 300 wide, and not with the column.
          if (op.text.rfind("  GPU ", 0) == 0) {
            EXPECT_EQ(op.right, px(10 + kColumnWidth * column + 300));  // the bar's right edge
          }
          ++seen;
        }
        // Guards against a pass with nothing checked, as the loop skips everything but texts. The
        // shortest case here, one GPU in the simplified view, has 12.
        EXPECT_GT(seen, 10u);
        // The long texts are there in full: the painter, not the layout, cuts them.
        const DrawOp* os = findText(ops, "- OS: Windows 7 64-bit build 7601 [Service Pack 1]");
        if (detailed) {
          EXPECT_NE(os, nullptr);
        } else {
          EXPECT_EQ(os, nullptr);
        }
      }
    }
  }
}

namespace {

// A stand-in for the font: 8 pixels per character.
std::int32_t eightPerChar(const std::string& t) { return static_cast<std::int32_t>(t.size()) * 8; }

// The box of the line that starts with prefix.
const DrawOp* lineStarting(const std::vector<DrawOp>& ops, const std::string& prefix) {
  // Searching backwards from position 0 can match at the very start only, so this is a prefix
  // test. As with findText, the first match wins, null means none, and the pointer lives no longer
  // than ops.
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::kText && op.text.rfind(prefix, 0) == 0) return &op;
  }
  return nullptr;
}

// With the window's client width known, a line may use the width that is
// free: the whole client width in the simplified view and in the fallback
// block, and in the detailed view the last column reaches the client edge
// while the others still end before the next column.
TEST(ReportLayout, LinesUseTheFreeClientWidth) {
  for (const double scale : {1.0, 1.5}) {
    const auto px = [scale](std::int32_t v) {
      return static_cast<std::int32_t>(std::lround(v * scale));
    };
    SCOPED_TRACE(scale);
    {
      Slots s(2);
      fillNvidia(s[0]);
      fillAti(s[1]);
      ReportInput in = input(s, false);
      in.scale = scale;
      // The client width is in real pixels and is not multiplied by the scale, so the boxes end at
      // 900 at both scales.
      in.clientWidth = 900;
      const std::vector<DrawOp> ops = layoutReport(in);
      // The prefix includes the value because both GPUs have such a line: 55.0 is the NVIDIA one,
      // and the fan line at 20.0% below is the ATI one.
      const DrawOp* temp = lineStarting(ops, "- GPU temp.: 55.0");
      ASSERT_NE(temp, nullptr);
      EXPECT_EQ(temp->right, 900);
      const DrawOp* fan = lineStarting(ops, "- Fan speed: 20.0%");
      ASSERT_NE(fan, nullptr);
      EXPECT_EQ(fan->right, 900);
      // The header stays on its bar.
      EXPECT_EQ(findText(ops, "  GPU 1 - GeForce 9800 GT")->right, px(310));
    }
    {
      Slots s(2);
      fillNvidia(s[0]);
      fillAti(s[1]);
      ReportInput in = input(s, true);
      in.scale = scale;
      in.clientWidth = px(1270);
      const std::vector<DrawOp> ops = layoutReport(in);
      const DrawOp* first = lineStarting(ops, "- OS: Windows 7");
      const DrawOp* second = lineStarting(ops, "- GPU: Barts XT");
      ASSERT_TRUE(first && second);
      // The first column still ends at 360 - 10 = 350, while the last one runs to the client edge
      // itself with no gap kept.
      EXPECT_EQ(first->right, px(350));
      EXPECT_EQ(second->right, px(1270));
    }
    {
      AdapterFallbackFacts f;
      f.dataLoaded = true;
      f.glVersion = "4.5 (Compatibility Profile) Mesa 22.3.6";
      f.glRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
      ReportInput in;
      in.fallback = &f;
      in.scale = scale;
      in.clientWidth = 770;
      const std::vector<DrawOp> ops = layoutReport(in);
      const DrawOp* renderer = lineStarting(ops, "- OpenGL renderer:");
      ASSERT_NE(renderer, nullptr);
      EXPECT_EQ(renderer->right, 770);
      EXPECT_EQ(lineStarting(ops, "Elapsed time:")->right, 770);
    }
  }
}

// A client width narrower than the columns never moves a box left of its
// column's own end: the painter cuts at the client edge.
TEST(ReportLayout, NarrowClientWidthKeepsTheColumnBoxes) {
  Slots s(1);
  fillNvidia(s[0]);
  ReportInput in = input(s, false);
  in.clientWidth = 200;
  const std::vector<DrawOp> ops = layoutReport(in);
  const DrawOp* temp = lineStarting(ops, "- GPU temp.:");
  ASSERT_NE(temp, nullptr);
  // The column's own end, 10 + 350 - 10, and not the 200 of the client: the client width can widen
  // a box but does not narrow it.
  EXPECT_EQ(temp->right, 350);
}

// The width the report needs is that of its widest line in the window's
// font, headers counting up to their bars, plus the gap.
TEST(ReportLayout, ContentWidthIsTheWidestLineInTheFont) {
  Slots s(1);
  fillNvidia(s[0]);
  Karvexnm::copyTruncated(s[0].name, "A name much longer than the header bar could ever show");
  ReportInput in = input(s, false);
  in.clientWidth = kUnboundedClientWidth;
  const std::vector<DrawOp> ops = layoutReport(in);
  std::int32_t widest = 0;
  for (const DrawOp& op : ops) {
    // Headers are left out because they count no further than their bar's right edge, 310. The
    // temperature line goes beyond that with its 45 characters: 10 + 45 x 8 = 370.
    if (op.kind == DrawOp::kText && op.text.rfind("  GPU ", 0) != 0) {
      widest = std::max(widest, op.x + eightPerChar(op.text));
    }
  }
  const std::int32_t need = reportContentWidth(ops, eightPerChar);
  EXPECT_EQ(need, widest + kColumnGap);
  // The temperature line, the widest here, is then drawn in full.
  in.clientWidth = need;
  // Feeds the computed width back in: a client exactly that wide must give the widest line a box
  // it fits in, or the window would be sized too small for its own report.
  const std::vector<DrawOp> fitted = layoutReport(in);
  const DrawOp* temp = lineStarting(fitted, "- GPU temp.:");
  ASSERT_NE(temp, nullptr);
  EXPECT_GE(temp->right, temp->x + eightPerChar(temp->text));
  // Scaled: the gap is scaled too; a wider font needs more.
  const auto wide = [](const std::string& t) { return static_cast<std::int32_t>(t.size()) * 12; };
  // Uses the same unscaled operations, so the increase comes from the wider characters and the
  // scaled gap alone.
  EXPECT_GT(reportContentWidth(ops, wide, 1.5), need);
  EXPECT_EQ(reportContentWidth(std::vector<DrawOp>(), eightPerChar), 0);
}

// The height the report needs: every line of the detailed view (the longest
// report) is above it, the last one with a line step and the gap below; two
// GPUs side by side need no more than the taller one, two stacked need both.
TEST(ReportLayout, ContentHeightReachesBelowTheLowestLine) {
  Slots s(2);
  fillNvidia(s[0]);
  fillNvidia(s[1]);
  for (const bool detailed : {false, true}) {
    ReportInput in = input(s, detailed);
    in.clientWidth = kUnboundedClientWidth;
    const std::vector<DrawOp> ops = layoutReport(in);
    // The maximum is searched for because the last operation need not be the lowest: side by side,
    // the second GPU may end higher than the first.
    std::int32_t lowestTop = 0;
    for (const DrawOp& op : ops) {
      if (op.kind == DrawOp::kText) lowestTop = std::max(lowestTop, op.y);
    }
    EXPECT_EQ(reportContentHeight(ops), lowestTop + kLineStep + kColumnGap) << detailed;
    // Scaled layouts need proportionally more.
    in.scale = 1.5;
    const std::int32_t scaled = reportContentHeight(layoutReport(in), 1.5);
    // The whole-number 3 / 2 cuts off a half and the layout rounds its positions, so two pixels of
    // slack are allowed.
    EXPECT_GE(scaled, (lowestTop + kLineStep + kColumnGap) * 3 / 2 - 2) << detailed;
  }
  // Stacked (simplified) GPUs need more height than one.
  Slots one(1);
  fillNvidia(one[0]);
  // Two stacked GPUs have their last line at 390, one has it at 190, and the same step and gap are
  // added to both.
  EXPECT_GT(reportContentHeight(layoutReport(input(s, false))),
            reportContentHeight(layoutReport(input(one, false))));
  EXPECT_EQ(reportContentHeight(std::vector<DrawOp>()), 0);
  // Only texts count: a bar alone needs nothing.
  EXPECT_EQ(reportContentHeight({DrawOp{DrawOp::kFillRect, 0, 0, 100, 900, 0, std::string()}}), 0);
}

TEST(ReportLayout, RaisedAlertDrawsOnlyThatGpusTemperatureLinesInRed) {
  Slots s(2);
  fillNvidia(s[0]);
  fillNvidia(s[1]);
  s[1].memoryTemp = 70.0f;
  // No temperature in this slot reaches 80; the highest is 70.0. The layout does not compare
  // anything itself: a threshold set in the slot is what marks the alert as raised and turns the
  // lines red.
  s[1].alertThresholdC = 80;
  const std::vector<DrawOp> t = texts(layoutReport(input(s, false)));
  std::vector<std::string> red, hotTemps;
  for (const DrawOp& op : t) {
    if (op.colour == kColourAlert) red.push_back(op.text);
    // Clocks are drawn in the hot colour too, so the text is checked as well to collect
    // temperature lines alone.
    if (op.colour == kColourHot && op.text.find(" temp.: ") != std::string::npos) {
      hotTemps.push_back(op.text);
    }
  }
  // GPU 2's two temperature lines are red, GPU 1's stay in the usual colour.
  ASSERT_EQ(red.size(), 2u);
  EXPECT_EQ(red[0].rfind("- GPU temp.: ", 0), 0u) << red[0];
  EXPECT_EQ(red[1].rfind("- Memory temp.: 70.0", 0), 0u) << red[1];
  ASSERT_FALSE(hotTemps.empty());
  EXPECT_EQ(hotTemps[0].rfind("- GPU temp.: ", 0), 0u);
}

TEST(ReportLayout, DetailedViewShowsThePerfLimitOnceKnown) {
  Slots s(1);
  fillNvidia(s[0]);
  // Captures s by reference and lays the report out again on each call, so changes made to the
  // slot between calls take effect.
  auto perfLimitLines = [&](bool detailed) {
    std::vector<std::string> out;
    for (const std::string& l : textLines(layoutReport(input(s, detailed)))) {
      if (l.rfind("- Perf. limit: ", 0) == 0) out.push_back(l);
    }
    return out;
  };
  // Not read yet: no line.
  EXPECT_TRUE(perfLimitLines(true).empty());
  // The flag is needed because zero reasons is a real reading, shown as "none", and could not be
  // told from a value that was never read.
  s[0].perfLimitKnown = 1;
  s[0].perfLimitReasons = 0;
  EXPECT_EQ(perfLimitLines(true), std::vector<std::string>{"- Perf. limit: none"});
  // Two bits, 0x01 for thermal and 0x02 for power, are listed in one line, joined by a comma.
  s[0].perfLimitReasons = 0x03;
  EXPECT_EQ(perfLimitLines(true), std::vector<std::string>{"- Perf. limit: thermal, power"});
  // The compact view keeps its lines.
  EXPECT_TRUE(perfLimitLines(false).empty());
}

}  // namespace
