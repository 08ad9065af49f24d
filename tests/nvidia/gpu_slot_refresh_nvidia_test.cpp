// The monitor's refresh passes through the real library and the NVIDIA
// doubles: one static pass, then live passes, as gpu.exe's refresh thread runs
// them, and what of the slots reaches the report.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gpu/karvex_gpu_source.h"
#include "gpu/report_layout.h"
#include "gpu/slot_refresh.h"
#include "karvex/Karvex.h"
#include "karvex/hardware_context.h"
#include "tests/support/scenario_fixture.h"

using namespace Brontide;
using Karvexnm::Karvex;

namespace {

// Follows two GPUs from a scripted scenario through the slots to the report's text lines.
// KarvexGpuSource stands between the library and the passes, which write into the array that Slots
// owns; layoutReport then reads that same array. The order is fixed: the GPUs are sorted first,
// the static pass fills what does not change, and each live pass builds on the minimum and maximum
// left by the one before. The report check comes last, so its expected lines hold the second
// pass's temperatures.
std::string scenarioPath(const char* name) {
  return std::string("Z:") + NVIDIA_SCENARIO_DIR + "/" + name;
}

// Owns the slot array for one test. The destructor frees it with the count it was allocated with,
// also when a failed assertion returns early. Pass on the pointer and count, not a copy of this
// object, since each copy would free the array again.
struct Slots {
  explicit Slots(std::uint32_t n) : count(n), slots(allocateSlotArray(n)) {}
  ~Slots() { freeSlotArray(slots, count); }
  std::uint32_t count;
  MonitorGpuSlot* slots;
};

// Expected readings in the order current, minimum, maximum: {58, 56, 58} is a sensor that rose
// from 56.
struct Sensor {
  float current, minimum, maximum;
};

void expectSensor(float cur, float min, float max, Sensor want, const char* name) {
  // A failure inside this helper reports the same line for any sensor; the trace adds which one it
  // was.
  SCOPED_TRACE(name);
  EXPECT_EQ(cur, want.current);
  EXPECT_EQ(min, want.minimum);
  EXPECT_EQ(max, want.maximum);
}

// The report's texts of one column of the detailed layout (column 0 or 1).
std::vector<std::string> columnTexts(const std::vector<DrawOp>& ops, int column) {
  std::vector<std::string> out;
  for (const DrawOp& op : ops) {
    // Drops drawing operations that are not text, and the elapsed time line, so that only the GPU
    // lines are compared.
    if (op.kind != DrawOp::kText || op.text.rfind("Elapsed time", 0) == 0) continue;
    // The left margin is 10, so x at or beyond 10 + kColumnWidth belongs to the second GPU's
    // column.
    if ((op.x >= 10 + kColumnWidth ? 1 : 0) == column) out.push_back(op.text);
  }
  return out;
}

bool has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Used to prove a line absent. Searching for a full text would also succeed when the line was
// there with other numbers.
bool hasPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
  for (const std::string& t : texts) {
    if (t.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

std::string temperatureLine(const char* label, float cur, float min, float max) {
  char buf[128];
  // The literal is split after \xB0 because C is a hex digit and would otherwise be read as part
  // of the escape. The byte is the degree sign in the single-byte Windows code page.
  std::snprintf(buf, sizeof buf, "- %s: %.1f\xB0" "C (min:%.1f\xB0" "C - max:%.1f\xB0" "C)", label,
                cur, min, max);
  return buf;
}

class MonitorSlotRefresh : public testsupport::KarvexScenarioTest {};

TEST_F(MonitorSlotRefresh, StaticAndLivePassesFillEveryShownFieldFromTheLibrary) {
  Karvex* k = startWithScenarioFile(scenarioPath("nvidia-monitor.ini"));
  ASSERT_TRUE(k->isInitialized());
  // As gpu.exe starts: memory type 8 unnamed, GPUs in bus order.
  k->hardware()->nvapi.gddr5Named = false;
  // Sorting comes before the passes because slots are filled by GPU index: bus 2 must be slot 0
  // and bus 4 slot 1.
  ASSERT_TRUE(k->sortGpusByBusId());
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  Slots a(2);
  ASSERT_NE(a.slots, nullptr);
  KarvexGpuSource source(k);

  runStaticPass(source, a.slots, a.count);
  // References and not copies, so the same two names show the new values after each later pass.
  const MonitorGpuSlot& s0 = a.slots[0];  // bus 2: GeForce GTX 280, drives the display
  const MonitorGpuSlot& s1 = a.slots[1];  // bus 4: GeForce 8800 GTX, no display

  EXPECT_EQ(s0.vendorId, 0x10DEu);
  EXPECT_EQ(s0.deviceId, 0x05E1u);
  EXPECT_EQ(s0.subVendorId, 0x3842u);
  EXPECT_EQ(s0.subDeviceId, 0x0585u);
  EXPECT_STREQ(s0.name, "NVIDIA GeForce GTX 280");
  EXPECT_STREQ(s0.chipName, "GT200");
  EXPECT_EQ(s0.busNumber, 2);
  EXPECT_STREQ(s0.boardMaker, "EVGA");
  EXPECT_STREQ(s0.biosVersion, "62.00.0E.00.07");
  EXPECT_EQ(s0.memorySizeMB, 1024);
  EXPECT_EQ(s0.busWidth, 512);
  EXPECT_STREQ(s0.ramLocation, "GPU dedicated");
  EXPECT_STREQ(s0.ramType, "GDDR3");
  EXPECT_EQ(s0.unifiedShaderCores, 240u);
  EXPECT_EQ(s0.tpcCount, 10);
  // Ten bits are set, one for each of the 10 TPCs. The counts agree with each other: 3 SMs per TPC
  // make 30, and 8 cores per SM make 240.
  EXPECT_EQ(s0.tpcMask, 0x3FF);
  EXPECT_EQ(s0.smCount, 30);
  EXPECT_EQ(s0.spCount, 240);
  EXPECT_EQ(s0.tdpWatts, 236u);  // from the database row
  EXPECT_EQ(s0.perfStateCount, 2u);
  // The GPU's own driver text is empty here: the adapter's composed one.
  EXPECT_STREQ(s0.driverVersion, k->getDriverVersionString());
  EXPECT_STREQ(s0.operatingSystem, k->getOsDescription());
  // Guards the line above, which would also hold if both texts were empty.
  EXPECT_GT(std::strlen(s0.operatingSystem), 0u);
  EXPECT_STREQ(s0.catalystVersion, "");  // ATI only

  EXPECT_EQ(s1.deviceId, 0x0191u);
  EXPECT_STREQ(s1.name, "NVIDIA GeForce 8800 GTX");
  EXPECT_STREQ(s1.chipName, "G80");
  EXPECT_EQ(s1.busNumber, 4);
  EXPECT_STREQ(s1.boardMaker, "MSI");
  EXPECT_EQ(s1.memorySizeMB, 768);
  EXPECT_EQ(s1.busWidth, 384);
  EXPECT_EQ(s1.unifiedShaderCores, 128u);
  EXPECT_EQ(s1.tpcMask, 0xFF);
  EXPECT_EQ(s1.tdpWatts, 145u);
  EXPECT_EQ(s1.perfStateCount, 3u);
  // Nothing live before the first live pass.
  EXPECT_EQ(s0.gpuTemp, 0.0f);
  EXPECT_EQ(s1.currentGpuMHz, 0.0f);

  // ---- First live pass ----
  runLivePass(source, a.slots, a.count);
  // The first reading sets all three values. Had the minimum kept the slot's initial 0, it could
  // never rise to 56.
  expectSensor(s0.gpuTemp, s0.gpuTempMin, s0.gpuTempMax, {56, 56, 56}, "GPU 1, GPU");
  expectSensor(s0.pcbTemp, s0.pcbTempMin, s0.pcbTempMax, {45, 45, 45}, "GPU 1, board");
  expectSensor(s0.memoryTemp, s0.memoryTempMin, s0.memoryTempMax, {50, 50, 50}, "GPU 1, memory");
  // A sensor the GPU does not have leaves all three values at 0, which the report later takes as
  // nothing to draw.
  expectSensor(s0.vrmTemp, s0.vrmTempMin, s0.vrmTempMax, {0, 0, 0}, "GPU 1, no power supply");
  expectSensor(s1.gpuTemp, s1.gpuTempMin, s1.gpuTempMax, {73, 73, 73}, "GPU 2, GPU");
  expectSensor(s1.pcbTemp, s1.pcbTempMin, s1.pcbTempMax, {0, 0, 0}, "GPU 2, no board");
  expectSensor(s1.memoryTemp, s1.memoryTempMin, s1.memoryTempMax, {65, 65, 65}, "GPU 2, memory");
  expectSensor(s1.vrmTemp, s1.vrmTempMin, s1.vrmTempMax, {60, 60, 60}, "GPU 2, power supply");

  // Checked first because the next lines read through this pointer.
  ASSERT_NE(s0.perfStates, nullptr);
  EXPECT_EQ(s0.perfStates[1].levelId, 1u);
  EXPECT_EQ(s0.perfStates[1].gpuMHz, 602.0f);
  EXPECT_EQ(s0.perfStates[1].memoryMHz, 1107.0f);
  EXPECT_EQ(s0.perfStates[1].shaderMHz, 1296.0f);
  // 1.18 has no exact binary form, so volts are compared with a tolerance, while whole megahertz
  // can be compared exactly.
  EXPECT_FLOAT_EQ(s0.perfStates[1].volts, 1.18f);
  ASSERT_NE(s1.perfStates, nullptr);
  // The array index is not the level: entry 2 of this GPU carries level 3.
  EXPECT_EQ(s1.perfStates[2].levelId, 3u);
  EXPECT_EQ(s1.perfStates[2].gpuMHz, 576.0f);
  EXPECT_EQ(s1.perfStates[0].shaderMHz, 400.0f);

  EXPECT_EQ(s0.currentPerfState, 1);
  EXPECT_EQ(s0.currentGpuMHz, 602.0f);
  EXPECT_EQ(s0.currentMemoryMHz, 1107.0f);
  EXPECT_EQ(s0.currentShaderMHz, 1296.0f);
  EXPECT_FLOAT_EQ(s0.currentVddc, 1.18f);
  // Holds the level and not an array index; with three entries, index 3 would be out of range.
  EXPECT_EQ(s1.currentPerfState, 3);
  EXPECT_EQ(s1.currentGpuMHz, 576.0f);
  EXPECT_EQ(s1.currentMemoryMHz, 900.0f);
  EXPECT_FLOAT_EQ(s1.currentVddc, 1.2f);

  EXPECT_EQ(s0.fanPercent, 60.0f);
  EXPECT_EQ(s0.fanRpm, 2200.0f);
  EXPECT_EQ(s1.fanPercent, 38.0f);
  EXPECT_EQ(s1.fanRpm, 1650.0f);
  EXPECT_EQ(s0.gpuUsage, 12.0f);
  EXPECT_EQ(s0.gpuMemoryControllerUsage, 5.0f);
  EXPECT_EQ(s1.gpuUsage, 64.0f);
  EXPECT_EQ(s1.gpuMemoryControllerUsage, 29.0f);
  // The display's memory: 768 MB of 1024 available. The GPU without a
  // display reports none (not the default display's).
  EXPECT_EQ(s0.gpuMemoryUsage, 25.0f);
  EXPECT_EQ(s1.gpuMemoryUsage, 0.0f);

  // ---- Second live pass: every sensor moved ----
  runLivePass(source, a.slots, a.count);
  // GPU 1 warms from 56 to 58, so only its maximum moves.
  expectSensor(s0.gpuTemp, s0.gpuTempMin, s0.gpuTempMax, {58, 56, 58}, "GPU 1, GPU");
  expectSensor(s0.pcbTemp, s0.pcbTempMin, s0.pcbTempMax, {47, 45, 47}, "GPU 1, board");
  expectSensor(s0.memoryTemp, s0.memoryTempMin, s0.memoryTempMax, {52, 50, 52}, "GPU 1, memory");
  // GPU 2 cools from 73 to 68, so only its minimum moves and the earlier peak stays.
  expectSensor(s1.gpuTemp, s1.gpuTempMin, s1.gpuTempMax, {68, 68, 73}, "GPU 2, GPU");
  expectSensor(s1.memoryTemp, s1.memoryTempMin, s1.memoryTempMax, {60, 60, 65}, "GPU 2, memory");
  expectSensor(s1.vrmTemp, s1.vrmTempMin, s1.vrmTempMax, {55, 55, 60}, "GPU 2, power supply");

  // ---- What the detailed report draws from these slots ----
  ReportInput in;
  in.gpuCount = 2;
  // Only the pointer is handed over, so the slots must stay allocated until layoutReport returns.
  in.slots = a.slots;
  in.slotCount = a.count;
  in.detailed = true;
  const std::vector<DrawOp> ops = layoutReport(in);
  const std::vector<std::string> first = columnTexts(ops, 0);
  const std::vector<std::string> second = columnTexts(ops, 1);
  EXPECT_TRUE(has(first, "  GPU 1 - NVIDIA GeForce GTX 280"));
  EXPECT_TRUE(has(first, "- GPU: GT200"));
  EXPECT_TRUE(has(first, "- Bus ID: 2"));
  // The pair in brackets is the subvendor and subdevice number in hexadecimal, the 0x3842 and
  // 0x0585 checked above.
  EXPECT_TRUE(has(first, "- Subvendor: EVGA  (3842-0585)"));
  EXPECT_TRUE(has(first, "- Bios version: 62.00.0E.00.07"));
  EXPECT_TRUE(has(first, "- Memory size: 1024MB"));
  EXPECT_TRUE(has(first, temperatureLine("GPU temp.", 58, 56, 58)));
  EXPECT_TRUE(has(first, temperatureLine("PCB temp.", 47, 45, 47)));
  EXPECT_TRUE(has(first, temperatureLine("Memory temp.", 52, 50, 52)));
  // The slot holds 0 for this sensor, so the whole line is missing instead of showing 0.0.
  EXPECT_FALSE(hasPrefix(first, "- VRM temp."));
  EXPECT_TRUE(has(first, "- GPU cores: 240"));
  EXPECT_TRUE(has(first, "- TDP: 236 Watts"));
  EXPECT_TRUE(has(first, "- Performance states: 2"));
  EXPECT_TRUE(has(first, "- Current performance state: 1 (NV)"));
  EXPECT_TRUE(has(first, "  - GPU: 602.0MHz"));
  EXPECT_TRUE(has(first, "- Fan speed: 2200.0 RPM (60.0%)"));
  EXPECT_TRUE(has(first, "- GPU usage: 12.0%"));
  EXPECT_TRUE(has(first, "- GPU memory usage: 25.0%"));
  EXPECT_TRUE(has(first, "- GPU memory controller usage: 5.0%"));

  EXPECT_TRUE(has(second, "  GPU 2 - NVIDIA GeForce 8800 GTX"));
  EXPECT_TRUE(has(second, "- Subvendor: MSI  (1462-0100)"));
  EXPECT_TRUE(has(second, temperatureLine("GPU temp.", 68, 68, 73)));
  EXPECT_TRUE(has(second, temperatureLine("Memory temp.", 60, 60, 65)));
  EXPECT_TRUE(has(second, temperatureLine("VRM temp.", 55, 55, 60)));
  EXPECT_FALSE(hasPrefix(second, "- PCB temp."));
  EXPECT_TRUE(has(second, "- Current performance state: 3 (NV)"));
  // The slot checks above leave out this GPU's 1350 MHz shader clock, so this line covers it.
  EXPECT_TRUE(has(second, "    - Shader: 1350.0MHz"));
  EXPECT_TRUE(has(second, "- Fan speed: 1650.0 RPM (38.0%)"));
  EXPECT_TRUE(has(second, "- GPU usage: 64.0%"));
  // Unlike a temperature of 0, a memory usage of 0 is still drawn.
  EXPECT_TRUE(has(second, "- GPU memory usage: 0.0%"));
}

}  // namespace
