// The GPU / CPU page's Win32 side: dialog 130 from orvanta's resources
// filled through the same fill functions as in the program (the no-driver
// path cannot happen under Wine, so a snapshot says so), and the PhysX probe
// against the PhysXLoader.dll double.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/gpu_page_fill_win32.h"
#include "orvanta/app/pages/gpu_page_texts.h"
#include "orvanta/app/pages/physx_probe.h"
#include "orvanta/resources/gpu_page_ids.h"
#include "tests/support/win_process.h"

namespace {

const GpuPageFill* gFill = nullptr;

INT_PTR CALLBACK TestPageProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    if (gFill != nullptr) ApplyGpuPageFill(dlg, *gFill);
    return TRUE;
  }
  return FALSE;
}

// Dialog 130 created with the fill, as the page procedure does on creation.
// (The page is a child window: a hidden top-level window stands in for the tab control.)
struct Page {
  HWND parent = nullptr;
  HWND dlg = nullptr;
  explicit Page(const GpuPageFill& fill) {
    parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 640, 400, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    gFill = &fill;
    dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PAGE_GPU), parent,
                             TestPageProc, 0);
    gFill = nullptr;
  }
  ~Page() {
    if (dlg) DestroyWindow(dlg);
    if (parent) DestroyWindow(parent);
  }
  std::string text(int id) const {
    char buffer[512] = {};
    GetDlgItemTextA(dlg, id, buffer, sizeof buffer);
    return buffer;
  }
  bool enabled(int id) const { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }
  bool checked(int id) const { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
};

GpuPageSnapshot baseSnapshot() {
  GpuPageSnapshot s;
  s.cpuName = "Intel(R) Xeon(R) Processor";
  s.osDescription = "Windows 7 64-bit build 7601";
  s.physicalMemoryKB = 24u * 1024u * 1024u;  // 24 GB: above the byte count's 4 GB
  s.displayWidth = 1280;
  s.displayHeight = 1024;
  s.displayRefresh = 60;
  s.displayBpp = 32;
  return s;
}

TEST(GpuPageDialog, NoDriverFill) {
  AppContext app{};
  ApplyDefaultValues(app);
  app.physxVersion = 2080300;
  GpuPageSnapshot s = baseSnapshot();
  s.hasDriver = false;
  s.glMajor = 4;
  s.glMinor = 5;
  const GpuPageFill fill = GpuPageNoDriverFillFor(s, app.compute, app.physxVersion, false);
  Page page(fill);
  ASSERT_NE(page.dlg, nullptr) << GetLastError();
  EXPECT_EQ(page.text(IDC_GPU_DRIVERS), "No graphics driver detected!");
  for (int id : {IDC_GPU_RENDERER, IDC_GPU_DEVICE_ID, IDC_GPU_CODENAME, IDC_GPU_MEMORY,
                 IDC_GPU_CORES, IDC_GPU_BIOS, IDC_GPU_GL_EXTENSIONS, IDC_GPU_OPENCL,
                 IDC_GPU_OPENCL_DEVICES, IDC_GPU_CUDA, IDC_GPU_TEMPERATURE}) {
    EXPECT_EQ(page.text(id), "") << id;
  }
  EXPECT_EQ(page.text(IDC_GPU_OPENGL), "Core: 4.5");
  EXPECT_EQ(page.text(IDC_GPU_DISPLAY_MODE), "1280x1024 @ 60 Hz - 32 bpp");
  EXPECT_EQ(page.text(IDC_GPU_SYSTEM_MEMORY), "24576 MB");
  EXPECT_EQ(page.text(IDC_GPU_CPU), "Intel(R) Xeon(R) Processor");
  EXPECT_EQ(page.text(IDC_GPU_OS), "Windows 7 64-bit build 7601");
  EXPECT_EQ(page.text(IDC_GPU_PHYSX_BOX), "PhysX(2080300)");
  EXPECT_FALSE(page.checked(IDC_GPU_PHYSX_BOX));
  EXPECT_EQ(page.text(IDC_GPU_OPENCL_BOX), "OpenCL");
  EXPECT_FALSE(page.checked(IDC_GPU_OPENCL_BOX));
  EXPECT_EQ(fill.temperatureAvailable, 0);
  EXPECT_FALSE(fill.setTitle);
  // The clock fields keep the dialog's own text.
  EXPECT_EQ(page.text(IDC_GPU_CLOCK), "N/A");
}

