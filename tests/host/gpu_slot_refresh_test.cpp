// The refresh thread's passes against a fake library: what lands in the slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gpu/report_layout.h"
#include "gpu/slot_refresh.h"
#include "karvex/gpu_record.h"

using namespace Brontide;

namespace {

// One reading of the four sensors, in the facade's order.
struct Temps {
  // The tests fill this by position, so a changed order would silently swap sensors. In the slots,
  // board becomes pcb and powerSupply becomes vrm.
  float gpu, board, memory, powerSupply;
};

// One fake GPU: static facts, a scripted temperature sequence and states.
struct FakeGpu {
  // The vendor steers the fake: 0x10DE gets a named current state, usage and video memory figures,
  // and other vendors get none of these. The subvendor 0x1462 is expected in the slot as the board
  // maker "MSI".
  std::uint32_t vendor = 0x10DE, device = 0x0641, subVendor = 0x1462, subDevice = 0x0001;
  std::string name = "GeForce 9800 GT";
  std::string codename = "G92";
  std::int32_t bus = 1;
  // Null and empty differ: an empty text lets the driver version fall back to other sources, a
  // null one leaves it empty.
  const char* driver = "Forceware 260.99";
  std::vector<Temps> temps;  // one per live pass; the last repeats
  // Samples carry a pointer into this vector, so it may change only between passes.
  std::vector<Karvexnm::PerfLevel> levels;
  bool everyReadFails = false;
  float fanPercent = 30.0f, fanRpm = 1500.0f;
  // The library's own current values, minima and maxima of the four sensors.
  Temps current{0, 0, 0, 0};
  // These start outside the range of the test readings, so the first one replaces both: with 48.0,
  // 48 < 1000 sets the minimum and 48 > -1000 the maximum.
  Temps minimum{1000, 1000, 1000, 1000};
  Temps maximum{-1000, -1000, -1000, -1000};
  // Position in temps. It moves only when there are temperatures to give, unlike samples, which
  // counts each successful sample.
  std::size_t reads = 0;
  std::size_t samples = 0;  // calls of sampleGpu, each one driver round of the library
};

// Answers from the FakeGpu entries in memory. Per-GPU reads that depend on an entry go through
// at(), so one flag makes them all fail at once, each with its own sign of failure: false, null, 0
// or -1.
class FakeSource final : public MonitorGpuSource {
 public:
  std::vector<FakeGpu> gpus;
  // Only kind 2 together with a non-empty catalyst text leads to the "Catalyst ..." fallback for
  // the driver version.
  std::int32_t mainVendorKind = 1;
  const char* catalyst = "";
  const char* adapterDriver = "8.17.12.5896 (2010-09-22)";

