// The ATI/AMD back end through the facade, against the ADL and ATIDL test
// doubles next to this program (tests-ati/), one scenario file per case.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/hardware_context.h"
#include "tests/doubles/double_query.h"
#include "tests/support/scenario_fixture.h"
#include "tests/support/win_process.h"
#include "tools/karvexinfo/refresh_all.h"

using Karvexnm::Karvex;

namespace {

std::string scenarioPath(const char* name) {
  return testsupport::programFolder() + "scenarios\\" + name;
}

long long adlDouble(const char* what) {
  HMODULE m = GetModuleHandleA("atiadlxx.dll");
  if (m == nullptr) return -100;
  using Query = testdoubles::DoubleQueryFn;
  auto q = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(m, "AdlDouble_Query")));
  return q != nullptr ? q(what) : -101;
}

class AtiBackend : public testsupport::KarvexScenarioTest {
 protected:
  Karvex* start(const char* scenario) { return startWithScenarioFile(scenarioPath(scenario)); }
  void TearDown() override {
    KarvexScenarioTest::TearDown();
    if (preloaded_ != nullptr) FreeLibrary(preloaded_);
    preloaded_ = nullptr;
    // Every run releases the vendor libraries again.
    EXPECT_EQ(GetModuleHandleA("atiadlxx.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("atipdlxx.dll"), nullptr);
  }
  HMODULE preloaded_ = nullptr;
};

struct Pci {
  std::uint32_t vendor = 0, device = 0, subVendor = 0, subDevice = 0;
};

Pci pciOf(Karvex* k, int i) {
  Pci p;
  EXPECT_TRUE(k->getGpuPciIds(i, &p.vendor, &p.device, &p.subVendor, &p.subDevice));
  return p;
}

TEST_F(AtiBackend, CrossFirePairGivesOneRecordPerBusAndOneAdlRecordPerPresentAdapter) {
  Karvex* k = start("ati-crossfire.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  EXPECT_EQ(k->getAtiPhysicalAdapterCount(), 2);
  EXPECT_TRUE(k->hardware()->detectionSucceeded);
  // ADL order first: bus 5 (adapter 10), then bus 2 (adapter 12).
  EXPECT_EQ(k->getGpuBusId(0), 5);
  EXPECT_EQ(k->getGpuBusId(1), 2);
  EXPECT_EQ(k->hardware()->gpus.at(0)->adapterIndex, 10);
  EXPECT_EQ(k->hardware()->gpus.at(1)->adapterIndex, 12);
  ASSERT_TRUE(k->sortGpusByBusId());
  EXPECT_EQ(k->getGpuBusId(0), 2);
  EXPECT_EQ(k->getGpuBusId(1), 5);
  EXPECT_EQ(k->hardware()->gpus.at(0)->adapterIndex, 12);

  const Pci bus2 = pciOf(k, 0);
  EXPECT_EQ(bus2.vendor, 0x1002u);
  EXPECT_EQ(bus2.device, 0x6898u);
  EXPECT_EQ(bus2.subDevice, 0x0B00u);
  EXPECT_EQ(bus2.subVendor, 0x1002u);
  const Pci bus5 = pciOf(k, 1);
  EXPECT_EQ(bus5.device, 0x6898u);
  EXPECT_EQ(bus5.subDevice, 0xE140u);
  EXPECT_EQ(bus5.subVendor, 0x174Bu);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(k->getGpuVendorKind(i), Karvexnm::kVendorAti);
    EXPECT_STREQ(k->getGpuName(i), "ATI Radeon HD 5870");
    EXPECT_STREQ(k->getGpuCodename(i), "Cypress");
    EXPECT_STREQ(k->getGpuMemoryType(i), "GDDR5");
  }

  // Four present adapters: four ADL records in ADL order with their levels.
  const int indices[] = {10, 11, 12, 13};
  const int levels[] = {3, 3, 2, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Karvexnm::AdlAdapterRecord* r = k->getAdlAdapterRecord(i);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->adapterIndex, indices[i]);
    EXPECT_EQ(r->perfLevelCount, levels[i]);
    ASSERT_EQ(r->perfLevels.size(), static_cast<std::size_t>(levels[i]) * 3);
  }
  const std::vector<std::int32_t> current = {15700, 30000, 950, 50000, 90000, 1100, 85000, 120000, 1263};
  EXPECT_EQ(k->getAdlAdapterRecord(0)->perfLevels, current);
  EXPECT_EQ(k->getAdlAdapterRecord(4), nullptr);
  EXPECT_EQ(k->getAdlAdapterRecord(-1), nullptr);

  // ADL was created for connected adapters with a working allocation callback.
  EXPECT_EQ(adlDouble("connected"), 1);
  EXPECT_EQ(adlDouble("callback_memory"), 1);
  // Wine's adapter is not an ATI/AMD one: detection did not try the linked-GPU
  // escape. Asked directly, the escape finds no ATI driver and says why.
  EXPECT_EQ(k->hardware()->adl.linkedGpuCount, 1);
  testing::internal::CaptureStdout();
  const std::int32_t linked = k->hardware()->queryAtiLinkedGpuCount();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(linked, 1);
  EXPECT_EQ(said, "ERROR: Could Not Get Primary Adapter Handle\n");
}

TEST_F(AtiBackend, TemperaturesKeepMinimaAndMaximaOverSuccessiveRefreshes) {
  Karvex* k = start("ati-crossfire.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  // Record 0 is adapter 10: the double answers 50, 60, 55 degrees in turn.
  std::vector<float> seen;
  float lo = 1000.0f, hi = -1000.0f;
  for (int n = 0; n < 7; ++n) {
    float gpu = -1, board = -1, memory = -1, psu = -1;
    ASSERT_TRUE(k->readGpuTemperatures(0, &gpu, &board, &memory, &psu));
    EXPECT_EQ(board, 0.0f);
    EXPECT_EQ(memory, 0.0f);
    EXPECT_EQ(psu, 0.0f);
    seen.push_back(gpu);
    lo = std::min(lo, gpu);
    hi = std::max(hi, gpu);
    float mn = 0, mx = 0;
    ASSERT_TRUE(k->readGpuTemperatureMinima(0, &mn, nullptr, nullptr, nullptr));
    ASSERT_TRUE(k->readGpuTemperatureMaxima(0, &mx, nullptr, nullptr, nullptr));
    EXPECT_EQ(mn, lo);
    EXPECT_EQ(mx, hi);
  }
  for (float expected : {50.0f, 60.0f, 55.0f}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;
  }
  for (float t : seen) EXPECT_TRUE(t == 50.0f || t == 60.0f || t == 55.0f) << t;
  float mn = 0, mx = 0;
  k->readGpuTemperatureMinima(0, &mn, nullptr, nullptr, nullptr);
  k->readGpuTemperatureMaxima(0, &mx, nullptr, nullptr, nullptr);
  EXPECT_EQ(mn, 50.0f);
  EXPECT_EQ(mx, 60.0f);
  // The other GPU (adapter 12) reads its own sensor.
  float other = 0;
  ASSERT_TRUE(k->readGpuTemperatures(1, &other, nullptr, nullptr, nullptr));
  EXPECT_TRUE(other == 70.0f || other == 65.0f) << other;
}

TEST_F(AtiBackend, PerformanceLevelsCurrentClocksAndFan) {
  Karvex* k = start("ati-crossfire.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  ASSERT_EQ(k->getGpuPerfLevelCount(0), 3u);
  struct Expect {
    float gpu, mem, volts;
  } const want[] = {{157.0f, 300.0f, 0.95f}, {500.0f, 900.0f, 1.1f}, {850.0f, 1200.0f, 1.263f}};
  for (std::uint32_t level = 0; level < 3; ++level) {
    SCOPED_TRACE(level);
    std::uint32_t id = 99;
    float gpu = 0, mem = 0, shader = -1, volts = 0;
    ASSERT_TRUE(k->readGpuPerfLevel(0, level, &id, &gpu, &mem, &shader, &volts));
    EXPECT_EQ(id, 0u);
    EXPECT_FLOAT_EQ(gpu, want[level].gpu);
    EXPECT_FLOAT_EQ(mem, want[level].mem);
    EXPECT_EQ(shader, 0.0f);
    EXPECT_NEAR(volts, want[level].volts, 1e-5);
  }
  EXPECT_FALSE(k->readGpuPerfLevel(0, 3, nullptr, nullptr, nullptr, nullptr, nullptr));

  // The current clocks are those of the level with the highest engine clock.
  std::int32_t levelId = 77;
  float gpu = 0, mem = 0, shader = -1, volts = 0;
  ASSERT_TRUE(k->readGpuCurrentClocks(0, &levelId, &gpu, &mem, &shader, &volts));
  EXPECT_EQ(levelId, 77);  // not changed for ATI/AMD
  EXPECT_FLOAT_EQ(gpu, 850.0f);
  EXPECT_FLOAT_EQ(mem, 1200.0f);
  EXPECT_EQ(shader, 0.0f);
  EXPECT_NEAR(volts, 1.263f, 1e-5);
  ASSERT_TRUE(k->readGpuCurrentClocks(1, nullptr, &gpu, &mem, nullptr, &volts));
  EXPECT_FLOAT_EQ(gpu, 600.0f);
  EXPECT_FLOAT_EQ(mem, 1000.0f);

  // Default levels through the back end directly.
  Karvexnm::GpuRecord* r = k->hardware()->gpus.at(0);
  ASSERT_TRUE(k->hardware()->refreshAtiPerfLevels(*r, false));
  EXPECT_FLOAT_EQ(r->perfLevels[2].gpuMHz, 800.0f);
  EXPECT_FLOAT_EQ(r->perfLevels[2].memoryMHz, 1150.0f);

  // Fan: percent and RPM, refreshed on every read.
  float pct = 0, rpm = 0;
  ASSERT_TRUE(k->readGpuFan(0, &pct, &rpm));
  float pct2 = 0, rpm2 = 0;
  ASSERT_TRUE(k->readGpuFan(0, &pct2, &rpm2));
  EXPECT_TRUE((pct == 40.0f && pct2 == 45.0f) || (pct == 45.0f && pct2 == 40.0f)) << pct << " " << pct2;
  EXPECT_TRUE((rpm == 1800.0f && rpm2 == 2000.0f) || (rpm == 2000.0f && rpm2 == 1800.0f)) << rpm;
  ASSERT_TRUE(k->readGpuFan(1, &pct, &rpm));
  EXPECT_EQ(pct, 55.0f);
  EXPECT_EQ(rpm, 2400.0f);
  // Usage and video memory are NVIDIA-only.
  EXPECT_FALSE(k->readGpuUsage(0, nullptr, nullptr));
  EXPECT_FALSE(k->readGpuVideoMemory(0, nullptr, nullptr, nullptr));
  // Every level record was sized for its adapter's own level count.
  EXPECT_EQ(adlDouble("level_size_rejections"), 0);
}

TEST_F(AtiBackend, AdlAdapterLevelsAreReReadUnchanged) {
  Karvex* k = start("ati-crossfire.ini");
  Karvexnm::HardwareContext* hw = k->hardware();
  ASSERT_EQ(hw->adl.adapters.size(), 4u);
  for (auto& w : hw->adl.adapters[2].perfLevels) w = -1;
  ASSERT_TRUE(k->readAdlAdapterPerfLevels(2));
  const std::vector<std::int32_t> want = {10000, 20000, 900, 60000, 100000, 1150};
  EXPECT_EQ(k->getAdlAdapterRecord(2)->perfLevels, want);
  EXPECT_FALSE(k->readAdlAdapterPerfLevels(4));
  EXPECT_FALSE(k->readAdlAdapterPerfLevels(-1));
  EXPECT_EQ(adlDouble("level_size_rejections"), 0);
}

TEST_F(AtiBackend, MainGpuTemperatureFollowsPresentAdaptersInAdlOrder) {
  Karvex* k = start("ati-crossfire.ini");
  // Wine's adapter is not an ATI one: take the main vendor as ATI/AMD here.
  EXPECT_EQ(k->getMainGpuTemperature(0), 0.0f);
  k->hardware()->mainVendorKind = Karvexnm::kVendorAti;
  k->sortGpusByBusId();  // the index follows ADL's order, not the sorted list
  EXPECT_EQ(k->getMainGpuTemperature(1), 51.0f);  // adapter 11
  EXPECT_EQ(k->getMainGpuTemperature(3), 66.0f);  // adapter 13
  EXPECT_EQ(k->getMainGpuTemperature(4), 0.0f);   // no such adapter, no ATIDL answer
}

TEST_F(AtiBackend, ZeroAdlTemperatureFallsBackToAtidl) {
  Karvex* k = start("ati-atidl-fallback.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  k->hardware()->mainVendorKind = Karvexnm::kVendorAti;
  EXPECT_EQ(k->hardware()->readAdlTemperature(0), 0.0f);
  EXPECT_EQ(k->getMainGpuTemperature(0), 61.0f);
  EXPECT_EQ(k->getMainGpuTemperature(1), 62.0f);
  EXPECT_EQ(k->getMainGpuTemperature(2), 0.0f);  // ATIDL knows no third GPU
  HMODULE atidl = GetModuleHandleA("atipdlxx.dll");
  ASSERT_NE(atidl, nullptr);
  using Query = testdoubles::DoubleQueryFn;
  auto q = reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(atidl, "AtidlDouble_Query")));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q("adapter_id_calls"), 1);  // loaded once; the first display answered
  EXPECT_EQ(q("temperature_calls"), 3);
}

TEST_F(AtiBackend, CardWithoutOverdriveEntryPointsHasNoLevelsFanOrTemperature) {
  // The variant of the double without Overdrive exports, loaded first so the
  // library's load by name finds it.
  preloaded_ = LoadLibraryA((testsupport::programFolder() + "no-overdrive\\atiadlxx.dll").c_str());
  ASSERT_NE(preloaded_, nullptr);
  Karvex* k = start("ati-no-overdrive.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_EQ(k->getGpuBusId(0), 3);
  EXPECT_STREQ(k->getGpuMemoryType(0), "GDDR5");
  EXPECT_EQ(k->getGpuPerfLevelCount(0), 0u);
  EXPECT_FALSE(k->readGpuPerfLevel(0, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
  float t = 5.0f;
  EXPECT_FALSE(k->readGpuTemperatures(0, &t, nullptr, nullptr, nullptr));
  EXPECT_EQ(t, 0.0f);
  float pct = 0, rpm = 0;
  EXPECT_FALSE(k->readGpuFan(0, &pct, &rpm));
  EXPECT_EQ(pct, -1.0f);
  EXPECT_EQ(rpm, -1.0f);
  EXPECT_FALSE(k->readGpuCurrentClocks(0, nullptr, nullptr, nullptr, nullptr, nullptr));
  const Karvexnm::AdlAdapterRecord* r = k->getAdlAdapterRecord(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->perfLevelCount, 0);
  EXPECT_FALSE(k->readAdlAdapterPerfLevels(0));
}

TEST_F(AtiBackend, AdaptersThatAreNotPresentOrDoNotExistAreSkipped) {
  Karvex* k = start("ati-not-present.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_EQ(k->getGpuBusId(0), 3);
  EXPECT_EQ(k->hardware()->gpus.at(0)->adapterIndex, 1);
  // Enabled ADL adapters: the present ATI one and the other vendor's.
  ASSERT_NE(k->getAdlAdapterRecord(1), nullptr);
  EXPECT_EQ(k->getAdlAdapterRecord(0)->adapterIndex, 1);
  EXPECT_EQ(k->getAdlAdapterRecord(1)->adapterIndex, 3);
  EXPECT_EQ(k->getAdlAdapterRecord(2), nullptr);
}

TEST_F(AtiBackend, DeviceMissingFromTheDatabaseIsNamedByAdl) {
  Karvex* k = start("ati-unknown-device.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 1);
  EXPECT_STREQ(k->getGpuName(0), "AMD Radeon Prototype 9999");
  EXPECT_STREQ(k->getGpuCodename(0), "unknown");
  const Pci p = pciOf(k, 0);
  EXPECT_EQ(p.device, 0x7FF3u);
  EXPECT_EQ(p.subDevice, 0x1234u);
  EXPECT_EQ(p.subVendor, 0xABCDu);
  EXPECT_STREQ(k->getGpuMemoryType(0), "DDR3");
  EXPECT_EQ(k->getGpuShaderCores(0), 0);
  EXPECT_EQ(k->getGpuTdpWatts(0), 0);
}

TEST_F(AtiBackend, MalformedAnswersAreClampedAndFailingCallsKeepValues) {
  Karvex* k = start("ati-malformed.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  Karvexnm::HardwareContext* hw = k->hardware();
  // A billion adapters reported: the array holds what one allocation may.
  EXPECT_EQ(hw->adl.adapterCount, 256);
  ASSERT_EQ(hw->adl.adapters.size(), 2u);

  // Unterminated name and memory type: cut at the record's capacity.
  const std::string name = k->getGpuName(0);
  EXPECT_EQ(name.size(), 127u);
  EXPECT_EQ(name.compare(0, 20, "Endless adapter name"), 0);
  EXPECT_EQ(std::strlen(k->getGpuMemoryType(0)), 127u);
  EXPECT_EQ(pciOf(k, 0).device, 0x7FF3u);

  // A billion Overdrive levels: the count is cut to what the library holds.
  // The driver takes only a level record sized for its own count, so it
  // refuses every one the library can send: no level is read, none overrun.
  EXPECT_EQ(k->getGpuPerfLevelCount(0), 32u);
  float gpu = -1;
  ASSERT_TRUE(k->readGpuPerfLevel(0, 2, nullptr, &gpu, nullptr, nullptr, nullptr));
  EXPECT_EQ(gpu, 0.0f);
  ASSERT_TRUE(k->readGpuPerfLevel(0, 31, nullptr, &gpu, nullptr, nullptr, nullptr));
  EXPECT_EQ(gpu, 0.0f);
  EXPECT_FALSE(k->readGpuPerfLevel(0, 32, nullptr, &gpu, nullptr, nullptr, nullptr));
  EXPECT_EQ(hw->adl.adapters[0].perfLevelCount, 32);
  EXPECT_EQ(hw->adl.adapters[0].perfLevels, std::vector<std::int32_t>(96, 0));
  EXPECT_FALSE(k->readAdlAdapterPerfLevels(0));
  EXPECT_FALSE(k->readGpuCurrentClocks(0, nullptr, &gpu, nullptr, nullptr, nullptr));
  EXPECT_GT(adlDouble("level_size_rejections"), 0);

  // Second adapter: negative level count, failing temperature, fan and memory calls.
  EXPECT_EQ(k->getGpuPerfLevelCount(1), 0u);
  EXPECT_FALSE(k->readGpuPerfLevel(1, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(k->readGpuCurrentClocks(1, nullptr, &gpu, nullptr, nullptr, nullptr));
  EXPECT_EQ(hw->adl.adapters[1].perfLevelCount, 0);
  float t = 9.0f;
  EXPECT_FALSE(k->readGpuTemperatures(1, &t, nullptr, nullptr, nullptr));
  EXPECT_EQ(t, 0.0f);
  float pct = 0, rpm = 0;
  EXPECT_FALSE(k->readGpuFan(1, &pct, &rpm));
  EXPECT_EQ(rpm, -1.0f);
  EXPECT_EQ(pct, -1.0f);
  EXPECT_STREQ(k->getGpuMemoryType(1), "unknown");
  // The first adapter still answers.
  ASSERT_TRUE(k->readGpuTemperatures(0, &t, nullptr, nullptr, nullptr));
  EXPECT_EQ(t, 52.0f);
}

// ADL answers that leave no ATI GPU: no records, ADL released again.
class AtiNoRecords : public AtiBackend, public ::testing::WithParamInterface<const char*> {};

TEST_P(AtiNoRecords, EnumerationReportsFalseAndReleasesAdl) {
  Karvex* k = start(GetParam());
  EXPECT_EQ(k->getGpuRecordCount(), 0);
  EXPECT_EQ(k->getAtiPhysicalAdapterCount(), 0);
  EXPECT_EQ(k->getAdlAdapterRecord(0), nullptr);
  EXPECT_FALSE(k->readAdlAdapterPerfLevels(0));
  EXPECT_FALSE(k->hardware()->detectionSucceeded);
  EXPECT_EQ(GetModuleHandleA("atiadlxx.dll"), nullptr);
  EXPECT_FALSE(k->sortGpusByBusId());
  k->hardware()->mainVendorKind = Karvexnm::kVendorAti;
  EXPECT_EQ(k->getMainGpuTemperature(0), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AtiNoRecords,
                         ::testing::Values("ati-create-fails.ini", "ati-negative-count.ini",
                                           "ati-count-fails.ini", "ati-info-fails.ini",
                                           "ati-no-ati-adapter.ini", "ati-missing-file.ini"));

// The leak marks of the soak tests (here and in the NVIDIA tests) see a leak.
TEST(HandleMark, SeesHandlesLeftOpen) {
  const unsigned long before = testsupport::handleMark();
  ASSERT_GT(before, 0u);
  std::vector<HANDLE> kept;
  for (int i = 0; i < 10; ++i) kept.push_back(CreateEventA(nullptr, FALSE, FALSE, nullptr));
  const unsigned long during = testsupport::handleMark();
  for (HANDLE h : kept) CloseHandle(h);
  EXPECT_GE(during, before + 10);
  EXPECT_LE(testsupport::handleMark(), before + 2);
}

TEST(MemoryMark, SeesMemoryKept) {
  const std::size_t before = testsupport::memoryMark();
  ASSERT_GT(before, 0u);
  // 1 MB in small blocks, as a leak per refresh would add up.
  std::vector<char*> kept;
  for (int i = 0; i < 1024; ++i) {
    kept.push_back(new char[1024]);
    std::memset(kept.back(), i & 0xFF, 1024);
  }
  const std::size_t during = testsupport::memoryMark();
  for (char* p : kept) delete[] p;
  EXPECT_GE(during, before + 512 * 1024) << before << " -> " << during;
}

// 10000 refreshes of every live value on every simulated GPU leave memory and
// handles where they were.
TEST_F(AtiBackend, SoakRefreshesDoNotGrowMemoryOrHandles) {
  Karvex* k = start("ati-crossfire.ini");
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  k->hardware()->mainVendorKind = Karvexnm::kVendorAti;
  auto refreshAll = [k]() { karvexinfo::refreshAllLiveValues(*k); };
  for (int n = 0; n < 200; ++n) refreshAll();  // warm-up: buffers reach their size
  const std::size_t memoryBefore = testsupport::memoryMark();
  const unsigned long handlesBefore = testsupport::handleMark();
  for (int n = 0; n < 10000; ++n) refreshAll();
  const std::size_t memoryAfter = testsupport::memoryMark();
  const unsigned long handlesAfter = testsupport::handleMark();
  ASSERT_GT(memoryBefore, 0u);
  ASSERT_GT(memoryAfter, 0u);
  ASSERT_GT(handlesBefore, 0u);
  std::printf("soak: committed bytes %lu -> %lu, handles %lu -> %lu\n",
              static_cast<unsigned long>(memoryBefore), static_cast<unsigned long>(memoryAfter),
              handlesBefore, handlesAfter);
  EXPECT_LE(memoryAfter, memoryBefore + 64 * 1024) << memoryBefore << " -> " << memoryAfter;
  EXPECT_LE(handlesAfter, handlesBefore + 2) << handlesBefore << " -> " << handlesAfter;
  // Still answering correctly at the end.
  float gpu = 0;
  ASSERT_TRUE(k->readGpuCurrentClocks(0, nullptr, &gpu, nullptr, nullptr, nullptr));
  EXPECT_FLOAT_EQ(gpu, 850.0f);
}

}  // namespace
