// gpu.exe closing while its refresh thread is stuck inside a driver call: a
// copy of the program beside the NVIDIA doubles, whose usage call blocks for a
// minute. The process must end cleanly once its 2 s wait is over, without
// unloading the driver under the thread that is still inside it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/driver/ui_driver.h"

namespace {

std::string scenario(const char* name) {
  return std::string("ORVANTA_SCENARIO=Z:") + NVIDIA_SCENARIO_DIR + "/" + name;
}

TEST(GpuExit, AProcessWhoseRefreshThreadOutlivesTheWaitEndsWithoutUnloadingUnderIt) {
  // The NVAPI double reports its slow call and any unload during one here.
  const std::string report = uidriver::makeWorkFolder("gpu_exit") + "double-report.txt";
  uidriver::Program app;
  ASSERT_TRUE(app.start(uidriver::programFolder() + "gpu.exe", "",
                        {scenario("nvidia-usage-hangs.ini"), "ORVANTA_DOUBLE_REPORT=" + report}));
  HWND window = app.waitForWindow(uidriver::titleStartsWith("Brontide"), 60000);
  ASSERT_NE(window, nullptr) << "no Brontide window";
  // The refresh thread's static pass reaches the usage call, which blocks.
  ASSERT_TRUE(uidriver::waitUntil(
      [&] { return uidriver::readFile(report).find("slow usage call started") != std::string::npos; },
      30000))
      << "the refresh thread never entered the slow call";

  const DWORD closed = GetTickCount();
  ASSERT_TRUE(PostMessageA(window, WM_CLOSE, 0, 0));
  unsigned long exitCode = 12345;
  ASSERT_TRUE(app.waitForExit(30000, &exitCode)) << "still running long after its 2 s wait";
  const DWORD took = GetTickCount() - closed;
  EXPECT_EQ(exitCode, 0u);  // not a crash code
  // It waited for the thread, and not for the minute-long call.
  EXPECT_GE(took, 1500u);
  EXPECT_LT(took, 20000u);
  EXPECT_EQ(uidriver::readFile(report).find("unloaded during a call"), std::string::npos)
      << "the driver library was unloaded while the refresh thread was inside it:\n"
      << uidriver::readFile(report);
}

}  // namespace
