// The facade's lifecycle and its answers to bad indices, on the real Wine display driver.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "karvex/Karvex.h"
#include "karvex/karvex_error.h"
#include "karvex/hardware_context.h"
#include "karvex/render_window.h"
#include "tests/support/win_process.h"

using Karvexnm::Karvex;

namespace {

// The "mvDummyRW" window of this process (other test processes may have their own).
HWND ownHiddenWindow() { return static_cast<HWND>(testsupport::findOwnWindowOfClass("mvDummyRW")); }

// The facade is a single object for the whole process, so each test has to leave none behind for
// the next one.
class FacadeLifecycle : public ::testing::Test {
 protected:
  void TearDown() override {
    Karvex* k = Karvex::getInstance();
    // shutdown() answers false for a facade that was never initialised, and that one is released
    // directly. After a test that has already shut down, getInstance() above merely makes a new
    // facade, which goes the same way.
    if (!k->shutdown()) Karvex::releaseInstance();
  }
};

TEST_F(FacadeLifecycle, GetInstanceReturnsOneFacadeWithARenderWindow) {
  Karvex* a = Karvex::getInstance();
  Karvex* b = Karvex::getInstance();
  EXPECT_EQ(a, b);
  ASSERT_NE(a->currentRenderWindow(), nullptr);
  // Version 2.0 is already requested before any call of initialize().
  EXPECT_EQ(a->currentRenderWindow()->requestedMajor(), 2);
  EXPECT_EQ(a->currentRenderWindow()->requestedMinor(), 0);
  EXPECT_FALSE(a->isInitialized());
  EXPECT_FALSE(a->shutdown());  // not initialised yet
}

TEST_F(FacadeLifecycle, InitializeCreatesHiddenWindowAndCurrentContext) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  EXPECT_TRUE(k->isInitialized());
  // The search is limited to windows of this process, so a test program running at the same time
  // cannot supply the handle.
  HWND hidden = ownHiddenWindow();
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(IsWindowVisible(hidden));
  RECT r;
  ASSERT_TRUE(GetWindowRect(hidden, &r));
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right - r.left, 2);
  EXPECT_EQ(r.bottom - r.top, 2);
  // The current context belongs to the calling thread, so this holds for the thread that called
  // initialize().
  EXPECT_NE(wglGetCurrentContext(), nullptr);
  EXPECT_TRUE(k->hardware()->pixelFormat.deviceContextOwnedByWindow);
  EXPECT_TRUE(k->hardware()->pixelFormat.contextReady);
  // The CPU, memory and OS are described during detection.
  EXPECT_GT(std::strlen(k->getCpuName()), 0u);
  EXPECT_GE(k->getCpuCores(), 1);
  EXPECT_GT(k->getPhysicalMemoryKB(), 0u);
  EXPECT_GT(std::strlen(k->getOsName()), 0u);
  EXPECT_EQ(k->hardware()->system.cpuSpeedMHz, 0);  // measured on first request only
}

TEST_F(FacadeLifecycle, SecondInitializeReturnsTrueWithoutNewDetection) {
  Karvex* k = Karvex::getInstance();
  // The long form is used first and both forms are repeated below, so neither of them may start a
  // second detection or replace the window once the facade is initialised.
  ASSERT_TRUE(k->initialize(0, 0, 64, 64, 2, 0));
  Karvexnm::HardwareContext* hw = k->hardware();
  ASSERT_NE(hw, nullptr);
  EXPECT_EQ(hw->detectionRuns, 1);
  HWND hidden = ownHiddenWindow();
  ASSERT_NE(hidden, nullptr);
  EXPECT_TRUE(k->initialize(0, 0, 64, 64, 2, 0));
  EXPECT_TRUE(k->initialize(2, 0));
  EXPECT_EQ(k->hardware(), hw);
  EXPECT_EQ(hw->detectionRuns, 1);
  EXPECT_EQ(ownHiddenWindow(), hidden);
}

TEST_F(FacadeLifecycle, ShutdownReleasesEverythingAndAllowsANewRun) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  // The handle is taken while the window exists; afterwards it serves to ask whether that same
  // window is gone.
  HWND hidden = ownHiddenWindow();
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(k->shutdown());
  EXPECT_FALSE(IsWindow(hidden));
  WNDCLASSA wc;
  // The window class must be unregistered too, not only the window destroyed, so that the next run
  // can register the name again.
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "mvDummyRW", &wc));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);

  // The facade was released: the next one starts uninitialised and works again.
  Karvex* again = Karvex::getInstance();
  EXPECT_FALSE(again->isInitialized());
  // A refused shutdown() must leave the facade usable: the same object is initialised on the next
  // line.
  EXPECT_FALSE(again->shutdown());
  ASSERT_TRUE(again->initialize(2, 0));
  EXPECT_EQ(again->hardware()->detectionRuns, 1);
}

