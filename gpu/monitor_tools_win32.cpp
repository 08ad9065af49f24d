// The monitor's tools: OpenGL/OpenCL versions box, NVIDIA GPU memory window,
// About box and the links to the maker's pages.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "gpu/monitor_context_win32.h"
#include "gpu/monitor_texts.h"
#include "gpu/report_layout.h"
#include "gpu/resource.h"
#include "gpu/web_links.h"
#include "karvex/Karvex.h"

namespace Brontide {

namespace {

// WM_TIMER and both KillTimer calls identify the timer by this value together with its window, so
// several memory windows can each run one.
constexpr UINT_PTR kMemoryTimer = 2;
constexpr UINT kMemoryPeriodMs = 2000;

constexpr const char* kMakerLine = "(c) Pelwick Software - www.pelwick.example";
constexpr const char* kGreetingLine = "\"Greetings to every GPU tool out there!\"";

// Queries the library afresh on each call, once when the dialog is set up and then on every timer
// tick. Without the extension the figures stay zero and memoryInfoText prints its "not supported"
// line instead.
void fillMemoryText(HWND window) {
  if (window == nullptr) return;
  Karvexnm::Karvex* k = Karvexnm::Karvex::getInstance();
  const bool supported = k->hasNvxGpuMemoryInfo();
  NvxMemoryFigures f;
  if (supported) {
    f.dedicatedKB = k->getNvxDedicatedVideoMemoryKB();
    f.totalAvailableKB = k->getNvxTotalAvailableMemoryKB();
    f.currentAvailableKB = k->getNvxCurrentAvailableVideoMemoryKB();
    f.evictionCount = k->getNvxEvictionCount();
    f.evictedKB = k->getNvxEvictedMemoryKB();
  }
  SetDlgItemTextA(window, IDC_GPU_MEMORY_TEXT, memoryInfoText(supported, f).c_str());
}

// Returning TRUE marks a message as handled; FALSE leaves it to the dialog manager's default
// processing.
INT_PTR CALLBACK memoryWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MonitorContext& c = monitorContext();
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowTextA(hwnd, memoryWindowCaption().c_str());
      // Filled at once, since the first timer tick comes only after a full period.
      fillMemoryText(hwnd);
      return TRUE;
    case WM_TIMER:
      // Each window refreshes its own text.
      if (wParam == kMemoryTimer) fillMemoryText(hwnd);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint and EndPaint must run as a pair even when there is nothing to fill: they
      // validate the window, and without that WM_PAINT would keep coming.
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      if (dc != nullptr) FillRect(dc, &rc, c.backgroundBrush);
      EndPaint(hwnd, &ps);
      return TRUE;
    }
    case WM_CTLCOLORDLG:
      // The colour messages are an exception to the TRUE/FALSE rule: the brush handle itself is
      // the return value. The context keeps ownership of the brush.
      return reinterpret_cast<INT_PTR>(c.backgroundBrush);
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, RGB(255, 255, 255));
      SetBkMode(dc, TRANSPARENT);
      SetBkColor(dc, kColourBackground);
      return reinterpret_cast<INT_PTR>(c.backgroundBrush);
    }
    case WM_CLOSE:
      // This dialog is modeless, so it is ended with DestroyWindow; EndDialog is for modal ones
      // such as the About box.
      DestroyWindow(hwnd);
      return TRUE;
    case WM_DESTROY:
      KillTimer(hwnd, kMemoryTimer);
      // Another memory window may have been opened since and recorded here, so only the window
      // that is still on record clears the handle.
      if (c.memoryWindow == hwnd) c.memoryWindow = nullptr;
      return TRUE;
    default:
      break;
  }
  return FALSE;
}

INT_PTR CALLBACK aboutBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemTextA(hwnd, IDC_ABOUT_VERSION, aboutVersionLine(__DATE__, __TIME__).c_str());
      SetDlgItemTextA(hwnd, IDC_ABOUT_MAKER, kMakerLine);
      SetDlgItemTextA(hwnd, IDC_ABOUT_GREETING, kGreetingLine);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_ABOUT_BRONTIDE_HOME:
          openWebLink(501);
          return TRUE;
        case IDC_ABOUT_KARVEX_HOME:
          openWebLink(502);
          return TRUE;
        case IDOK:
        case IDCANCEL:
          // Esc also arrives as IDCANCEL. The button id becomes the result of DialogBoxParamA,
          // which showAboutBox ignores.
          EndDialog(hwnd, LOWORD(wParam));
          return TRUE;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void showVersionsMessage() {
  Karvexnm::Karvex* k = Karvexnm::Karvex::getInstance();
  // Runs before the summary is taken, so the text reflects a probe made just now or one that
  // succeeded earlier.
  const bool present = ensureOpenClPresence();
  const std::string text =
      versionsMessage(k->getGlVersionText(), k->getExtensionCount(), k->getGlslVersionText(),
                      monitorContext().openCl.summary(present));
  // With no owner window the main window stays enabled, though this call returns only once the box
  // is dismissed.
  MessageBoxA(nullptr, text.c_str(), kProductName, MB_OK | MB_ICONINFORMATION);
}

// Each call creates a further window, and the context remembers the latest. WM_INITDIALOG runs
// inside CreateDialogParamA, so the text is filled before the handle is recorded. If creation
// fails, the earlier handle stays on record.
void openGpuMemoryWindow() {
  MonitorContext& c = monitorContext();
  HWND window = CreateDialogParamA(c.instance, MAKEINTRESOURCEA(IDD_GPU_MEMORY_INFO), c.mainWindow,
                                   memoryWindowProc, 0);
  if (window == nullptr) return;
  ShowWindow(window, SW_SHOW);
  c.memoryWindow = window;
  SetTimer(window, kMemoryTimer, kMemoryPeriodMs, nullptr);
}

void closeGpuMemoryWindow() {
  MonitorContext& c = monitorContext();
  if (c.memoryWindow == nullptr) return;
  // A local copy is needed because DestroyWindow sends WM_DESTROY before it returns, and that
  // handler sets c.memoryWindow to null.
  HWND window = c.memoryWindow;
  KillTimer(window, kMemoryTimer);
  DestroyWindow(window);
  c.memoryWindow = nullptr;
}

// Modal: the call returns only after aboutBoxProc has called EndDialog.
void showAboutBox() {
  MonitorContext& c = monitorContext();
  DialogBoxParamA(c.instance, MAKEINTRESOURCEA(IDD_ABOUTBOX), c.mainWindow, aboutBoxProc, 0);
}

void openWebLink(std::int32_t redirectId) {
  // Held in a named string so that the pointer from c_str() stays valid throughout the call below.
  const std::string address = redirectAddress(monitorContext().webHost, redirectId);
  // A failing "open" leaves everything as it was.
  ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace Brontide