  // Null stands for a negative index, one past the end, or a GPU set to fail. The pointer goes
  // into the vector, so gpus must get its size before the passes run.
  FakeGpu* at(std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= gpus.size() || gpus[i].everyReadFails) {
      return nullptr;
    }
    return &gpus[i];
  }
  bool getGpuPciIds(std::int32_t i, std::uint32_t* v, std::uint32_t* d, std::uint32_t* sv,
                    std::uint32_t* sd) override {
    FakeGpu* g = at(i);
    // The outputs stay untouched on failure, so callers must go by the return value.
    if (!g) return false;
    *v = g->vendor;
    *d = g->device;
    *sv = g->subVendor;
    *sd = g->subDevice;
    return true;
  }
  // The pointer leads into the entry's own string and is good only until that string changes.
  const char* getGpuName(std::int32_t i) override { return at(i) ? at(i)->name.c_str() : nullptr; }
  const char* getGpuCodename(std::int32_t i) override {
    return at(i) ? at(i)->codename.c_str() : nullptr;
  }
  std::int32_t getGpuBusId(std::int32_t i) override { return at(i) ? at(i)->bus : -1; }
  const char* getGpuDriverVersion(std::int32_t i) override { return at(i) ? at(i)->driver : nullptr; }
  const char* getGpuBiosString(std::int32_t i) override { return at(i) ? "62.92" : nullptr; }
  // Answered for NVIDIA too, so an empty catalystVersion in an NVIDIA slot proves that the static
  // pass did not take it.
  const char* getGpuCatalystVersion(std::int32_t i) override { return at(i) ? "11.2" : nullptr; }
  const char* getGpuReleaseVersion(std::int32_t i) override { return at(i) ? "8.821" : nullptr; }
  const char* getGpuDriverDate(std::int32_t i) override { return at(i) ? "2011-02-10" : nullptr; }
  std::int32_t getGpuMemorySizeMB(std::int32_t i) override { return at(i) ? 512 : 0; }
  bool getGpuMemoryBus(std::int32_t i, std::int32_t* w, const char** l) override {
    if (!at(i)) return false;
    *w = 256;
    *l = "GPU dedicated";
    return true;
  }
  const char* getGpuMemoryType(std::int32_t i) override { return at(i) ? "GDDR3" : nullptr; }
  std::int32_t getGpuShaderCores(std::int32_t i) override { return at(i) ? 112 : 0; }
  std::int32_t getGpuVertexShaders(std::int32_t) override { return 0; }
  std::int32_t getGpuPixelShaders(std::int32_t) override { return 0; }
  std::int32_t getGpuTdpWatts(std::int32_t i) override { return at(i) ? 105 : 0; }
  std::int32_t getGpuTpcCount(std::int32_t i) override { return at(i) ? 7 : 0; }
  // Seven bits are set, in step with the TPC count of 7.
  std::uint32_t getGpuTpcMask(std::int32_t i) override { return at(i) ? 0x7F : 0; }
  std::int32_t getGpuSmCount(std::int32_t i) override { return at(i) ? 14 : 0; }
  std::int32_t getGpuSpCount(std::int32_t i) override { return at(i) ? 8 : 0; }
  // Gives the present size of levels. The static pass sizes the slot's states by it, so levels
  // added later find no room in the slot.
  std::uint32_t getGpuPerfLevelCount(std::int32_t i) override {
    return at(i) ? static_cast<std::uint32_t>(at(i)->levels.size()) : 0;
  }
  // As the library's sample: each current value is folded into the minima and
  // maxima; the NVIDIA driver names its current state, ATI/AMD's current
  // clocks are the highest of its states.
  bool sampleGpu(std::int32_t i, Karvexnm::GpuSample* out) override {
    FakeGpu* f = at(i);
    if (!f) return false;
    ++f->samples;
    // Filled locally and copied out at the end, so a failed sample leaves *out alone and a part
    // that was not read keeps its default flag.
    Karvexnm::GpuSample s;
    if (!f->temps.empty()) {
      // Holds at the last entry: with three readings, successive samples take entries 0, 1, 2, 2.
      const std::size_t k = f->reads < f->temps.size() ? f->reads : f->temps.size() - 1;
      ++f->reads;
      f->current = f->temps[k];
      s.temperaturesRead = true;
    }
    // Runs before the values are handed out, so a new extreme shows in the same sample. A reading
    // of 0 is folded in as well and pulls the minimum to 0; the slot side has to keep that out.
    fold(f->minimum, f->current, [](float x, float y) { return x < y; });
    fold(f->maximum, f->current, [](float x, float y) { return x > y; });
    put(f->current, &s.gpuTemp, &s.boardTemp, &s.memoryTemp, &s.powerSupplyTemp);
    put(f->minimum, &s.gpuTempMin, &s.boardTempMin, &s.memoryTempMin, &s.powerSupplyTempMin);
    put(f->maximum, &s.gpuTempMax, &s.boardTempMax, &s.memoryTempMax, &s.powerSupplyTempMax);
    s.perfLevelsRead = !f->levels.empty();
    // A pointer to the levels, not a copy, so the count below must come from the same moment.
    s.perfLevels = f->levels.data();
    s.perfLevelCount = static_cast<std::uint32_t>(f->levels.size());
    if (f->vendor == 0x10DE) {
      s.currentClocksRead = true;
      s.current.hasLevelId = true;
      // The state is named by its id and not by its place in levels.
      s.current.levelId = 3;
      s.current.gpuMHz = 575.0f;
      s.current.memoryMHz = 900.0f;
      s.current.shaderMHz = 1450.0f;
      s.current.volts = 1.05f;
    } else {
      // Each figure is the highest over all levels, so clocks and voltage may come from different
      // ones.
      s.currentClocksRead = Karvexnm::highestClocksOfLevels(s.perfLevels, s.perfLevelCount, s.current);
    }
    // These three go through the single readers below, so a sample and a separate read agree. For
    // a vendor other than NVIDIA the usage and video memory flags come out false.
    s.fanRead = readGpuFan(i, &s.fanPercent, &s.fanRpm);
    s.usageRead = readGpuUsage(i, &s.gpuUsagePercent, &s.memoryControllerUsagePercent);
    s.videoMemoryRead = readGpuVideoMemory(i, &s.dedicatedVideoMemoryKB, &s.availableVideoMemoryKB,
                                           &s.memoryUsagePercent);
    *out = s;
    return true;
  }
  bool readGpuFan(std::int32_t i, float* percent, float* rpm) override {
    FakeGpu* f = at(i);
    if (!f) return false;
    *percent = f->fanPercent;
    *rpm = f->fanRpm;
    return true;
  }
  bool readGpuUsage(std::int32_t i, float* g, float* mc) override {
    if (!at(i) || at(i)->vendor != 0x10DE) return false;
    *g = 42.0f;
    *mc = 7.0f;
    return true;
  }
  bool readGpuVideoMemory(std::int32_t i, std::uint32_t* d, std::uint32_t* a, float* u) override {
    if (!at(i) || at(i)->vendor != 0x10DE) return false;
    *d = 524288;
    *a = 400000;
    *u = 23.5f;
    return true;
  }
  std::int32_t getMainVendorKind() override { return mainVendorKind; }
  // All four targets are float pointers, so the compiler would not notice a swap: the order must
  // be GPU, board, memory, power supply, as in Temps.
  static void put(const Temps& t, float* g, float* b, float* m, float* p) {
    *g = t.gpu;
    *b = t.board;
    *m = t.memory;
    *p = t.powerSupply;
  }
  // Treats each sensor on its own, so the kept values can come from different passes. better(now,
  // kept) is "less" for minima and "greater" for maxima; an equal value changes nothing.
  template <typename Better>
  static void fold(Temps& kept, const Temps& now, Better better) {
    if (better(now.gpu, kept.gpu)) kept.gpu = now.gpu;
    if (better(now.board, kept.board)) kept.board = now.board;
    if (better(now.memory, kept.memory)) kept.memory = now.memory;
    if (better(now.powerSupply, kept.powerSupply)) kept.powerSupply = now.powerSupply;
  }
  const char* getCatalystVersion() override { return catalyst; }
  const char* getOsDescription() override { return "Windows 7 Ultimate 64-bit"; }
  const char* getDriverVersionString() override { return adapterDriver; }
};

