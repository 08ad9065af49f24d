// The monitor's refresh passes (the same code and library as its refresh
// thread) against the NVIDIA and ATI/AMD doubles of the two-GPU scenario:
// how often each pass asks the drivers for their performance states.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gpu/karvex_gpu_source.h"
#include "gpu/slot_refresh.h"
#include "karvex/Karvex.h"
#include "tests/doubles/double_query.h"
#include "tests/support/scenario_fixture.h"

namespace {

// Asks a double that is already loaded: GetModuleHandleA finds a module without loading it, so
// -100 means the library is not in this process and -101 that it lacks the hook export. Both are
// negative, which keeps them apart from a call count.
long long doubleFact(const char* module, const char* hook, const char* what) {
  HMODULE m = GetModuleHandleA(module);
  if (m == nullptr) return -100;
  auto q = reinterpret_cast<testdoubles::DoubleQueryFn>(
      reinterpret_cast<void*>(GetProcAddress(m, hook)));
  return q != nullptr ? q(what) : -101;
}

#if defined(_WIN64)
const char kNvapi[] = "nvapi64.dll";
#else
const char kNvapi[] = "nvapi.dll";
#endif

// The count is a running total, so callers compare two readings.
long long nvidiaPerfQueries() { return doubleFact(kNvapi, "NvapiDouble_Query", "perf_state_calls"); }
long long atiLevelQueries() { return doubleFact("atiadlxx.dll", "AdlDouble_Query", "level_calls"); }

class MonitorRefreshCalls : public testsupport::KarvexScenarioTest {};

TEST_F(MonitorRefreshCalls, EachLivePassAsksEachDriverForItsStatesOnce) {
  Karvexnm::Karvex* k = startWithScenarioFile("Z:" GPU_SCENARIO_DIR "/gpu-two.ini");
  ASSERT_TRUE(k->isInitialized());
  // The slot numbers below rely on this order: 0 is the NVIDIA card, 1 the ATI one.
  k->sortGpusByBusId();
  ASSERT_EQ(k->getGpuRecordCount(), 2);
  ASSERT_EQ(k->getGpuVendorKind(0), Karvexnm::kVendorNvidia);
  ASSERT_EQ(k->getGpuVendorKind(1), Karvexnm::kVendorAti);

  Brontide::KarvexGpuSource source(k);
  Brontide::MonitorGpuSlot* slots = Brontide::allocateSlotArray(2);
  ASSERT_NE(slots, nullptr);
  Brontide::runStaticPass(source, slots, 2);
  ASSERT_EQ(slots[0].perfStateCount, 3u);
  ASSERT_EQ(slots[1].perfStateCount, 3u);

  // Read after the static pass, so that queries made during setup stay out of the per-pass counts.
  const long long nv0 = nvidiaPerfQueries();
  const long long ati0 = atiLevelQueries();
  ASSERT_GE(nv0, 0);
  ASSERT_GE(ati0, 0);
  for (int pass = 1; pass <= 5; ++pass) {
    SCOPED_TRACE(pass);
    Brontide::runLivePass(source, slots, 2);
    // The difference is cumulative: after pass 3 it must be exactly 3, so one extra query in pass
    // 2 also fails passes 3 to 5.
    EXPECT_EQ(nvidiaPerfQueries() - nv0, pass) << "one NVAPI performance-state query per pass";
    EXPECT_EQ(atiLevelQueries() - ati0, pass) << "one Overdrive level query per pass";
  }

  // What those single queries gave: every state and the current clocks.
  EXPECT_EQ(slots[0].perfStates[2].levelId, 3u);
  EXPECT_EQ(slots[0].perfStates[2].gpuMHz, 576.0f);
  // This matches the levelId of the state at index 2, not the index itself.
  EXPECT_EQ(slots[0].currentPerfState, 3);
  EXPECT_EQ(slots[0].currentGpuMHz, 576.0f);
  EXPECT_EQ(slots[0].currentShaderMHz, 1350.0f);
  EXPECT_GT(slots[0].gpuTemp, 0.0f);
  EXPECT_EQ(slots[1].perfStates[2].gpuMHz, 850.0f);
  EXPECT_EQ(slots[1].currentGpuMHz, 850.0f);
  EXPECT_EQ(slots[1].currentMemoryMHz, 1200.0f);
  // Zero stands for no shader clock on this card.
  EXPECT_EQ(slots[1].currentShaderMHz, 0.0f);
  EXPECT_GT(slots[1].gpuTemp, 0.0f);
  Brontide::freeSlotArray(slots, 2);
}

}  // namespace
