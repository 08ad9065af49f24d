// The CUDA page, the OpenCL page and the "OpenCL detailed information"
// dialog of orvanta.exe, driven through its windows under Wine. The cases
// run where their runtime exists (each ctest entry filters its own):
//   PagesPocl.*       64-bit build, Wine's OpenCL.dll reaching PoCL, compared with clinfo;
//   PagesNoPlatform.* 32-bit build, where OpenCL.dll loads but has no platform;
//   PagesDisabled.*   both builds, "/disable_cl_support";
//   PagesDoubles.*    both builds, a copy of orvanta.exe next to the OpenCL.dll
//                     and nvcuda.dll test doubles (WINEDLLOVERRIDES=opencl=n,b).
// Screenshots of the pages and the dialog land in screenshots/ next to this program.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/compute/clinfo_values.h"
#include "tests/driver/ui_driver.h"

namespace {

// Covers the whole way from starting the process to its main window, so it is far longer than the
// waits for a single change on a page.
constexpr unsigned kStartTimeoutMs = 60000;
// The tab control. Its pages are child dialogs of it, which is how the tests reach them.
constexpr int kTabs = 1000;
constexpr int kCudaTab = 2;
constexpr int kOpenClTab = 3;

// CUDA page
constexpr int kCudaCount = 1178;
constexpr int kCudaDevices = 1153;
// Every label has the id just below that of its value, for instance 1158 for the memory in 1159.
// The two arrays are in different orders, though, so an entry here does not belong to the entry at
// the same index below. They are meant to be walked, not paired.
constexpr int kCudaLabels[] = {1154, 1156, 1160, 1158, 1162, 1176, 1164,
                               1168, 1170, 1166, 1174, 1172, 1179};
constexpr int kCudaValues[] = {1155, 1157, 1159, 1161, 1163, 1165, 1167,
                               1169, 1171, 1173, 1175, 1177, 1180};
// Both compute pages use these two ids for links with different texts, so they have to be looked
// up on a page and not on the main window.
constexpr int kMakerLink = 1142;
constexpr int kVendorLink = 1143;

// OpenCL page
constexpr int kClCount = 1186;
constexpr int kClPlatforms = 1183;
constexpr int kClPlatformVersion = 1188;
constexpr int kClDeviceCount = 1195;
constexpr int kClDevices = 1194;
constexpr int kClDetails = 1144;
constexpr int kClGpuList = 1237;
constexpr int kClCpuList = 1238;
constexpr int kClType = 1199;
constexpr int kClDeviceVersion = 1205;
constexpr int kClDriverVersion = 1207;
constexpr int kClComputeUnits = 1209;
constexpr int kClClock = 1211;
constexpr int kClGlobalMemory = 1215;
constexpr int kClExtensions = 1192;
constexpr int kClWorkItems = 1197;
constexpr int kClWorkGroup = 1190;
// Every field that shows a value of the selected platform or device. The control one id below each
// of them is checked along with it when nothing is available, so a new entry must follow that
// numbering.
constexpr int kClValues[] = {1188, 1195, 1199, 1205, 1207, 1209, 1211, 1215,
                             1219, 1221, 1217, 1201, 1223, 1192, 1197, 1190};

// Details dialog
constexpr int kDetailList = 1225;

// Turns the Linux folder set at build time into one that Wine can open: "/b/tests" becomes
// "Z:\\b\\tests\\". The closing backslash lets callers append file names directly.
std::string programFolderOf(const char* configured) {
  std::string folder = "Z:";
  folder += configured;
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

// Reads a list box of another process. The text can be fetched into a local buffer because Windows
// itself carries standard list box messages across processes; tooltip messages get no such help,
// and toolTipsOf has to work differently.
std::vector<std::string> listBoxItems(HWND dialog, int id) {
  std::vector<std::string> items;
  HWND list = GetDlgItem(dialog, id);
  if (list == nullptr) return items;
  // Wide messages: the ANSI ones hand back only the first character across processes.
  const LRESULT count = uidriver::sendW(list, LB_GETCOUNT, 0, 0, -1);
  // A failed count of -1 simply gives no rounds, and the result is an empty list.
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = uidriver::sendW(list, LB_GETTEXTLEN, i, 0, -1);
    if (length < 0) continue;
    // LB_GETTEXTLEN does not count the closing zero, and LB_GETTEXT is told no buffer size, so the
    // extra element is needed to keep the write inside the vector.
    std::vector<WCHAR> wide(static_cast<std::size_t>(length) + 1, 0);
    uidriver::sendW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()), -1);
    char text[1024] = {};
    // One byte less than the buffer is offered, so the zero at its end stays, even for a text that
    // does not fit.
    WideCharToMultiByte(1252, 0, wide.data(), -1, text, sizeof text - 1, nullptr, nullptr);
    items.push_back(text);
  }
  return items;
}