// Allocates on construction and frees with the same count. The slots must outlive any ReportInput
// that points at them.
struct SlotArray {
  explicit SlotArray(std::uint32_t n) : count(n), slots(allocateSlotArray(n)) {}
  ~SlotArray() { freeSlotArray(slots, count); }
  std::uint32_t count;
  MonitorGpuSlot* slots;
};

TEST(SlotRefresh, StaticPassCopiesFactsAndAllocatesStates) {
  FakeSource src;
  src.gpus.resize(1);
  // Each level is id, GPU clock, memory clock, shader clock, voltage. The second has id 3 at index
  // 1, so mixing up id and index would show.
  src.gpus[0].levels = {{0, 600, 900, 1500, 1.1f}, {3, 300, 100, 0, 0}};
  SlotArray a(1);
  // Has to run before the live pass, since it allocates the states that the live pass fills.
  runStaticPass(src, a.slots, 1);
  // A reference into the array, so it shows the new values after the live pass further down.
  const MonitorGpuSlot& s = a.slots[0];
  EXPECT_EQ(s.vendorId, 0x10DEu);
  EXPECT_EQ(s.subVendorId, 0x1462u);
  EXPECT_STREQ(s.name, "GeForce 9800 GT");
  EXPECT_STREQ(s.chipName, "G92");
  EXPECT_STREQ(s.boardMaker, "MSI");
  EXPECT_STREQ(s.driverVersion, "Forceware 260.99");
  EXPECT_STREQ(s.operatingSystem, "Windows 7 Ultimate 64-bit");
  EXPECT_STREQ(s.catalystVersion, "") << "Catalyst texts are read for ATI only";
  EXPECT_STREQ(s.ramLocation, "GPU dedicated");
  EXPECT_EQ(s.unifiedShaderCores, 112u);
  EXPECT_EQ(s.tpcMask, 0x7F);
  EXPECT_EQ(s.tdpWatts, 105u);
  ASSERT_EQ(s.perfStateCount, 2u);
  // Stops the test before perfStates[1] would be read through a null pointer.
  ASSERT_NE(s.perfStates, nullptr);
  EXPECT_EQ(s.perfStates[1].gpuMHz, 0.0f) << "states get their values in the live pass";
  runLivePass(src, a.slots, 1);
  EXPECT_EQ(s.perfStates[1].levelId, 3u);
  EXPECT_EQ(s.perfStates[1].gpuMHz, 300.0f);
  // The id 3 from the sample, though the slot holds only two states.
  EXPECT_EQ(s.currentPerfState, 3);
  EXPECT_EQ(s.currentShaderMHz, 1450.0f);
  EXPECT_EQ(s.fanRpm, 1500.0f);
  EXPECT_EQ(s.gpuUsage, 42.0f);
  EXPECT_EQ(s.gpuMemoryControllerUsage, 7.0f);
  EXPECT_EQ(s.gpuMemoryUsage, 23.5f);
}

