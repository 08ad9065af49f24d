// The NVIDIA back end through the facade, against the nvapi/nvcpl doubles
// serving the scenario files of tests/doubles/scenarios.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "karvex/Karvex.h"
#include "karvex/hardware_context.h"
#include "tests/support/scenario_fixture.h"
#include "tests/support/win_process.h"
#include "tools/karvexinfo/refresh_all.h"

using Karvexnm::GpuRecord;
using Karvexnm::HardwareContext;
using Karvexnm::Karvex;

namespace {

// Compares what the facade reports with scripted driver answers, from well-formed ones to cut,
// negative and refused ones. A test calls start() first, which initialises the library on a
// scenario file and keeps the facade in k_ and its HardwareContext in hw_; later checks read the
// facade's getters and set some of them against the raw nvapi tables behind hw_. The nvcpl data
// needs the extra step of readNvcplAsNvidiaMain(). Temperature answers can change from read to
// read, and sorting changes which GPU an index names, so the order of calls inside a test matters.
std::string scenarioPath(const char* name) {
  return std::string("Z:") + NVIDIA_SCENARIO_DIR + "/" + name;
}

class NvidiaScenario : public testsupport::KarvexScenarioTest {
 protected:
  // Initialises the library with the doubles serving the named scenario.
  Karvex* start(const char* scenario) {
    const std::string path = scenarioPath(scenario);
    // Reports a missing scenario file by its path, which could otherwise surface as puzzling value
    // mismatches later. EXPECT is needed because ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    k_ = startWithScenarioFile(path);
    hw_ = k_->hardware();
    return k_;
  }
  // Reads the nvcpl data as on a system whose primary adapter is NVIDIA (the
  // Wine display adapter is not).
  void readNvcplAsNvidiaMain() {
    // Has to be set before the read: with the vendor kind found by detection, the nvcpl getters
    // keep their defaults.
    hw_->mainVendorKind = Karvexnm::kVendorNvidia;
    // A failed ASSERT leaves this helper but not the calling test, whose later checks still run.
    ASSERT_TRUE(hw_->readNvcplData());
  }
  // Both pointers are null until start() has run and are replaced by each further start(), so a
  // record or handle table reached through an earlier hw_ must not be kept across it.
  Karvex* k_ = nullptr;
  HardwareContext* hw_ = nullptr;
};

TEST_F(NvidiaScenario, OneGpuRecordHoldsEveryDriverField) {
  Karvex* k = start("nvidia-one.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_TRUE(k->sortGpusByBusId());
  EXPECT_EQ(k->getGpuVendorKind(0), Karvexnm::kVendorNvidia);
  EXPECT_EQ(k->getGpuBusId(0), 1);
  std::uint32_t vendor = 0, device = 0, subVendor = 0, subDevice = 0;
  ASSERT_TRUE(k->getGpuPciIds(0, &vendor, &device, &subVendor, &subDevice));
  EXPECT_EQ(vendor, 0x10DEu);
  EXPECT_EQ(device, 0x0191u);
  EXPECT_EQ(subVendor, 0x1043u);
  EXPECT_EQ(subDevice, 0x8231u);
  // Named from the database, not by the driver ("GeForce 8800 GTX").
  EXPECT_STREQ(k->getGpuName(0), "NVIDIA GeForce 8800 GTX");
  EXPECT_STREQ(k->getGpuCodename(0), "G80");
  EXPECT_STREQ(k->getGpuMemoryType(0), "GDDR3");
  std::int32_t width = 0;
  const char* location = nullptr;
  ASSERT_TRUE(k->getGpuMemoryBus(0, &width, &location));
  // The shader figures below must agree with one another: mask 0xFF has eight bits set for 8 TPCs,
  // and 16 SMs of 8 processors make the 128 cores.
  EXPECT_EQ(width, 384);
  EXPECT_STREQ(location, "GPU dedicated");
  EXPECT_EQ(k->getGpuShaderCores(0), 128);
  EXPECT_EQ(k->getGpuTpcCount(0), 8);
  EXPECT_EQ(k->getGpuTpcMask(0), 0xFFu);
  EXPECT_EQ(k->getGpuSmCount(0), 16);
  EXPECT_EQ(k->getGpuSpCount(0), 128);
  EXPECT_STREQ(k->getGpuBiosString(0), "60.80.0D.00.13");
  // Frame buffer 786432 KB: the registry gives no size of its own (the tests
  // that seed Wine's adapter key hold the same resource lock as this one).
  const GpuRecord* r = hw_->gpus.at(0);
  // Guards the size check that follows: a fitting registry key could supply its own memory size.
  // Without one, 786432 KB / 1024 gives 768 MB.
  ASSERT_STREQ(r->driverVersion, "");
  EXPECT_EQ(k->getGpuMemorySizeMB(0), 768);
  // Handles keep all their bits.
  EXPECT_EQ(r->gpuHandle, hw_->nvapi.physicalGpus[0]);
  // In a 64-bit build the double's handle has bits above the lower 32, so a record field that is
  // too narrow would fail here. The cast keeps the shift by 32 defined in a 32-bit build too.
  if (sizeof(void*) == 8) {
    EXPECT_NE(static_cast<std::uint64_t>(r->gpuHandle) >> 32, 0u);
  }
  EXPECT_NE(r->displayHandle, 0u);
  EXPECT_EQ(r->displayHandle, hw_->nvapi.displays[0]);
  EXPECT_EQ(hw_->nvapi.physicalGpuCount, 1);
  EXPECT_EQ(hw_->nvapi.logicalGpuCount, 1);
  EXPECT_EQ(hw_->nvapi.displayCount, 1);
  EXPECT_EQ(hw_->nvapi.perGpu[0].frameBufferKB, 786432u);
}

TEST_F(NvidiaScenario, TemperaturesFoldIntoMinimaAndMaxima) {
  Karvex* k = start("nvidia-one.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  // Enumeration read offset 0 (62, 45); the sequence goes on +4, -3, +1, 0.
  float gpu = 0, board = 0, memory = -1, psu = -1;
  float lowGpu = 0, lowBoard = 0, highGpu = 0, highBoard = 0;
  // Enumeration's 62 plus the offsets +4, -3, +1 and 0. The board sensor moves by the same offsets
  // from 45, so it stays 17 below: 66 goes with 49, 59 with 42.
  const float expectGpu[] = {66, 59, 63, 62};
  for (float want : expectGpu) {
    ASSERT_TRUE(k->readGpuTemperatures(0, &gpu, &board, &memory, &psu));
    EXPECT_EQ(gpu, want);
    EXPECT_EQ(board, want - 17);
    EXPECT_EQ(memory, 0.0f);  // no memory or power-supply sensor listed
    EXPECT_EQ(psu, 0.0f);
    ASSERT_TRUE(k->readGpuTemperatureMinima(0, &lowGpu, &lowBoard, nullptr, nullptr));
    ASSERT_TRUE(k->readGpuTemperatureMaxima(0, &highGpu, &highBoard, nullptr, nullptr));
  }
  // The lows come from the second read and the highs from the first, so the extremes must survive
  // later readings that lie between them.
  EXPECT_EQ(lowGpu, 59.0f);
  EXPECT_EQ(lowBoard, 42.0f);
  EXPECT_EQ(highGpu, 66.0f);
  EXPECT_EQ(highBoard, 49.0f);
}

TEST_F(NvidiaScenario, PerformanceLevelsGrowWhenTheDriverReportsMore) {
  Karvex* k = start("nvidia-one.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  // Three states are known from enumeration, and the array has room for exactly those.
  EXPECT_EQ(k->getGpuPerfLevelCount(0), 3u);
  EXPECT_EQ(hw_->gpus.at(0)->perfLevelCapacity(), 3u);
  // The next answer lists a fourth state: the array is enlarged.
  std::uint32_t id = 0;
  float g = 0, m = 0, s = 0, v = 0;
  // Index 3 is past the end of the three known states, so success shows that the call asks the
  // driver again before it checks the index.
  ASSERT_TRUE(k->readGpuPerfLevel(0, 3, &id, &g, &m, &s, &v));
  EXPECT_EQ(k->getGpuPerfLevelCount(0), 4u);
  EXPECT_EQ(id, 7u);
  EXPECT_EQ(g, 612.0f);
  EXPECT_EQ(m, 1000.0f);
  EXPECT_EQ(s, 1500.0f);
  EXPECT_FLOAT_EQ(v, 1.25f);
  // The position in the list is not the state's id: index 2 holds id 3, and index 3 above holds id
  // 7.
  ASSERT_TRUE(k->readGpuPerfLevel(0, 2, &id, &g, &m, &s, &v));
  EXPECT_EQ(id, 3u);
  EXPECT_EQ(g, 576.0f);
  EXPECT_EQ(m, 900.0f);
  EXPECT_EQ(s, 1350.0f);
  EXPECT_FLOAT_EQ(v, 1.2f);
  // With four states the last index is 3, so an index equal to the count is refused.
  EXPECT_FALSE(k->readGpuPerfLevel(0, 4, &id, nullptr, nullptr, nullptr, nullptr));
  // A caller may pass null for all outputs and just learn whether the state exists.
  EXPECT_TRUE(k->readGpuPerfLevel(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(NvidiaScenario, CurrentClocksFanUsageAndVideoMemory) {
  Karvex* k = start("nvidia-one.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  std::int32_t level = 0;
  float g = 0, m = 0, s = 0, v = 0;
  ASSERT_TRUE(k->readGpuCurrentClocks(0, &level, &g, &m, &s, &v));
  // The level is the id of the active state, not its index: the clocks that follow are those of
  // the state with id 3, which sits at index 2 of the list.
  EXPECT_EQ(level, 3);
  EXPECT_EQ(g, 576.0f);
  EXPECT_EQ(m, 900.0f);
  EXPECT_EQ(s, 1350.0f);
  EXPECT_FLOAT_EQ(v, 1.2f);
  float percent = 0, rpm = 0;
  ASSERT_TRUE(k->readGpuFan(0, &percent, &rpm));
  EXPECT_EQ(percent, 45.0f);
  EXPECT_EQ(rpm, 1750.0f);
  float usage = 0, controller = 0;
  ASSERT_TRUE(k->readGpuUsage(0, &usage, &controller));
  EXPECT_EQ(usage, 37.0f);
  EXPECT_EQ(controller, 21.0f);
  std::uint32_t dedicated = 0, available = 0;
  float used = 0;
  ASSERT_TRUE(k->readGpuVideoMemory(0, &dedicated, &available, &used));
  EXPECT_EQ(dedicated, 786432u);
  EXPECT_EQ(available, 524288u);
  // Share in use: (786432 - 524288) / 786432 x 100 = 33.333 percent.
  EXPECT_NEAR(used, 33.333f, 0.01f);
}

TEST_F(NvidiaScenario, PhysicalGpuGettersAndLevelClocks) {
  Karvex* k = start("nvidia-one.ini");
  EXPECT_EQ(k->getNvMemoryTypeCode(0), 5);
  EXPECT_EQ(k->getNvTpcCount(0), 8);
  EXPECT_EQ(k->getNvSmCount(0), 16);
  EXPECT_EQ(k->getNvClockLevelCount(0), 3);
  std::uint32_t g = 0, m = 0, s = 0;
  ASSERT_TRUE(k->readNvLevelClocks(0, 1, &g, &m, &s));
  // These clocks are in kHz, unlike the MHz floats of the record getters: 400000 is 400 MHz.
  EXPECT_EQ(g, 400000u);
  EXPECT_EQ(m, 500000u);
  EXPECT_EQ(s, 800000u);
  EXPECT_FALSE(k->readNvLevelClocks(0, 5, &g, &m, &s));  // the driver refuses level 5
  // Below the range, one past the single GPU, and far outside: the counts answer 0 and the clock
  // read fails.
  for (int bad : {-1, 1, 64}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(k->getNvMemoryTypeCode(bad), 0);
    EXPECT_EQ(k->getNvTpcCount(bad), 0);
    EXPECT_EQ(k->getNvSmCount(bad), 0);
    EXPECT_EQ(k->getNvClockLevelCount(bad), 0);
    EXPECT_FALSE(k->readNvLevelClocks(bad, 0, &g, nullptr, nullptr));
  }
  // A valid GPU does not excuse a negative level.
  EXPECT_FALSE(k->readNvLevelClocks(0, -1, &g, nullptr, nullptr));
}

TEST_F(NvidiaScenario, NvcplDataAndMainTemperature) {
  Karvex* k = start("nvidia-one.ini");
  // Not an NVIDIA primary adapter: nothing read, the defaults stay.
  EXPECT_STREQ(k->getNvcplSliMode(), "DISABLED");
  EXPECT_STREQ(k->getNvcplBoardFamily(), "GeForce");
  EXPECT_STREQ(k->getNvcplBusMode(), "n.a.");
  EXPECT_EQ(k->getNvcplGpuCount(), 1);
  // Zero stands for a temperature that is not known, so a caller cannot tell it from a real
  // reading of 0 degrees.
  EXPECT_EQ(k->getNvcplCoreTemperature(), 0.0f);
  EXPECT_EQ(k->getMainGpuTemperature(0), 0.0f);
  readNvcplAsNvidiaMain();
  EXPECT_STREQ(k->getNvcplAdapterName(), "GeForce 8800 GTX");
  EXPECT_STREQ(k->getNvcplDriverText(), "197.45");
  EXPECT_STREQ(k->getNvcplBoardFamily(), "GeForce");
  EXPECT_STREQ(k->getNvcplBusMode(), "PCI-Express");
  EXPECT_EQ(k->getNvcplBusRate(), 16);
  EXPECT_EQ(k->getNvcplVideoMemoryMB(), 768);
  EXPECT_EQ(k->getNvcplGpuCount(), 1);
  EXPECT_EQ(k->getNvcplSliGpuCount(), 0);
  EXPECT_STREQ(k->getNvcplSliMode(), "DISABLED");
  EXPECT_EQ(k->getNvcplCoreTemperature(), 62.0f);
  // Offsets 0 (enumeration), then +4.
  EXPECT_EQ(k->getMainGpuTemperature(0), 66.0f);
  // An index past the last GPU gives 0 and not an error.
  EXPECT_EQ(k->getMainGpuTemperature(1), 0.0f);
  EXPECT_EQ(k->getUnifiedShaders(), 128);
}

TEST_F(NvidiaScenario, SliPairSortsByBusAndOnlyTheDisplayGpuGetsItsHandle) {
  Karvex* k = start("nvidia-sli.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  // The driver lists the GPU on bus 3 first. An index used before sortGpusByBusId() therefore
  // names another GPU afterwards.
  EXPECT_EQ(k->getGpuBusId(0), 3);  // driver order before sorting
  EXPECT_STREQ(k->getGpuBiosString(0), "62.00.0E.00.02");
  ASSERT_TRUE(k->sortGpusByBusId());
  EXPECT_EQ(k->getGpuBusId(0), 1);
  EXPECT_EQ(k->getGpuBusId(1), 3);
  // The BIOS text moved with its record: index 0 showed the text ending in 02 before the sort.
  EXPECT_STREQ(k->getGpuBiosString(0), "62.00.0E.00.03");
  EXPECT_STREQ(k->getGpuName(0), "NVIDIA GeForce GTX 280");
  EXPECT_STREQ(k->getGpuCodename(1), "GT200");
  // The GPU on bus 1 drives no display, so its handle stays 0 and the video memory read below,
  // which fails for it, has nothing to ask with.
  EXPECT_EQ(hw_->gpus.at(0)->displayHandle, 0u);
  EXPECT_EQ(hw_->gpus.at(1)->displayHandle, hw_->nvapi.displays[0]);
  // Starts at a non-zero value to show that a refused read clears its output instead of leaving
  // the caller's old number.
  std::uint32_t dedicated = 7;
  EXPECT_FALSE(k->readGpuVideoMemory(0, &dedicated, nullptr, nullptr));
  EXPECT_EQ(dedicated, 0u);
  float used = 0;
  // The percentage is worked out even when the caller does not ask for the available amount.
  ASSERT_TRUE(k->readGpuVideoMemory(1, &dedicated, nullptr, &used));
  EXPECT_EQ(dedicated, 1048576u);
  EXPECT_FLOAT_EQ(used, 75.0f);
  // Each GPU answers with its own sensors.
  float gpu = 0, board = 0, memory = 0;
  // Index 0 is now the driver's second GPU. Its own 50 degrees show that live reads follow the
  // sorted record and not the driver's position.
  ASSERT_TRUE(k->readGpuTemperatures(0, &gpu, &board, &memory, nullptr));
  EXPECT_EQ(gpu, 50.0f);
  EXPECT_EQ(board, 41.0f);
  EXPECT_EQ(memory, 47.0f);
  std::int32_t level = 0;
  ASSERT_TRUE(k->readGpuCurrentClocks(0, &level, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(level, 1);
  ASSERT_TRUE(k->readGpuCurrentClocks(1, &level, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(level, 3);
  // The main temperature follows the driver's order, not the sorted list.
  readNvcplAsNvidiaMain();
  // The driver's first GPU, on bus 3, answers 70 here although it is record 1 after the sort; for
  // this getter index 1 is the GPU on bus 1.
  EXPECT_EQ(k->getMainGpuTemperature(0), 70.0f);
  EXPECT_EQ(k->getMainGpuTemperature(1), 50.0f);
  EXPECT_STREQ(k->getNvcplSliMode(), "AFR");
  EXPECT_EQ(k->getNvcplSliGpuCount(), 2);
  EXPECT_EQ(k->getNvcplGpuCount(), 2);
}

TEST_F(NvidiaScenario, SameBusNumberKeepsDriverOrder) {
  Karvex* k = start("nvidia-same-bus.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  // The sort has to be stable: with bus 2 on both sides, 0x0402 must stay ahead of 0x0191, and
  // ordering by device id as a tie-break would swap them.
  ASSERT_TRUE(k->sortGpusByBusId());
  std::uint32_t first = 0, second = 0;
  k->getGpuPciIds(0, nullptr, &first, nullptr, nullptr);
  k->getGpuPciIds(1, nullptr, &second, nullptr, nullptr);
  EXPECT_EQ(first, 0x0402u);
  EXPECT_EQ(second, 0x0191u);
  EXPECT_EQ(k->getGpuBusId(0), 2);
  EXPECT_EQ(k->getGpuBusId(1), 2);
  // Both GPUs drive the display: each gets its handle.
  EXPECT_NE(hw_->gpus.at(0)->displayHandle, 0u);
  EXPECT_EQ(hw_->gpus.at(0)->displayHandle, hw_->gpus.at(1)->displayHandle);
}

TEST_F(NvidiaScenario, GpuMissingFromTheDatabaseIsNamedByTheDriver) {
  Karvex* k = start("nvidia-unknown.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  // A negative row means the device is not in the database. If the device were ever added there,
  // this stops the test before the name check, which relies on the driver's text being used.
  ASSERT_LT(hw_->findGpuRow(0x10DE, 0x7FF3), 0);
  EXPECT_STREQ(k->getGpuName(0), "NVIDIA Prototype Board X1");
  EXPECT_STREQ(k->getGpuCodename(0), "unknown");
  EXPECT_EQ(k->getGpuBusId(0), 4);
  // Values the scenario leaves out keep the record's defaults.
  EXPECT_STREQ(k->getGpuMemoryType(0), "unknown");
  EXPECT_EQ(k->getGpuPerfLevelCount(0), 0u);
  EXPECT_STREQ(k->getGpuBiosString(0), "");
}

TEST_F(NvidiaScenario, MalformedAnswersAreCutToTheRecords) {
  Karvex* k = start("nvidia-malformed.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  EXPECT_EQ(hw_->nvapi.logicalGpuCount, 64);  // 99 cut to the table
  const GpuRecord* r = hw_->gpus.at(0);
  // Texts without terminator end at 63 characters.
  EXPECT_EQ(std::strlen(r->name), 63u);
  EXPECT_EQ(std::string(r->name, 22), "Unterminated Name Text");
  EXPECT_EQ(std::strlen(r->biosString), 63u);
  // 48 GB written as a 64-bit value.
  EXPECT_EQ(hw_->nvapi.perGpu[0].frameBufferKB, 50331648u);
  ASSERT_STREQ(r->driverVersion, "");  // no registry size in the way
  EXPECT_EQ(k->getGpuMemorySizeMB(0), 49152);
  // Sensor count 7: the three entries are still read by target.
  float gpu = 0, memory = 0, psu = 0;
  ASSERT_TRUE(k->readGpuTemperatures(0, &gpu, nullptr, &memory, &psu));
  EXPECT_EQ(gpu, 81.0f);
  EXPECT_EQ(psu, 66.0f);
  EXPECT_EQ(memory, 73.0f);
  // Twenty states, 99 clock and 77 voltage entries: cut to 16, 32 and 16.
  EXPECT_EQ(k->getGpuPerfLevelCount(0), 16u);
  std::uint32_t id = 0;
  float g = 0, v = 0;
  // Index 15 is the last state kept after the cut to 16, so it must still carry its own clock and
  // voltage.
  ASSERT_TRUE(k->readGpuPerfLevel(0, 15, &id, &g, nullptr, nullptr, &v));
  EXPECT_EQ(id, 15u);
  EXPECT_EQ(g, 250.0f);
  EXPECT_FLOAT_EQ(v, 1.05f);
  std::int32_t level = 0;
  ASSERT_TRUE(k->readGpuCurrentClocks(0, &level, &g, nullptr, nullptr, nullptr));
  EXPECT_EQ(level, 15);
  float percent = 0;
  ASSERT_TRUE(k->readGpuFan(0, &percent, nullptr));  // 40 coolers cut to 20
  EXPECT_EQ(percent, 66.0f);
  float used = -5;
  ASSERT_TRUE(k->readGpuVideoMemory(0, nullptr, nullptr, &used));
  EXPECT_NEAR(used, 0.660f, 0.01f);  // no 32-bit overflow of available x 100
  EXPECT_EQ(k->getNvClockLevelCount(0), 0);  // negative level count

  // This size needs more than 32 bits in KB, but in MB it fits a signed 32-bit result: 5368709120
  // / 1024 = 5242880.
  EXPECT_EQ(hw_->nvapi.perGpu[1].frameBufferKB, 5368709120ull);
  ASSERT_STREQ(hw_->gpus.at(1)->driverVersion, "");
  EXPECT_EQ(k->getGpuMemorySizeMB(1), 5242880);

  // Negative state, clock and cooler counts: the record keeps what it had.
  EXPECT_EQ(k->getGpuPerfLevelCount(1), 0u);
  EXPECT_FALSE(k->readGpuPerfLevel(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
  // Set to a plausible level so that the -1 below can only come from the failed call.
  level = 5;
  EXPECT_FALSE(k->readGpuCurrentClocks(1, &level, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(level, -1);
  float rpm = 0;
  percent = 0;
  // Percent and speed are judged apart: the call returns false and marks the percentage with -1,
  // yet it still delivers the 1200 rpm. Callers must not throw away the speed on false.
  EXPECT_FALSE(k->readGpuFan(1, &percent, &rpm));
  EXPECT_EQ(percent, -1.0f);
  EXPECT_EQ(rpm, 1200.0f);

  readNvcplAsNvidiaMain();
  EXPECT_EQ(std::strlen(k->getNvcplAdapterName()), 255u);
  EXPECT_EQ(std::strlen(k->getNvcplDriverText()), 255u);
  // A family number without a known name is shown as eight hexadecimal digits.
  EXPECT_STREQ(k->getNvcplBoardFamily(), "0x00000007");
  EXPECT_STREQ(k->getNvcplBusMode(), "n.a.");
  // Negative counts fall back to the defaults, which differ: 1 for the GPUs and 0 for the SLI
  // GPUs.
  EXPECT_EQ(k->getNvcplGpuCount(), 1);     // -5
  EXPECT_EQ(k->getNvcplSliGpuCount(), 0);  // -9
  EXPECT_STREQ(k->getNvcplSliMode(), "DISABLED");
}

TEST_F(NvidiaScenario, FailingAndMissingCallsLeaveDefaults) {
  Karvex* k = start("nvidia-failing.ini");
  // The record is kept even though its detail calls fail, so callers must expect the placeholder
  // values checked below.
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_EQ(k->getGpuBusId(0), -1);
  EXPECT_STREQ(k->getGpuName(0), "unknown");
  EXPECT_STREQ(k->getGpuBiosString(0), "");
  EXPECT_EQ(hw_->nvapi.perGpu[0].frameBufferKB, 0u);
  float gpu = 9;
  EXPECT_FALSE(k->readGpuTemperatures(0, &gpu, nullptr, nullptr, nullptr));
  // Failed temperatures read 0, while a failed level, fan percentage or usage reads -1 further
  // down.
  EXPECT_EQ(gpu, 0.0f);
  EXPECT_EQ(k->getGpuPerfLevelCount(0), 1u);
  std::int32_t level = 4;
  EXPECT_FALSE(k->readGpuCurrentClocks(0, &level, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(level, -1);
  float percent = 0, rpm = 0;
  EXPECT_FALSE(k->readGpuFan(0, &percent, &rpm));
  EXPECT_EQ(percent, -1.0f);
  EXPECT_EQ(rpm, 1600.0f);
  float usage = 0;
  EXPECT_FALSE(k->readGpuUsage(0, &usage, nullptr));
  EXPECT_EQ(usage, -1.0f);
  readNvcplAsNvidiaMain();
  EXPECT_STREQ(k->getNvcplAdapterName(), "");
  EXPECT_EQ(k->getNvcplBusRate(), 0);
  EXPECT_EQ(k->getNvcplGpuCount(), 1);
  EXPECT_EQ(k->getNvcplCoreTemperature(), 0.0f);
}

TEST_F(NvidiaScenario, InitialisationFailureOrNegativeCountGivesNoRecords) {
  for (const char* scenario : {"nvidia-init-fails.ini", "nvidia-negative-count.ini"}) {
    SCOPED_TRACE(scenario);
    Karvex* k = start(scenario);
    EXPECT_EQ(k->getGpuRecordCount(), 0);
    // Sorting an empty list reports false.
    EXPECT_FALSE(k->sortGpusByBusId());
    EXPECT_EQ(hw_->nvapi.physicalGpuCount, 0);
    EXPECT_EQ(k->getNvMemoryTypeCode(0), 0);
    EXPECT_EQ(k->getMainGpuTemperature(0), 0.0f);
    // Ends this scenario before the next start(). The framework calls TearDown() again after the
    // body, so the fixture must bear a repeated call.
    TearDown();
  }
}

// ---- Soak: every live value, many times, on every simulated GPU ----

TEST_F(NvidiaScenario, SoakRefreshesLeakNoMemoryOrHandles) {
  Karvex* k = start("nvidia-sli.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  readNvcplAsNvidiaMain();  // the main GPU temperature goes through NVAPI too
  for (int i = 0; i < 200; ++i) karvexinfo::refreshAllLiveValues(*k);  // settle allocations
  // Marks that work under Wine too (see the self-tests in the ATI tests).
  const std::size_t memoryBefore = testsupport::memoryMark();
  const unsigned long handlesBefore = testsupport::handleMark();
  for (int i = 0; i < 10000; ++i) karvexinfo::refreshAllLiveValues(*k);
  const std::size_t memoryAfter = testsupport::memoryMark();
  const unsigned long handlesAfter = testsupport::handleMark();
  // A mark of 0 counts as no measurement. Without these checks an after-mark of 0 would pass the
  // upper limits below.
  ASSERT_GT(memoryBefore, 0u);
  ASSERT_GT(memoryAfter, 0u);
  ASSERT_GT(handlesBefore, 0u);
  EXPECT_LE(handlesAfter, handlesBefore + 2u) << handlesBefore << " -> " << handlesAfter;
  // 256 KB over 10000 rounds is about 26 bytes a round, so even a small block lost in each round
  // exceeds the limit.
  EXPECT_LE(memoryAfter, memoryBefore + 256u * 1024u) << memoryBefore << " -> " << memoryAfter;
  // Still answering correctly after all of them.
  float gpu = 0;
  ASSERT_TRUE(k->readGpuTemperatures(0, &gpu, nullptr, nullptr, nullptr));
  // The list was not sorted here, so index 0 is the driver's first GPU, at 70 degrees.
  EXPECT_EQ(gpu, 70.0f);
  EXPECT_EQ(k->getMainGpuTemperature(1), 50.0f);
}

}  // namespace