TEST(GpuPageDialog, AtiFillLeavesTheShaderClockAsCreated) {
  AppContext app{};
  ApplyDefaultValues(app);
  GpuPageSnapshot s = baseSnapshot();
  s.hasDriver = true;
  s.vendorKind = 2;
  s.gpuCount = 1;
  s.atiAdapterCount = 1;
  s.amdSimdCount = 10;
  s.maxGpuClockMhz = 850;
  s.maxMemoryClockMhz = 1200;
  s.maxShaderClockMhz = 999;
  s.maxGpuVoltage = 1.263f;
  const GpuPageFill fill = GpuPageFillFor(s, app.compute, app.physxVersion, true);
  Page page(fill);
  ASSERT_NE(page.dlg, nullptr);
  EXPECT_EQ(page.text(IDC_GPU_CARD_GROUP), "Main video card - CrossFire disabled - 1 adapter(s)");
  EXPECT_EQ(page.text(IDC_GPU_CLOCK), "850.0MHz");
  EXPECT_EQ(page.text(IDC_GPU_MEMORY_CLOCK), "1200.0MHz");
  EXPECT_EQ(page.text(IDC_GPU_SHADER_CLOCK), "N/A");
  EXPECT_EQ(page.text(IDC_GPU_MAX_VDDC), "1.263V");
  EXPECT_FALSE(page.enabled(IDC_GPU_SHADER_CLOCK));
  EXPECT_FALSE(page.enabled(IDC_GPU_SHADER_LABEL));
  EXPECT_FALSE(page.enabled(IDC_GPU_TPC));
  EXPECT_FALSE(page.enabled(IDC_GPU_TPC_LABEL));
  EXPECT_TRUE(page.enabled(IDC_GPU_SM_SIMD));
  EXPECT_EQ(page.text(IDC_GPU_SM_SIMD), "10");
  EXPECT_TRUE(page.checked(IDC_GPU_PHYSX_BOX));
  EXPECT_EQ(page.text(IDC_GPU_PHYSX_BOX), "PhysX(n.a.)");
}

// ---- Caption colours ----
// With the common controls of version 6 (the program's manifest, also this
// test's), a themed group box draws its caption in the theme's colour: the
// page switches theming off for its two coloured boxes.

INT_PTR CALLBACK ColourPageProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    PrepareColouredGroupBoxes(dlg);
    return TRUE;
  }
  if (msg == WM_CTLCOLORSTATIC) {
    return GpuPageStaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
  }
  return FALSE;
}

// Pixels of the group box's caption strip in a colour.
int CaptionPixels(HWND group, COLORREF colour) {
  RECT r{};
  GetClientRect(group, &r);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
  HGDIOBJ old = SelectObject(mem, bitmap);
  SendMessageA(group, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT | PRF_ERASEBKGND);
  int count = 0;
  for (int y = 0; y < 16 && y < r.bottom; ++y) {
    for (int x = 0; x < 200 && x < r.right; ++x) {
      if (GetPixel(mem, x, y) == colour) ++count;
    }
  }
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return count;
}