// Saves the window as the screen shows it (a 24-bit BMP).
void saveWindowPicture(HWND window, const char* name) {
  // From the second picture on the folder exists already, so the result is not looked at.
  CreateDirectoryA((uidriver::programFolder() + "screenshots").c_str(), nullptr);
  const std::string path = uidriver::programFolder() + "screenshots\\" + name;
  RECT r{};
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // The window belongs to another process, which does the painting itself. The pause after this
  // call gives it time to finish before the screen is copied.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);
  // The source is the screen and not the window's own device context, so anything lying over the
  // window appears in the picture too.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // A positive height means that the rows run from bottom to top. BMP files store them the same
  // way, so the bits can be written out unchanged.
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // The bitmap has to be taken out of the device context before DeleteObject, which cannot delete
  // one that is still selected.
  SelectObject(memory, old);
  // Rows of a bitmap are padded to a multiple of four bytes: 5 pixels need 15 bytes and take 16.
  // The file size and the write below both use this padded length.
  const DWORD stride = ((static_cast<DWORD>(w) * 3 + 3) & ~3u);
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // A 24-bit bitmap has no colour table, so the pixels follow directly after the two headers.
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = fh.bfOffBits + stride * static_cast<DWORD>(h);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&fh, sizeof fh, 1, f);
    std::fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f);
    std::fwrite(bits, stride, static_cast<std::size_t>(h), f);
    std::fclose(f);
  }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// A control that does not exist counts as not enabled.
bool enabled(HWND dialog, int id) {
  HWND c = GetDlgItem(dialog, id);
  return c != nullptr && IsWindowEnabled(c);
}

// One run of orvanta.exe in a folder of its own.
struct Orvanta {
  uidriver::Program app;
  // The program's own work folder; the trace log is read from here.
  std::string folder;
  HWND main = nullptr;
  HWND cuda = nullptr;
  HWND opencl = nullptr;

  // Starts the program and finds its main window and both compute pages. False means that one of
  // them is missing, so tests assert the result before they use any of the handles.
  bool start(const std::string& exeFolder, const std::string& tag, const std::string& args = "",
             const std::vector<std::string>& env = {}) {
    folder = uidriver::makeWorkFolder(tag);
    if (!app.start(exeFolder + "orvanta.exe", args, env, folder)) return false;
    main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
    if (main == nullptr) return false;
    // The pages are recognised by a list that no other page of interest holds, not by their
    // position. All of them can be found before their tab has ever been selected.
    for (HWND page : uidriver::childDialogs(uidriver::control(main, kTabs))) {
      if (GetDlgItem(page, kCudaDevices) != nullptr) cuda = page;
      if (GetDlgItem(page, kClPlatforms) != nullptr) opencl = page;
    }
    return cuda != nullptr && opencl != nullptr;
  }
  // Returns nothing because the ASSERT macros need a void function. A failure is recorded and ends
  // this function, but the calling test carries on.
  void showTab(int tab, HWND page) {
    ASSERT_TRUE(uidriver::selectTab(uidriver::control(main, kTabs), tab));
    // The switch happens in the other process, so the page may become visible a little after the
    // tab was selected.
    ASSERT_TRUE(uidriver::waitUntil([&] { return IsWindowVisible(page) != FALSE; }, 3000));
  }
  // Opens the details dialog; null when it does not appear.
  HWND openDetails() {
    if (!uidriver::clickButton(opencl, kClDetails)) return nullptr;
    return app.waitForWindow(uidriver::titleIs("Orvanta - OpenCL Information"), 10000);
  }
  bool closeDetails(HWND details) {
    if (!uidriver::clickButton(details, IDOK)) return false;
    // Waiting for the window to vanish matters: the next openDetails searches by title and could
    // otherwise find the dialog that is just closing.
    return uidriver::waitUntil([&] { return !IsWindow(details); }, 5000);
  }
  // Read after quit, when the program has written its last lines, the shutdown message among them.
  std::string traceLog() const { return uidriver::readFile(folder + "Orvanta_trace.log"); }
  // Presses the main window's OK button and waits for the process to end. It returns the exit
  // code, or -1 when the button or the exit fails, so a check for 0 covers both.
  long quit() {
    if (!uidriver::clickButton(main, IDOK)) return -1;
    unsigned long code = 0;
    return app.waitForExit(20000, &code) ? static_cast<long>(code) : -1;
  }
};


// ---- Tooltips of value fields too narrow for their text ----

constexpr int kGpuOpenCl = 1038, kGpuCuda = 1040;

