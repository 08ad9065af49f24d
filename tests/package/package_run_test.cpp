// The monitor from an unpacked release package (tests/package/package_test.sh
// unpacks the zip outside the build tree and names the folder in
// ORVANTA_PACKAGE_DIR): it must start from there with nothing but the
// package's own files and Windows' DLLs, open its window and close cleanly.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"

namespace {

// The unpacked package's top folder, with a trailing backslash; empty when unset.
std::string packageFolder() {
  const char* dir = std::getenv("ORVANTA_PACKAGE_DIR");
  if (dir == nullptr || *dir == '\0') return "";
  std::string folder = dir;
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

// Windows' own folders only: a DLL the program needs must come from its folder.
const std::vector<std::string> kSystemPathOnly = {"PATH=C:\\windows\\system32;C:\\windows",
                                                  "WINEPATH="};

TEST(Package, MonitorRunsFromTheUnpackedFolderAndCloses) {
  const std::string folder = packageFolder();
  ASSERT_FALSE(folder.empty()) << "ORVANTA_PACKAGE_DIR names no folder";
  ASSERT_NE(GetFileAttributesA((folder + "gpu.exe").c_str()), INVALID_FILE_ATTRIBUTES) << folder;

  uidriver::Program gpu;
  ASSERT_TRUE(gpu.start(folder + "gpu.exe", "", kSystemPathOnly, folder));
  HWND main = nullptr;
  const uidriver::WindowMatch isMonitor = uidriver::titleIs("Brontide v0.3.1");
  uidriver::waitUntil(
      [&] {
        for (HWND w : gpu.windows()) {
          if (isMonitor(w)) main = w;
        }
        return main != nullptr || !gpu.running();
      },
      60000);
  unsigned long code = 0;
  if (main == nullptr && !gpu.running() && gpu.waitForExit(0, &code)) {
    FAIL() << "gpu.exe ended before it opened its window, exit code 0x" << std::hex << code
           << " (0xC0000135: a DLL is missing)";
  }
  ASSERT_NE(main, nullptr) << "no \"Brontide v0.3.1\" window within 60 s";

  // Its refresh thread runs a few passes with the window up.
  EXPECT_FALSE(uidriver::waitUntil([&] { return !gpu.running(); }, 3000))
      << "gpu.exe ended by itself";
  ASSERT_TRUE(PostMessageA(main, WM_CLOSE, 0, 0));
  ASSERT_TRUE(gpu.waitForExit(20000, &code)) << "gpu.exe did not end after WM_CLOSE";
  EXPECT_EQ(code, 0u);
}

}  // namespace