TEST(SlotRefresh, LongTextsAreCutAt127Characters) {
  FakeSource src;
  src.gpus.resize(1);
  // 300 characters is far past the limit; 127 remain, followed by the terminator.
  src.gpus[0].name = std::string(300, 'N');
  SlotArray a(1);
  runStaticPass(src, a.slots, 1);
  EXPECT_EQ(std::strlen(a.slots[0].name), 127u);
}

TEST(SlotRefresh, EachSensorLandsInItsOwnMembersWithItsMinimumAndMaximum) {
  FakeSource src;
  src.gpus.resize(1);
  // GPU, board (PCB), memory, power supply (VRM): every sensor its own values.
  src.gpus[0].temps = {{48.0f, 41.0f, 55.0f, 62.0f},
                       {47.5f, 43.0f, 54.0f, 61.5f},
                       {49.0f, 42.0f, 56.5f, 60.0f}};
  SlotArray a(1);
  runStaticPass(src, a.slots, 1);
  const MonitorGpuSlot& s = a.slots[0];
  struct Shown {
    float cur, min, max;
  };
  // For the GPU the readings 48.0, 47.5 and 49.0 give minima 48.0, 47.5, 47.5 and maxima 48.0,
  // 48.0, 49.0. The sensors move in different directions between passes, so a crossed member
  // cannot match by chance.
  struct Pass {
    Shown gpu, pcb, memory, vrm;
  } const after[] = {
      {{48.0f, 48.0f, 48.0f}, {41.0f, 41.0f, 41.0f}, {55.0f, 55.0f, 55.0f}, {62.0f, 62.0f, 62.0f}},
      {{47.5f, 47.5f, 48.0f}, {43.0f, 41.0f, 43.0f}, {54.0f, 54.0f, 55.0f}, {61.5f, 61.5f, 62.0f}},
      {{49.0f, 47.5f, 49.0f}, {42.0f, 41.0f, 43.0f}, {56.5f, 54.0f, 56.5f}, {60.0f, 60.0f, 62.0f}},
  };
  auto expectShown = [](float cur, float min, float max, Shown want, const char* sensor) {
    // Adds the sensor's name to a failure message, as the checks below are shared by all four.
    SCOPED_TRACE(sensor);
    EXPECT_EQ(cur, want.cur);
    EXPECT_EQ(min, want.min);
    EXPECT_EQ(max, want.max);
  };
  for (std::size_t pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    // Each live pass takes one sample and so moves on to the next entry in temps.
    runLivePass(src, a.slots, 1);
    const Pass& w = after[pass];
    expectShown(s.gpuTemp, s.gpuTempMin, s.gpuTempMax, w.gpu, "GPU");
    expectShown(s.pcbTemp, s.pcbTempMin, s.pcbTempMax, w.pcb, "PCB");
    expectShown(s.memoryTemp, s.memoryTempMin, s.memoryTempMax, w.memory, "memory");
    expectShown(s.vrmTemp, s.vrmTempMin, s.vrmTempMax, w.vrm, "VRM");
  }
}