// The GPU / CPU page (the dialog that holds the OpenCL and CUDA fields).
HWND gpuPageOf(HWND main) {
  for (HWND page : uidriver::childDialogs(uidriver::control(main, kTabs))) {
    // Two ids are asked for, so a page that happens to hold one of them is not taken for this one.
    if (GetDlgItem(page, kGpuOpenCl) != nullptr && GetDlgItem(page, kGpuCuda) != nullptr) return page;
  }
  return nullptr;
}

struct ToolTip {
  HWND control;
  std::string text;
};

// Carries the process looked for into the EnumWindows callback and the tooltips found back out of
// it.
struct TipSearch {
  DWORD pid;
  std::vector<HWND> tips;
};

BOOL CALLBACK collectTips(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<TipSearch*>(p);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  // Tooltips are top-level windows, and other programs have theirs too, so the class alone is not
  // enough: the window must belong to the process under test.
  if (pid == s->pid && lstrcmpiA(cls, TOOLTIPS_CLASSA) == 0) s->tips.push_back(w);
  // TRUE keeps the enumeration going; the program may have several tooltip windows.
  return TRUE;
}

// Every tool of the program's tooltip windows: the control it belongs to
// and its text (read through the program's memory).
std::vector<ToolTip> toolTipsOf(DWORD processId) {
  TipSearch search{processId, {}};
  EnumWindows(collectTips, reinterpret_cast<LPARAM>(&search));
  std::vector<ToolTip> tools;
  // The tooltip messages carry a pointer, and Windows does not translate it for another process.
  // The structure must therefore lie in the program's own memory, which takes the rights to
  // allocate, read and write there.
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId);
  if (process == nullptr) return tools;
  constexpr SIZE_T kText = 1024;
  // One block holds the structure at its start and the text right behind it. The structure
  // contains pointers and is copied byte for byte, so this test and orvanta.exe must both be
  // 32-bit or both 64-bit.
  char* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, sizeof(TOOLINFOW) + kText, MEM_COMMIT, PAGE_READWRITE));
  for (HWND tip : search.tips) {
    if (remote == nullptr) break;
    const LRESULT count = SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      TOOLINFOA info{};
      // The first version of the structure, without the fields added later. Older common controls
      // reject a size that they do not know.
      info.cbSize = TTTOOLINFOA_V1_SIZE;
      // An address in the program's memory, not in this one: the tooltip control writes the text
      // there.
      info.lpszText = remote + sizeof(TOOLINFOW);
      const char empty[1] = {0};
      SIZE_T done = 0;
      WriteProcessMemory(process, remote, &info, sizeof info, &done);
      // Clears the text left by the tool before, which would otherwise be taken for this one's if
      // nothing were written.
      WriteProcessMemory(process, remote + sizeof(TOOLINFOW), empty, 1, &done);
      if (!SendMessageA(tip, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(remote))) continue;
      // The "A" forms copy at most 80 characters: the whole text comes from
      // TTM_GETTEXTW, given the buffer's size in characters.
      ReadProcessMemory(process, remote, &info, sizeof info, &done);
      TOOLINFOW wide{};
      wide.cbSize = TTTOOLINFOW_V1_SIZE;
      // Window and id together name the tool whose text is wanted. Both were filled in by the
      // enumeration just before.
      wide.hwnd = info.hwnd;
      wide.uId = info.uId;
      wide.lpszText = reinterpret_cast<wchar_t*>(remote + sizeof(TOOLINFOW));
      WriteProcessMemory(process, remote, &wide, sizeof wide, &done);
      // The size is in characters: 1024 bytes hold 512 of them.
      SendMessageW(tip, TTM_GETTEXTW, kText / sizeof(wchar_t), reinterpret_cast<LPARAM>(remote));
      wchar_t text[kText / sizeof(wchar_t)] = {};
      // Two bytes fewer than the buffer are read, so its last character stays zero and the text
      // ends inside it.
      ReadProcessMemory(process, remote + sizeof(TOOLINFOW), text, sizeof text - sizeof(wchar_t),
                        &done);
      char narrow[kText] = {};
      WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
      // The id is taken as a window handle, which holds for tools registered for a whole control.
      // A tool with a plain number as id would match no control in tipOf.
      tools.push_back({reinterpret_cast<HWND>(info.uId), narrow});
    }
  }
  // MEM_RELEASE requires a size of 0 and gives back the whole block.
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return tools;
}

// The tip text of a control; "(none)" when it has no tip.
std::string tipOf(const std::vector<ToolTip>& tools, HWND control) {
  for (const ToolTip& t : tools) {
    if (t.control == control) return t.text;
  }
  return "(none)";
}

