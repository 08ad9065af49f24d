// The facade's lifecycle across facades of one process, with the NVIDIA
// doubles beside this program: a detection that ran shows as a GPU record on
// the window it belongs to.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "karvex/Karvex.h"
#include "karvex/hardware_context.h"
#include "tests/support/scenario_fixture.h"

using Karvexnm::HardwareContext;
using Karvexnm::Karvex;

namespace {

std::string scenarioPath(const char* name) {
  return std::string("Z:") + NVIDIA_SCENARIO_DIR + "/" + name;
}

const char* nvapiDllName() { return sizeof(void*) == 8 ? "nvapi64.dll" : "nvapi.dll"; }

struct HiddenWindowCount {
  DWORD process;
  int found;
};

BOOL CALLBACK countHiddenWindow(HWND w, LPARAM p) {
  auto* c = reinterpret_cast<HiddenWindowCount*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (owner == c->process && std::string(cls) == "mvDummyRW") ++c->found;
  return TRUE;
}

// The library's hidden "mvDummyRW" windows of this process.
int ownHiddenWindows() {
  HiddenWindowCount count{GetCurrentProcessId(), 0};
  EnumWindows(countHiddenWindow, reinterpret_cast<LPARAM>(&count));
  return count.found;
}

class FacadeLifecycleAcrossFacades : public testsupport::KarvexScenarioTest {
 protected:
  void SetUp() override {
    SetEnvironmentVariableA("ORVANTA_SCENARIO", scenarioPath("nvidia-one.ini").c_str());
  }
};

TEST_F(FacadeLifecycleAcrossFacades, ANewFacadeAfterARunWithoutPrimaryAdapterProbesItsOwnWindow) {
  ASSERT_EQ(ownHiddenWindows(), 0);
  Karvex* first = Karvex::getInstance();
  HardwareContext* firstHw = first->hardware();
  ASSERT_NE(firstHw, nullptr);
  // The Wine adapter is a primary display device: this detection finds none.
  firstHw->primaryDevice.searched = true;
  firstHw->primaryDevice.found = false;
  ASSERT_TRUE(first->initialize(2, 0));
  EXPECT_FALSE(first->isInitialized());
  EXPECT_FALSE(first->hasPrimaryAdapter());
  EXPECT_EQ(firstHw->detectionRuns, 1);
  EXPECT_EQ(first->getGpuRecordCount(), 1);
  // Asked again, the same facade does not detect again.
  EXPECT_TRUE(first->initialize(2, 0));
  EXPECT_EQ(firstHw->detectionRuns, 1);
  EXPECT_EQ(ownHiddenWindows(), 1);
  EXPECT_FALSE(first->shutdown());  // nothing was marked initialised

  Karvex::releaseInstance();
  Karvex* second = Karvex::getInstance();
  HardwareContext* hw = second->hardware();
  ASSERT_NE(hw, nullptr);
  ASSERT_NE(hw, firstHw);
  EXPECT_EQ(hw->detectionRuns, 0);
  ASSERT_TRUE(second->initialize(2, 0));
  // Its own window was probed: detection, context and the primary adapter.
  EXPECT_EQ(hw->detectionRuns, 1);
  EXPECT_TRUE(second->isInitialized());
  EXPECT_TRUE(second->hasPrimaryAdapter());
  EXPECT_TRUE(hw->pixelFormat.contextReady);
  EXPECT_EQ(second->getGpuRecordCount(), 1);
  EXPECT_GT(second->getExtensionCount(), 0);
  EXPECT_EQ(ownHiddenWindows(), 2);

  // Shutdown releases both facades' windows, contexts and vendor libraries.
  ASSERT_TRUE(second->shutdown());
  EXPECT_EQ(ownHiddenWindows(), 0);
  EXPECT_EQ(GetModuleHandleA(nvapiDllName()), nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(FacadeLifecycleAcrossFacades, TheCpuClockIsMeasuredOncePerProcess) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  const int first = k->getCpuSpeedMHz();
  ASSERT_TRUE(k->shutdown());

  // A new facade with a new detection still has the process's measurement.
  Karvex* again = Karvex::getInstance();
  ASSERT_TRUE(again->initialize(2, 0));
  const DWORD before = GetTickCount();
  const int second = again->getCpuSpeedMHz();
  const DWORD took = GetTickCount() - before;
  EXPECT_EQ(second, first);
  EXPECT_LT(took, 300u) << "measured again";
  EXPECT_EQ(again->hardware()->system.cpuSpeedMHz, first);
}

}  // namespace