TEST(GpuPageDialog, VendorColoursReachTheCaptions) {
  // The NVIDIA colours: white on green; the brush of the caption strip.
  gApp.captionTextColour = RGB(255, 255, 255);
  gApp.captionBackColour = RGB(0, 150, 0);
  gApp.groupBoxBrush = CreateSolidBrush(RGB(200, 200, 200));
  // Hidden: the captions are painted into a memory bitmap, and no window
  // of this test lies over the windows of others.
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 700, 450, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  HWND dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_PAGE_GPU), parent,
                                ColourPageProc, 0);
  ASSERT_NE(dlg, nullptr);
  for (int id : {IDC_GPU_CARD_GROUP, IDC_GPU_CLOCK_GROUP}) {
    EXPECT_GT(CaptionPixels(GetDlgItem(dlg, id), RGB(255, 255, 255)), 20) << id << ": no white caption text";
    EXPECT_GT(CaptionPixels(GetDlgItem(dlg, id), RGB(200, 200, 200)), 20) << id << ": no caption brush";
  }
  // The uncoloured box keeps the default look.
  EXPECT_EQ(CaptionPixels(GetDlgItem(dlg, IDC_GPU_SYSTEM_GROUP), RGB(255, 255, 255)), 0);
  DestroyWindow(dlg);
  DestroyWindow(parent);
  DeleteObject(gApp.groupBoxBrush);
  gApp.groupBoxBrush = nullptr;
}

// ---- PhysX probe ----

std::string doubleFolder() {
  std::string folder = "Z:" ORVANTA_PHYSX_TEST_DIR "\\";
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  return folder;
}

struct PhysxScenario {
  std::string ini, reportFile;
  explicit PhysxScenario(const char* body) {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    const std::string base = std::string(temp) + "orvanta-physx-" + std::to_string(GetCurrentProcessId());
    ini = base + ".ini";
    reportFile = base + ".report";
    FILE* f = std::fopen(ini.c_str(), "w");
    std::fputs(body, f);
    std::fclose(f);
    DeleteFileA(reportFile.c_str());
    SetEnvironmentVariableA("ORVANTA_SCENARIO", ini.c_str());
    SetEnvironmentVariableA("ORVANTA_DOUBLE_REPORT", reportFile.c_str());
  }
  ~PhysxScenario() {
    SetEnvironmentVariableA("ORVANTA_SCENARIO", nullptr);
    SetEnvironmentVariableA("ORVANTA_DOUBLE_REPORT", nullptr);
    DeleteFileA(ini.c_str());
    DeleteFileA(reportFile.c_str());
  }
  std::string report() const { return testsupport::readWholeFile(reportFile); }
};

TEST(PhysxProbe, Scenarios) {
  const std::string loader = doubleFolder() + "PhysXLoader.dll";
  const struct {
    const char* scenario;
    bool available;
    const char* report;
  } cases[] = {
      {"[physx]\ncreate_fails = 1\n", false, "create refused\n"},
      {"[physx]\nhw_version = 0\n", false, "create\nhw_version\nrelease\n"},
      {"[physx]\nhw_version = 1\n", true, "create\nhw_version\nrelease\n"},
  };
  for (const auto& c : cases) {
    PhysxScenario scenario(c.scenario);
    EXPECT_EQ(ProbePhysxHardwareWith(loader.c_str()), c.available) << c.scenario;
    EXPECT_EQ(scenario.report(), c.report) << c.scenario;
    // The loader is not kept loaded.
    EXPECT_EQ(GetModuleHandleA(loader.c_str()), nullptr);
  }
}

TEST(PhysxProbe, MissingLoaderIsNotAvailable) {
  EXPECT_FALSE(ProbePhysxHardwareWith("orvanta-no-such-physx-loader.dll"));
  EXPECT_FALSE(ProbePhysxHardwareWith((doubleFolder() + "missing\\PhysXLoader.dll").c_str()));
}

// The program's probe finds the loader by name and asks PhysX only once.
TEST(PhysxProbe, FirstAnswerIsRemembered) {
  ASSERT_TRUE(SetDllDirectoryA(doubleFolder().c_str()));
  {
    PhysxScenario scenario("[physx]\nhw_version = 2\n");
    EXPECT_TRUE(ProbePhysxHardware());
    EXPECT_EQ(scenario.report(), "create\nhw_version\nrelease\n");
  }
  {
    PhysxScenario scenario("[physx]\ncreate_fails = 1\n");
    EXPECT_TRUE(ProbePhysxHardware());
    EXPECT_EQ(scenario.report(), "") << "PhysX was asked again";
  }
  SetDllDirectoryA(nullptr);
}

}  // namespace