// Compares whole lines, with tabs and dashes. A check that such a line is absent therefore says
// nothing about longer lines that contain it.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Every control of the page that shows a value or a list is disabled and empty.
void expectNoOpenCl(HWND page) {
  EXPECT_EQ(uidriver::controlText(page, kClCount), "Number of CL platforms: 0");
  for (int id : {kClPlatforms, kClDevices, kClDetails, kClGpuList, kClCpuList}) {
    EXPECT_FALSE(enabled(page, id)) << id;
  }
  for (int id : kClValues) {
    EXPECT_FALSE(enabled(page, id)) << id;
    EXPECT_EQ(uidriver::controlText(page, id), "") << id;
    // The control below a value is its label, with one exception: below the device count (1195)
    // lies the device list (1194), which has to be disabled as well.
    EXPECT_FALSE(enabled(page, id - 1)) << "label " << id - 1;
  }
  EXPECT_TRUE(uidriver::comboItems(page, kClPlatforms).empty());
}

void expectNoCuda(HWND page) {
  EXPECT_EQ(uidriver::controlText(page, kCudaCount), "Number of CUDA devices: 0");
  EXPECT_FALSE(enabled(page, kCudaDevices));
  for (int id : kCudaLabels) EXPECT_FALSE(enabled(page, id)) << id;
  for (int id : kCudaValues) EXPECT_EQ(uidriver::controlText(page, id), "") << id;
  // The links do not depend on a device, so they stay usable on a page that is otherwise empty.
  EXPECT_TRUE(enabled(page, kMakerLink));
  EXPECT_EQ(uidriver::controlText(page, kMakerLink), "CUDA @ Pelwick");
  EXPECT_EQ(uidriver::controlText(page, kVendorLink), "CUDA @ NVIDIA");
}

// ---- 64-bit: PoCL through Wine's OpenCL.dll ----