TEST(SlotRefresh, ASensorThatReadsZeroStaysZeroAndIsNotDrawn) {
  FakeSource src;
  src.gpus.resize(1);
  src.gpus[0].temps = {{51.0f, 0.0f, 57.0f, 0.0f}};
  SlotArray a(1);
  runStaticPass(src, a.slots, 1);
  runLivePass(src, a.slots, 1);
  const MonitorGpuSlot& s = a.slots[0];
  EXPECT_EQ(s.memoryTemp, 57.0f);
  // The library folds the zeros into its minima: the slot takes a sensor's
  // three values only from a reading above 0, and keeps its zeros.
  EXPECT_EQ(s.pcbTemp, 0.0f);
  EXPECT_EQ(s.pcbTempMin, 0.0f);
  EXPECT_EQ(s.pcbTempMax, 0.0f);
  EXPECT_EQ(s.vrmTempMin, 0.0f);
  ReportInput in;
  in.gpuCount = 1;
  in.slots = a.slots;
  in.slotCount = 1;
  std::vector<std::string> temperatureLines;
  for (const DrawOp& op : layoutReport(in)) {
    // Collects by the common part of the line and not by sensor name, so a line drawn for a sensor
    // at zero would turn up as an extra entry.
    if (op.text.find(" temp.: ") != std::string::npos) temperatureLines.push_back(op.text);
  }
  // The literals are split after \xB0 because C is a hex digit too and would otherwise become part
  // of the escape.
  const std::vector<std::string> want = {
      "- GPU temp.: 51.0\xB0" "C (min:51.0\xB0" "C - max:51.0\xB0" "C)",
      "- Memory temp.: 57.0\xB0" "C (min:57.0\xB0" "C - max:57.0\xB0" "C)"};
  EXPECT_EQ(temperatureLines, want);
}