TEST_F(FacadeLifecycle, ASuccessfulInitializeLeavesNoEarlierFailureBehind) {
  // The error is recorded without a facade, so it is kept outside the object and would survive
  // into this run if initialize() did not clear it.
  Karvexnm::recordKarvexError(Karvexnm::kKarvexErrorNoGlContext, "an earlier run's failure");
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  ASSERT_TRUE(k->isInitialized());
  const char* text = nullptr;
  EXPECT_EQ(k->getLastError(&text), 0);
  // No error is reported as code 0 with an empty text, not as a null pointer.
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "");
}

TEST_F(FacadeLifecycle, CpuClockIsMeasuredOnceAndCached) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  const DWORD t0 = GetTickCount();
  const int first = k->getCpuSpeedMHz();
  const DWORD t1 = GetTickCount();
  const int second = k->getCpuSpeedMHz();
  const DWORD t2 = GetTickCount();
  EXPECT_GT(first, 100);
  EXPECT_EQ(first, second);
  // The limit is below 1000 ms because GetTickCount advances in steps of several milliseconds.
  // Unsigned subtraction keeps the difference right even if the counter wraps in between.
  EXPECT_GE(t1 - t0, 900u);  // the one-second measurement
  EXPECT_LT(t2 - t1, 200u);  // the cached value
}

TEST_F(FacadeLifecycle, GettersAnswerBadIndicesSafely) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  // The values are one below the range, the first one past its end, and one far outside. With an
  // empty list the middle one is 0, so even the first index has to be refused.
  const int bad[] = {-1, k->getGpuRecordCount(), 1000};
  for (int i : bad) {
    SCOPED_TRACE(i);
    EXPECT_EQ(k->getGpuName(i), nullptr);
    EXPECT_EQ(k->getGpuCodename(i), nullptr);
    EXPECT_EQ(k->getGpuBiosString(i), nullptr);
    EXPECT_EQ(k->getGpuDriverVersion(i), nullptr);
    EXPECT_EQ(k->getGpuCatalystVersion(i), nullptr);
    EXPECT_EQ(k->getGpuReleaseVersion(i), nullptr);
    EXPECT_EQ(k->getGpuDriverDate(i), nullptr);
    EXPECT_EQ(k->getGpuMemoryType(i), nullptr);
    EXPECT_EQ(k->getGpuBusId(i), -1);
    EXPECT_EQ(k->getGpuMemorySizeMB(i), 0);
    EXPECT_EQ(k->getGpuShaderCores(i), 0);
    EXPECT_EQ(k->getGpuVertexShaders(i), 0);
    EXPECT_EQ(k->getGpuPixelShaders(i), 0);
    EXPECT_EQ(k->getGpuTdpWatts(i), 0);
    EXPECT_EQ(k->getGpuTpcCount(i), 0);
    EXPECT_EQ(k->getGpuSmCount(i), 0);
    EXPECT_EQ(k->getGpuSpCount(i), 0);
    EXPECT_EQ(k->getGpuPerfLevelCount(i), 0u);
    // 77 is a marker: a refused call must leave the caller's variable untouched. The null pointers
    // next to it show that single outputs may be left out.
    std::uint32_t vendor = 77;
    EXPECT_FALSE(k->getGpuPciIds(i, &vendor, nullptr, nullptr, nullptr));
    EXPECT_EQ(vendor, 77u);
    float t = 5.0f;
    EXPECT_FALSE(k->readGpuTemperatures(i, &t, nullptr, nullptr, nullptr));
    EXPECT_FALSE(k->readGpuTemperatureMinima(i, &t, nullptr, nullptr, nullptr));
    EXPECT_FALSE(k->readGpuTemperatureMaxima(i, &t, nullptr, nullptr, nullptr));
    EXPECT_EQ(t, 5.0f);
    EXPECT_FALSE(k->readGpuPerfLevel(i, 0, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(k->readGpuCurrentClocks(i, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(k->readGpuFan(i, nullptr, nullptr));
    EXPECT_FALSE(k->readGpuUsage(i, nullptr, nullptr));
    EXPECT_FALSE(k->readGpuVideoMemory(i, nullptr, nullptr, nullptr));
    // These lists have their own lengths, so a positive index is moved past their end by adding
    // the count: with 200 extensions, 0 becomes 200 and 1000 becomes 1200. Negative ones are
    // passed as they are.
    EXPECT_EQ(k->getExtensionName(i < 0 ? i : k->getExtensionCount() + i), nullptr);
    EXPECT_EQ(k->getMsaaModeSamples(i < 0 ? i : k->getMsaaModeCount() + i), 0);
    EXPECT_EQ(k->getAdlAdapterRecord(i), nullptr);
    EXPECT_EQ(k->getNvMemoryTypeCode(i), 0);
    EXPECT_EQ(k->getMainGpuTemperature(i), 0.0f);
  }
  EXPECT_FALSE(k->hasFeature(48));
  EXPECT_FALSE(k->hasFeature(-1));
  EXPECT_FALSE(k->sortGpusByBusId());  // no vendor library here: the list is empty
}

}  // namespace