TEST(PagesPocl, TheOpenClPageAndTheDetailsShowWhatClinfoReports) {
  const clinfo::Values cl = clinfo::read();
  // Stops the test at once, because the lines below read the values with at(), which throws when a
  // name is missing.
  ASSERT_FALSE(cl.empty()) << "no clinfo values (ORVANTA_CLINFO_RAW)";
  Orvanta run;
  ASSERT_TRUE(run.start(programFolderOf(ORVANTA_BIN_DIR), "pocl"));
  HWND page = run.opencl;
  run.showTab(kOpenClTab, page);

  EXPECT_EQ(uidriver::controlText(page, kClCount), "Number of CL platforms: 1");
  EXPECT_EQ(uidriver::comboItems(page, kClPlatforms),
            std::vector<std::string>{"1: " + cl.at("CL_PLATFORM_NAME")});
  EXPECT_EQ(uidriver::controlText(page, kClPlatformVersion),
            cl.at("CL_PLATFORM_VERSION") + " " + cl.at("CL_PLATFORM_PROFILE"));
  EXPECT_EQ(uidriver::controlText(page, kClDeviceCount), "Number of CL devices: 1");
  EXPECT_EQ(uidriver::comboItems(page, kClDevices),
            std::vector<std::string>{"1: " + cl.at("CL_DEVICE_NAME")});
  EXPECT_EQ(uidriver::controlText(page, kClType), "CPU");
  EXPECT_EQ(uidriver::controlText(page, kClDeviceVersion), cl.at("CL_DEVICE_VERSION"));
  EXPECT_EQ(uidriver::controlText(page, kClDriverVersion), cl.at("CL_DRIVER_VERSION"));
  EXPECT_EQ(uidriver::controlText(page, kClComputeUnits), cl.at("CL_DEVICE_MAX_COMPUTE_UNITS"));
  EXPECT_EQ(uidriver::controlText(page, kClClock), cl.at("CL_DEVICE_MAX_CLOCK_FREQUENCY") + "MHz");
  // Whole megabytes and kilobytes, rounded down as on the page, so that the texts can be compared
  // exactly.
  const unsigned long long globalMb = clinfo::number(cl, "CL_DEVICE_GLOBAL_MEM_SIZE") / 1048576;
  const unsigned long long cacheKb = clinfo::number(cl, "CL_DEVICE_GLOBAL_MEM_CACHE_SIZE") / 1024;
  EXPECT_EQ(uidriver::controlText(page, kClGlobalMemory),
            std::to_string(globalMb) + "MB (Cache: " + std::to_string(cacheKb) + "KB)");
  EXPECT_EQ(uidriver::controlText(page, kClWorkGroup), cl.at("CL_DEVICE_MAX_WORK_GROUP_SIZE"));
  std::string sizes = cl.at("CL_DEVICE_MAX_WORK_ITEM_SIZES");
  // Turns "64 32" into "64 x 32". The search goes on three characters later, behind the inserted
  // text; starting any earlier would find the blank after the "x" and replace it again without
  // end.
  for (std::size_t p = sizes.find(' '); p != std::string::npos; p = sizes.find(' ', p + 3)) {
    sizes.replace(p, 1, " x ");
  }
  EXPECT_EQ(uidriver::controlText(page, kClWorkItems), sizes);
  // A set drops the order and repeated names, so the page is compared with the number of distinct
  // extensions that Wine lets through.
  std::set<std::string> extensions;
  for (const std::string& e : clinfo::words(cl.at("CL_DEVICE_EXTENSIONS"))) {
    if (!clinfo::hiddenByWine(e)) extensions.insert(e);
  }
  EXPECT_EQ(uidriver::controlText(page, kClExtensions), std::to_string(extensions.size()));
  // The CPU list names the one device; there is no GPU to choose.
  EXPECT_EQ(uidriver::comboItems(page, kClCpuList), std::vector<std::string>{"dev 0"});
  EXPECT_EQ(uidriver::comboSelection(page, kClCpuList), 0);
  EXPECT_TRUE(enabled(page, kClCpuList));
  EXPECT_FALSE(enabled(page, kClGpuList));
  EXPECT_TRUE(uidriver::comboItems(page, kClGpuList).empty());
  EXPECT_EQ(uidriver::controlText(page, kMakerLink), "OpenCL @ Pelwick");
  EXPECT_EQ(uidriver::controlText(page, kVendorLink), "OpenCL @ Khronos");
  EXPECT_EQ(uidriver::controlText(page, kClDetails), "More OpenCL information...");
  saveWindowPicture(run.main, "opencl_page_pocl.bmp");

  HWND details = run.openDetails();
  ASSERT_NE(details, nullptr) << "no details dialog";
  const std::vector<std::string> lines = listBoxItems(details, kDetailList);
  EXPECT_EQ(lines.front(), "- CL_DEVICE_NAME: " + cl.at("CL_DEVICE_NAME"));
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_TYPE: CPU"));
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_MAX_COMPUTE_UNITS: " + cl.at("CL_DEVICE_MAX_COMPUTE_UNITS")));
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_GLOBAL_MEM_SIZE: " + std::to_string(globalMb) + "MB"));
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_MAX_WORK_GROUP_SIZE: " + cl.at("CL_DEVICE_MAX_WORK_GROUP_SIZE")));
  EXPECT_TRUE(hasLine(lines, "\t- Number: " + std::to_string(extensions.size())));
  // Names are collected from the indented lines and cut after the tab, dash and blank. Comparing
  // the two sets reports an extension that is missing as well as one that should not be shown.
  std::set<std::string> shown;
  for (const std::string& l : lines) {
    if (l.rfind("\t- cl_", 0) == 0) shown.insert(l.substr(3));
  }
  EXPECT_EQ(shown, extensions);
  // The last line is checked to show that the list was filled to its end. Its value is left open.
  EXPECT_EQ(lines.back().rfind("- CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE: ", 0), 0u);
  saveWindowPicture(details, "opencl_details_pocl.bmp");
  ASSERT_TRUE(run.closeDetails(details));

  run.showTab(kCudaTab, run.cuda);
  expectNoCuda(run.cuda);
  saveWindowPicture(run.main, "cuda_page_none.bmp");
  // Quitting comes before reading the log, because the shutdown line checked below is written on
  // the way out.
  EXPECT_EQ(run.quit(), 0);
  const std::string log = run.traceLog();
  EXPECT_NE(log.find("[INFO] Found 1 OpenCL-capable platform."), std::string::npos) << log;
  EXPECT_NE(log.find("[INFO] Found 1 OpenCL-capable devices for platform " +
                     cl.at("CL_PLATFORM_NAME") + "."),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[INFO] Could not find nvcuda.dll."), std::string::npos) << log;
  EXPECT_NE(log.find("[INFO] Orvanta shutdown ok."), std::string::npos) << log;
}

// ---- 32-bit: OpenCL.dll loads, clGetPlatformIDs fails ----

TEST(PagesPocl, LongVersionAndDeviceTextsHaveATipWithTheWholeText) {
  Orvanta run;
  ASSERT_TRUE(run.start(programFolderOf(ORVANTA_BIN_DIR), "pocl"));
  HWND gpu = gpuPageOf(run.main);
  ASSERT_NE(gpu, nullptr);
  Sleep(1000);
  saveWindowPicture(run.main, "gpu_page_pocl.bmp");
  // All tips are gathered in one go, also those of pages not shown yet: the OpenCL tab is selected
  // further down.
  const std::vector<ToolTip> tools = toolTipsOf(run.app.processId());
  // PoCL's OpenCL line ends with the device: " - CU: <n> @ <clock>MHz (CPU)".
  const std::string openCl = uidriver::controlText(gpu, kGpuOpenCl);
  EXPECT_NE(openCl.find(" - CU: "), std::string::npos) << openCl;
  // The tip has to repeat the field's text in full, so whatever the field cuts off on the screen
  // can be read there.
  EXPECT_EQ(tipOf(tools, GetDlgItem(gpu, kGpuOpenCl)), openCl);
  const std::string version = uidriver::controlText(run.opencl, kClPlatformVersion);
  EXPECT_NE(version.find("FULL_PROFILE"), std::string::npos) << version;
  EXPECT_EQ(tipOf(tools, GetDlgItem(run.opencl, kClPlatformVersion)), version);
  run.showTab(kOpenClTab, run.opencl);
  saveWindowPicture(run.main, "opencl_page_pocl_version.bmp");
  EXPECT_EQ(run.quit(), 0);
}

TEST(PagesNoPlatform, TheOpenClPageSaysThereIsNoPlatform) {
  Orvanta run;
  ASSERT_TRUE(run.start(programFolderOf(ORVANTA_BIN_DIR), "no-platform"));
  run.showTab(kOpenClTab, run.opencl);
  expectNoOpenCl(run.opencl);
  saveWindowPicture(run.main, "opencl_page_none.bmp");
  run.showTab(kCudaTab, run.cuda);
  expectNoCuda(run.cuda);
  EXPECT_EQ(run.quit(), 0);
  const std::string log = run.traceLog();
  // The runtime was found; it has no platform.
  EXPECT_EQ(log.find("Could not find OpenCL.dll."), std::string::npos) << log;
  EXPECT_EQ(log.find("OpenCL-capable"), std::string::npos) << log;
}

// ---- Both builds: the query switched off ----

TEST(PagesDisabled, DisableClSupportListsNoPlatformEvenWithARuntime) {
  Orvanta run;
  ASSERT_TRUE(run.start(programFolderOf(ORVANTA_BIN_DIR), "cl-disabled", "/disable_cl_support"));
  // The tab is not opened first: texts and enabled states can be read from a hidden page too.
  expectNoOpenCl(run.opencl);
  EXPECT_EQ(run.quit(), 0);
  const std::string log = run.traceLog();
  // Stricter than a count of zero: with the option the log may not mention OpenCL at all, not even
  // that the library was not found.
  EXPECT_EQ(log.find("OpenCL"), std::string::npos) << log;
  EXPECT_NE(log.find("[INFO] Orvanta shutdown ok."), std::string::npos) << log;
}

// ---- Both builds: the test doubles ----

std::string scenario(const std::string& tag, const std::vector<const char*>& parts) {
  const std::string doubles = programFolderOf(ORVANTA_COMPUTE_TEST_DIR);
  std::string text;
  // Both doubles are pointed to one file by a single variable, so the parts are joined. The line
  // break keeps the last line of one part from running into the first line of the next.
  for (const char* part : parts) text += uidriver::readFile(doubles + "scenarios\\" + part) + "\n";
  // A folder of its own, apart from the one in which the program runs and writes its log.
  const std::string path = uidriver::makeWorkFolder(tag + "-scenario") + "compute.ini";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  return path;
}

TEST(PagesDoubles, TwoPlatformsThreeKindsOfDeviceAndTwoCudaDevices) {
  Orvanta run;
  const std::string ini = scenario("doubles", {"opencl-two-platforms.ini", "cuda-two-devices.ini"});
  // Starts the copy of orvanta.exe that lies beside the doubles, since a program's own folder is
  // searched first for its libraries.
  ASSERT_TRUE(run.start(programFolderOf(ORVANTA_COMPUTE_TEST_DIR), "doubles", "",
                        {"ORVANTA_SCENARIO=" + ini}));
  HWND page = run.opencl;
  run.showTab(kOpenClTab, page);
  EXPECT_EQ(uidriver::controlText(page, kClCount), "Number of CL platforms: 2");
  EXPECT_EQ(uidriver::comboItems(page, kClPlatforms),
            (std::vector<std::string>{"1: NVIDIA CUDA", "2: Simulated CPU Platform"}));
  EXPECT_EQ(uidriver::controlText(page, kClPlatformVersion), "OpenCL 1.1 CUDA 4.2.1 FULL_PROFILE");
  EXPECT_EQ(uidriver::comboItems(page, kClDevices),
            (std::vector<std::string>{"1: GeForce GTX 480", "2: Tesla C2070",
                                      "3: Simulated Accelerator"}));
  // The GPU list holds platform 0's two GPUs; platform 0 has no CPU device,
  // so the CPU list is empty and disabled (the CPU of the second platform is
  // not offered: the launcher checks the first platform only).
  EXPECT_EQ(uidriver::comboItems(page, kClGpuList), (std::vector<std::string>{"dev 0", "dev 1"}));
  EXPECT_TRUE(uidriver::comboItems(page, kClCpuList).empty());
  EXPECT_FALSE(enabled(page, kClCpuList));
  EXPECT_EQ(uidriver::controlText(page, kClType), "GPU");
  EXPECT_EQ(uidriver::controlText(page, kClWorkItems), "1024 x 1024 x 64");
  // The five names of the first GPU's own list, not the four of its platform.
  EXPECT_EQ(uidriver::controlText(page, kClExtensions), "5");
  saveWindowPicture(run.main, "opencl_page_doubles.bmp");

  HWND details = run.openDetails();
  ASSERT_NE(details, nullptr);
  std::vector<std::string> lines = listBoxItems(details, kDetailList);
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_VENDOR_ID: 0x10DE"));
  EXPECT_TRUE(hasLine(lines, "- CL_NV_DEVICE_REGISTERS_PER_BLOCK: 32768"));
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_LOCAL_MEM_TYPE: Local (scratchpad)"));
  EXPECT_TRUE(hasLine(lines, "\t- CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE"));
  saveWindowPicture(details, "opencl_details_doubles.bmp");
  ASSERT_TRUE(run.closeDetails(details));

  // The Tesla: 6 GB, a work-group maximum of 16.
  ASSERT_TRUE(uidriver::selectComboItem(page, kClDevices, 1));
  // Only the start of the text is compared, since the cache size follows it. Once it has changed,
  // the page has moved on to the Tesla and the next field can be read without another wait.
  EXPECT_TRUE(uidriver::waitUntil(
      [&] { return uidriver::controlText(page, kClGlobalMemory).rfind("6144MB", 0) == 0; }, 3000))
      << uidriver::controlText(page, kClGlobalMemory);
  EXPECT_EQ(uidriver::controlText(page, kClWorkGroup), "16");
  // The accelerator shows its own type, not the GPU's before it.
  ASSERT_TRUE(uidriver::selectComboItem(page, kClDevices, 2));
  EXPECT_TRUE(uidriver::waitUntil(
      [&] { return uidriver::controlText(page, kClType) == "ACCELERATOR"; }, 3000))
      << uidriver::controlText(page, kClType);
  details = run.openDetails();
  ASSERT_NE(details, nullptr);
  lines = listBoxItems(details, kDetailList);
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_NAME: Simulated Accelerator"));
  EXPECT_TRUE(hasLine(lines, "- CL_DEVICE_TYPE: ACCELERATOR"));
  // A device without the NVIDIA attributes must leave these lines out. The zero in its record
  // means "not asked" and may not appear as a value.
  EXPECT_FALSE(hasLine(lines, "- CL_NV_DEVICE_WARP_SIZE: 0"));
  ASSERT_TRUE(run.closeDetails(details));
  // The second platform: its CPU, whose extension text has no trailing space.
  ASSERT_TRUE(uidriver::selectComboItem(page, kClPlatforms, 1));
  EXPECT_TRUE(uidriver::waitUntil(
      [&] { return uidriver::controlText(page, kClType) == "CPU"; }, 3000));
  EXPECT_EQ(uidriver::controlText(page, kClDeviceCount), "Number of CL devices: 1");
  // Three names, although the text separates some of them by several blanks. Splitting at each
  // single blank would count empty names too, and the details list below is checked for such an
  // empty line.
  EXPECT_EQ(uidriver::controlText(page, kClExtensions), "3");
  details = run.openDetails();
  ASSERT_NE(details, nullptr);
  lines = listBoxItems(details, kDetailList);
  EXPECT_TRUE(hasLine(lines, "\t- cl_khr_icd"));
  EXPECT_TRUE(hasLine(lines, "\t- Number: 3"));
  EXPECT_FALSE(hasLine(lines, "\t- "));
  ASSERT_TRUE(run.closeDetails(details));

  HWND cuda = run.cuda;
  run.showTab(kCudaTab, cuda);
  EXPECT_EQ(uidriver::controlText(cuda, kCudaCount), "Number of CUDA devices: 2");
  EXPECT_EQ(uidriver::comboItems(cuda, kCudaDevices),
            (std::vector<std::string>{"1: GeForce GTX 480", "2: Tesla C2070"}));
  EXPECT_EQ(uidriver::controlText(cuda, 1157), "GeForce GTX 480");
  EXPECT_EQ(uidriver::controlText(cuda, 1155), "2.0");
  // 1610612736 bytes divided by 1048576. The other converted fields follow the same pattern:
  // 1401000 kHz is 1401 MHz, and 49152 bytes are 48 KB.
  EXPECT_EQ(uidriver::controlText(cuda, 1159), "1536 MB");
  EXPECT_EQ(uidriver::controlText(cuda, 1161), "1401 MHz");
  EXPECT_EQ(uidriver::controlText(cuda, 1163), "15");
  EXPECT_EQ(uidriver::controlText(cuda, 1165), "32");
  EXPECT_EQ(uidriver::controlText(cuda, 1167), "1024");
  EXPECT_EQ(uidriver::controlText(cuda, 1169), "1024 x 1024 x 64");
  EXPECT_EQ(uidriver::controlText(cuda, 1171), "65535 x 65535 x 1");
  EXPECT_EQ(uidriver::controlText(cuda, 1173), "48 KB");
  EXPECT_EQ(uidriver::controlText(cuda, 1175), "32768");
  EXPECT_EQ(uidriver::controlText(cuda, 1177), "512 Bytes");
  EXPECT_EQ(uidriver::controlText(cuda, 1180), "64 KB");
  for (int id : kCudaLabels) EXPECT_TRUE(enabled(cuda, id)) << id;
  saveWindowPicture(run.main, "cuda_page_doubles.bmp");
  ASSERT_TRUE(uidriver::selectComboItem(cuda, kCudaDevices, 1));
  // Above 4 GB: all of it where the driver's size_t has 64 bits, else saturated.
  const std::string memory = sizeof(void*) == 8 ? "6144 MB" : "4095 MB";
  EXPECT_TRUE(uidriver::waitUntil([&] { return uidriver::controlText(cuda, 1159) == memory; }, 3000))
      << uidriver::controlText(cuda, 1159);
  EXPECT_EQ(uidriver::controlText(cuda, 1157), "Tesla C2070");
  EXPECT_EQ(run.quit(), 0);
  const std::string log = run.traceLog();
  EXPECT_NE(log.find("[INFO] Found 2 OpenCL-capable platform."), std::string::npos) << log;
  EXPECT_NE(log.find("[INFO] Found 2 CUDA-capable devices."), std::string::npos) << log;
}

TEST(PagesDoubles, ValueTooWideForItsFieldHasATipWithTheWholeText) {
  Orvanta run;
  const std::string ini = scenario("doubles", {"opencl-two-platforms.ini", "cuda-two-devices.ini"});
  ASSERT_TRUE(run.start(programFolderOf(ORVANTA_COMPUTE_TEST_DIR), "doubles", "",
                        {"ORVANTA_SCENARIO=" + ini}));
  HWND gpu = gpuPageOf(run.main);
  ASSERT_NE(gpu, nullptr);
  // The tips are read once and without a retry, so the program gets a moment to set them up first.
  Sleep(1000);
  saveWindowPicture(run.main, "gpu_page_doubles.bmp");
  // The CUDA line of two devices is wider than its field: the field keeps
  // the whole text and a tip shows all of it.
  const std::string cudaText = uidriver::controlText(gpu, kGpuCuda);
  EXPECT_NE(cudaText.find("SM: 15 @ 1401MHz"), std::string::npos) << cudaText;
  const std::vector<ToolTip> tools = toolTipsOf(run.app.processId());
  // Equality with the field's text shows two things at once: the field was not shortened itself,
  // and the tip leaves nothing out.
  EXPECT_EQ(tipOf(tools, GetDlgItem(gpu, kGpuCuda)), cudaText);
  // The platform version fits: no tip.
  EXPECT_EQ(uidriver::controlText(run.opencl, kClPlatformVersion), "OpenCL 1.1 CUDA 4.2.1 FULL_PROFILE");
  // The counterpart to the longer PoCL version, which does get a tip: whether there is one depends
  // on the width of the text and not on the field.
  EXPECT_EQ(tipOf(tools, GetDlgItem(run.opencl, kClPlatformVersion)), "(none)");
  EXPECT_EQ(run.quit(), 0);
}

TEST(PagesDoubles, CudaInstalledWithoutAnNvidiaGpuAndNoOpenClPlatform) {
  Orvanta run;
  const std::string ini = scenario("cuda-init", {"cuda-init-fails.ini", "opencl-count-fails.ini"});
  ASSERT_TRUE(run.start(programFolderOf(ORVANTA_COMPUTE_TEST_DIR), "cuda-init", "",
                        {"ORVANTA_SCENARIO=" + ini}));
  // Both pages are checked in one run, since a failure in one library must not disturb how the
  // other is handled.
  expectNoCuda(run.cuda);
  expectNoOpenCl(run.opencl);
  EXPECT_EQ(run.quit(), 0);
  const std::string log = run.traceLog();
  EXPECT_EQ(log.find("CUDA-capable"), std::string::npos) << log;
  // The driver library was there and failed later, so the log may not claim that it was not found.
  EXPECT_EQ(log.find("Could not find nvcuda.dll."), std::string::npos) << log;
}

}  // namespace