TEST(SlotRefresh, ASensorReadingZeroKeepsItsLastValues) {
  FakeSource src;
  src.gpus.resize(1);
  // The second pass reads zero everywhere and the fake's GPU minimum falls to 0, yet the slot must
  // keep 55.0 for value, minimum and maximum. Memory and power supply never read above zero.
  src.gpus[0].temps = {{55.0f, 44.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
  SlotArray a(1);
  runStaticPass(src, a.slots, 1);
  runLivePass(src, a.slots, 1);
  runLivePass(src, a.slots, 1);
  const MonitorGpuSlot& s = a.slots[0];
  EXPECT_EQ(s.gpuTemp, 55.0f);
  EXPECT_EQ(s.gpuTempMin, 55.0f);
  EXPECT_EQ(s.gpuTempMax, 55.0f);
  EXPECT_EQ(s.pcbTemp, 44.0f);
  EXPECT_EQ(s.pcbTempMin, 44.0f);
  EXPECT_EQ(s.pcbTempMax, 44.0f);
  ReportInput in;
  in.gpuCount = 1;
  in.slots = a.slots;
  in.slotCount = 1;
  bool found = false;
  for (const DrawOp& op : layoutReport(in)) {
    if (op.text == "- GPU temp.: 55.0\xB0" "C (min:55.0\xB0" "C - max:55.0\xB0" "C)") found = true;
  }
  EXPECT_TRUE(found);
}

TEST(SlotRefresh, DriverVersionFallsBackToCatalystThenToTheAdapter) {
  // The GPU's own text comes first. When it is empty, the Catalyst text is used only with kind 2
  // and a non-empty version; otherwise the adapter's text is.
  const struct {
    const char* gpuDriver;
    std::int32_t kind;
    const char* catalyst;
    const char* expected;
  } cases[] = {
      {"8.821.0.0", 2, "11.2", "8.821.0.0"},
      {"", 2, "11.2", "Catalyst 11.2"},
      {"", 2, "", "adapter text"},
      {"", 1, "11.2", "adapter text"},
  };
  for (const auto& c : cases) {
    char out[128];
    composeDriverVersion(out, sizeof out, c.gpuDriver, c.kind, c.catalyst, "adapter text");
    EXPECT_STREQ(out, c.expected);
  }
  FakeSource src;
  src.gpus.resize(1);
  src.gpus[0].vendor = 0x1002;
  src.gpus[0].driver = "";
  src.mainVendorKind = 2;
  src.catalyst = "10.12";
  SlotArray a(1);
  runStaticPass(src, a.slots, 1);
  EXPECT_STREQ(a.slots[0].driverVersion, "Catalyst 10.12");
  // This is the GPU's own Catalyst text, 11.2, while the driver version above was built from the
  // system-wide one, 10.12.
  EXPECT_STREQ(a.slots[0].catalystVersion, "11.2");
  EXPECT_STREQ(a.slots[0].catalystReleaseDate, "2011-02-10");
  // A GPU whose driver text is missing altogether gets no driver line text.
  src.gpus[0].driver = nullptr;
  // A new array, so the text from the first pass cannot be mistaken for a result. Kind 2 and the
  // version 10.12 are still set, which shows that a null driver text does not fall back.
  SlotArray b(1);
  runStaticPass(src, b.slots, 1);
  EXPECT_STREQ(b.slots[0].driverVersion, "");
}

TEST(SlotRefresh, AtiLivePassKeepsTheHighestClocksOverAllStates) {
  FakeSource src;
  src.gpus.resize(1);
  src.gpus[0].vendor = 0x1002;
  // The highest figures are spread out: 900 MHz and 1.175 V come from the second state, 1200 MHz
  // memory from the third. Picking one "best" state would fail.
  src.gpus[0].levels = {{0, 157, 300, 0, 0.9f}, {1, 900, 1050, 0, 1.175f}, {2, 600, 1200, 0, 1.0f}};
  SlotArray a(1);
  runStaticPass(src, a.slots, 1);
  runLivePass(src, a.slots, 1);
  const MonitorGpuSlot& s = a.slots[0];
  // The sample names no current state for this vendor, so the slot stays at 0.
  EXPECT_EQ(s.currentPerfState, 0);
  EXPECT_EQ(s.currentGpuMHz, 900.0f);
  EXPECT_EQ(s.currentMemoryMHz, 1200.0f);
  EXPECT_EQ(s.currentShaderMHz, 0.0f);
  EXPECT_EQ(s.currentVddc, 1.175f);
  EXPECT_EQ(s.gpuUsage, 0.0f) << "no usage reading for ATI";
  EXPECT_EQ(src.gpus[0].samples, 1u) << "one sample per GPU and live pass";
}

TEST(SlotRefresh, AtiCurrentClocksCountEveryStateOfTheSampleEvenBeyondTheSlots) {
  FakeSource src;
  src.gpus.resize(1);
  src.gpus[0].vendor = 0x1002;
  src.gpus[0].levels = {{0, 157, 300, 0, 0.9f}, {1, 600, 1000, 0, 1.0f}};
  SlotArray a(1);
  runStaticPass(src, a.slots, 1);
  ASSERT_EQ(a.slots[0].perfStateCount, 2u);
  // The library now reports a third, higher state than the slot has room for.
  src.gpus[0].levels.push_back({2, 900, 1200, 0, 1.175f});
  // Adding the level may have moved the vector, but the new sample fetches its pointer afresh. The
  // slot still has room for two states, while 900 comes from the third.
  runLivePass(src, a.slots, 1);
  const MonitorGpuSlot& s = a.slots[0];
  EXPECT_EQ(s.currentGpuMHz, 900.0f);
  EXPECT_EQ(s.currentMemoryMHz, 1200.0f);
  EXPECT_EQ(s.currentVddc, 1.175f);
  EXPECT_EQ(s.perfStates[1].gpuMHz, 600.0f);
  EXPECT_EQ(src.gpus[0].samples, 1u);
  // Fewer states than the slot holds: only the library's states count, and
  // the slot's extra state keeps its last values.
  src.gpus[0].levels = {{0, 157, 300, 0, 0.9f}};
  runLivePass(src, a.slots, 1);
  // The maximum over the slot's states would be 600, left over from the pass before; 157 shows
  // that only the sample's levels count.
  EXPECT_EQ(s.currentGpuMHz, 157.0f);
  EXPECT_EQ(s.currentMemoryMHz, 300.0f);
  EXPECT_EQ(s.currentVddc, 0.9f);
  EXPECT_EQ(s.perfStates[1].gpuMHz, 600.0f);
  EXPECT_EQ(src.gpus[0].samples, 2u);
}

TEST(SlotRefresh, AGpuWhoseEveryReadFailsStaysEmptyAndDrawsSafely) {
  FakeSource src;
  src.gpus.resize(2);
  src.gpus[0].everyReadFails = true;
  src.gpus[1].temps = {{51.0f, 40.0f, 46.0f, 58.0f}};
  SlotArray a(2);
  runStaticPass(src, a.slots, 2);
  // Repeated passes must not slowly fill the failed slot, nor stop the GPU after it from being
  // read.
  for (int pass = 0; pass < 3; ++pass) runLivePass(src, a.slots, 2);
  const MonitorGpuSlot& dead = a.slots[0];
  EXPECT_EQ(dead.vendorId, 0u);
  EXPECT_STREQ(dead.name, "");
  // With no level count to go by, the static pass allocates no states, and the layout below has to
  // cope with the null pointer.
  EXPECT_EQ(dead.perfStates, nullptr);
  EXPECT_EQ(dead.gpuTemp, 0.0f);
  EXPECT_EQ(a.slots[1].gpuTemp, 51.0f);
  // The detailed view draws from the same slots, so both views must cope with the empty one.
  for (bool detailed : {false, true}) {
    ReportInput in;
    in.gpuCount = 2;
    in.slots = a.slots;
    in.slotCount = 2;
    in.detailed = detailed;
    const std::vector<DrawOp> ops = layoutReport(in);
    ASSERT_FALSE(ops.empty());
    for (const DrawOp& op : ops) {
      for (char ch : op.text) {
        // Allows printable ASCII and the degree sign. Both sides are char, so \xB0 matches even
        // where char is signed and the value is negative; other bytes of that kind fail the range
        // check.
        EXPECT_TRUE(ch == '\xB0' || (ch >= ' ' && ch <= '~')) << "garbage in '" << op.text << "'";
      }
    }
  }
}

TEST(SlotRefresh, NullOrEmptyArraysAreIgnored) {
  FakeSource src;
  // The count of 3 is wrong for a null array on purpose: the pointer has to be checked before the
  // count is used.
  runStaticPass(src, nullptr, 3);
  runLivePass(src, nullptr, 3);
  // No slots means no array, and freeing null is allowed, so an empty SlotArray can be built and
  // destroyed.
  EXPECT_EQ(allocateSlotArray(0), nullptr);
  freeSlotArray(nullptr, 3);
}

}  // namespace
