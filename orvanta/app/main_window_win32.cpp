// Main dialog 129: title and build text, the six pages in tab control 1000,
// the one-second temperature timer, the minimise behaviour, the coloured
// demo group box and the two demo lists with their "Start |>" buttons.
#include <windows.h>

#include <commctrl.h>

#include "karvex/Karvex.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/app_texts.h"
#include "orvanta/app/main_window.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/demo_requirements.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "orvanta/demos/launcher/launch_rules.h"
#include "orvanta/resources/resource_ids.h"
#include "orvanta/resources/vulkan_page_ids.h"
#include "orvanta/shared/messages.h"

using Karvexnm::Karvex;

namespace {

// The pointer to member lets one table row both store the page's handle at creation and find it
// again in ShowPage.
struct PageSlot {
  int dialogId;
  DLGPROC proc;
  WindowHandle AppContext::*window;
  std::int32_t pageCode;
};

// Creation order of the pages, with the tab code that shows each.
const PageSlot kPages[] = {
    {IDD_PAGE_GPU, GpuPageProc, &AppContext::gpuPage, 0},
    {IDD_PAGE_OPENGL, OpenGlPageProc, &AppContext::openglPage, 1},
    {IDD_PAGE_TOOLS, ToolsPageProc, &AppContext::toolsPage, 5},
    {IDD_PAGE_CUDA, CudaPageProc, &AppContext::cudaPage, 3},
    {IDD_PAGE_OPENCL, OpenClPageProc, &AppContext::openclPage, 4},
    {IDD_PAGE_ABOUT, AboutPageProc, &AppContext::aboutPage, 6},
    {IDD_PAGE_VULKAN, VulkanPageProc, &AppContext::vulkanPage, 7},
};

// Shows the page with this code and hides the others. A page that could not be created has a null
// handle and is skipped.
void ShowPage(std::int32_t pageCode) {
  for (const PageSlot& p : kPages) {
    HWND page = gApp.*(p.window);
    if (page) ShowWindow(page, p.pageCode == pageCode ? SW_SHOW : SW_HIDE);
  }
}

void CreatePages(HWND tabs) {
  for (const PageSlot& p : kPages) {
    HWND page = CreateDialogParamA(gApp.instance, MAKEINTRESOURCEA(p.dialogId), tabs, p.proc, 0);
    gApp.*(p.window) = page;
    if (page) ShowWindow(page, p.pageCode == 0 ? SW_SHOW : SW_HIDE);
  }
  for (std::size_t i = 0; i < kTabPageCount; ++i) {
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(kTabPages[i].text);
    item.lParam = kTabPages[i].pageCode;
    SendMessageA(tabs, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  // The pages fill the tab control's display area (below the tab row and
  // inside its frame), so the frame stays visible all round.
  RECT area{};
  GetClientRect(tabs, &area);
  SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  for (const PageSlot& p : kPages) {
    HWND page = gApp.*(p.window);
    if (page) {
      MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    }
  }
}

// Fills a combo box from a catalogue and selects its first item. Each item keeps its catalogue
// index as item data, so a start request finds the right demo whatever position the title has in
// the list.
void FillDemoList(HWND combo, const DemoDescriptor* list, std::size_t count) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  // Reserves room for 20 items and 4000 bytes of text in advance; more still fit, at the cost of
  // further allocations.
  SendMessageA(combo, CB_INITSTORAGE, 20, 20 * 200);
  for (std::size_t i = 0; i < count; ++i) {
    const LRESULT pos = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(list[i].title));
    if (pos >= 0) SendMessageA(combo, CB_SETITEMDATA, pos, static_cast<LPARAM>(i));
  }
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// Catalogue index of the selected item of a demo list, -1 when none.
int SelectedDemo(HWND dlg, int comboId, std::int32_t selection) {
  // The selection is a list position, not a catalogue index. A position of -1, or one past the
  // end, makes the message answer CB_ERR.
  const LRESULT data = SendDlgItemMessageA(dlg, comboId, CB_GETITEMDATA, selection, 0);
  return data == CB_ERR ? -1 : static_cast<int>(data);
}

bool KarvexHasFeature(std::int32_t index) { return Karvex::getInstance()->hasFeature(index); }

// Windows of the OpenGL list's demos (the launcher's out windows).
HWND gGlDemoWindows[kGlDemoCount];

void StartGlDemoRequested(HWND dlg) {
  // A start request that is still in its options dialog keeps the launch state.
  if (DemoLaunchInProgress()) return;
  const int index = SelectedDemo(dlg, IDC_GL_DEMO_LIST, gApp.glDemoSelection);
  if (index < 0 || static_cast<std::size_t>(index) >= kGlDemoCount) return;
  Karvex* k = Karvex::getInstance();
  const GlDemoCaps caps{KarvexHasFeature, k->getMaxDrawBuffers(), k->getMaxVertexTextureUnits()};
  if (const char* refusal = GlDemoRefusal(static_cast<std::size_t>(index), caps)) {
    ShowError("%s", refusal);
    return;
  }
  gApp.launch.demoList = GlDemoList();
  StartGlDemo(dlg, &GlDemoSlot(static_cast<std::size_t>(index)), index,
              GlDemoRoutine(static_cast<std::size_t>(index)), &gGlDemoWindows[index], true);
}

void StartClDemoRequested(HWND dlg) {
  if (DemoLaunchInProgress()) return;
  const int index = SelectedDemo(dlg, IDC_CL_DEMO_LIST, gApp.clDemoSelection);
  if (index < 0 || static_cast<std::size_t>(index) >= kClDemoCount) return;
  if (gApp.openclPage) {
    const LRESULT gpu = SendDlgItemMessageA(gApp.openclPage, IDC_OPENCL_GPU_DEVICES, CB_GETCURSEL, 0, 0);
    const LRESULT cpu = SendDlgItemMessageA(gApp.openclPage, IDC_OPENCL_CPU_DEVICES, CB_GETCURSEL, 0, 0);
    if (gpu >= 0) gApp.demoSettings.openclGpuDeviceIndex = static_cast<std::int32_t>(gpu);
    if (cpu >= 0) gApp.demoSettings.openclCpuDeviceIndex = static_cast<std::int32_t>(cpu);
  }
  gApp.launch.demoList = ClDemoList();
  StartClDemo(dlg, ClDemoKindOfIndex(static_cast<std::size_t>(index)),
              ClDemoDeviceType(static_cast<std::size_t>(index)), true);
}

// Quit, cancel or the close box: the demo windows belong to this dialog and
// go with it, so every demo thread is stopped and waited for first. The
// dialog and the demo windows are hidden at once; the wait for threads still
// inside a frame happens behind them and is bounded (kDemoShutdownWaitMs).
void CloseMainDialog(HWND dlg, INT_PTR result) {
  KillTimer(dlg, gApp.refreshTimerId);
  ShowWindow(dlg, SW_HIDE);
  StopAllDemos(kDemoShutdownWaitMs);
  EndDialog(dlg, result);
}

// Sets up the dialog before it is first shown. The window handle is stored first because the title
// update works through gApp.mainWindow.
void OnInitDialog(HWND dlg) {
  gApp.mainWindow = dlg;
  char text[256];
  FormatMainTitle(text, sizeof text);
  SetWindowTextA(dlg, text);
  FormatBuildText(text, sizeof text, __DATE__, __TIME__);
  SetDlgItemTextA(dlg, IDC_BUILD_TEXT, text);
  HICON icon = LoadIconA(gApp.instance, MAKEINTRESOURCEA(IDI_ORVANTA));
  // This sets the icon of the window class, so other windows of the same class get it too.
  SetClassLongPtrA(dlg, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon));
  // The small icon is loaded at the system's small size. LR_SHARED leaves its lifetime to the
  // system, so it must not be destroyed here.
  HICON small = static_cast<HICON>(LoadImageA(gApp.instance, MAKEINTRESOURCEA(IDI_ORVANTA),
                                              IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  if (small) SendMessageA(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

  // A themed group box ignores the colours given in answer to WM_CTLCOLORSTATIC, so theming goes
  // off for this one.
  UnthemeControl(GetDlgItem(dlg, IDC_DEMO_GROUP));
  gApp.tabControl = GetDlgItem(dlg, IDC_MAIN_TABS);
  CreatePages(gApp.tabControl);
  SetTimer(dlg, gApp.refreshTimerId, 1000, nullptr);
  FillDemoList(GetDlgItem(dlg, IDC_GL_DEMO_LIST), GlDemoList(), kGlDemoCount);
  FillDemoList(GetDlgItem(dlg, IDC_CL_DEMO_LIST), ClDemoList(), kClDemoCount);
  // Matches the first item, which FillDemoList has just selected; selecting by message sends no
  // CBN_SELCHANGE that would record it.
  gApp.glDemoSelection = 0;
  gApp.clDemoSelection = 0;
  // Posted, not sent, so start-up does not wait for the splash window to close.
  if (gApp.splashWindow) PostMessageA(gApp.splashWindow, WM_CLOSE, 0, 0);
}

// The timer runs every second; a title or field is only redrawn when its text changes.
void SetWindowTextIfChanged(HWND window, const char* text) {
  if (window == nullptr) return;
  // Texts of up to 127 characters compare in full. A longer one would differ from its cut copy and
  // be set again on each call.
  char current[128] = {};
  GetWindowTextA(window, current, sizeof current);
  if (lstrcmpA(current, text) != 0) SetWindowTextA(window, text);
}

// The last temperature the title was made from (UpdateTemperatureTitle).
float gLastTitleCelsius = 0.0f;

void ShowTemperatureTitle(float celsius) {
  char title[128];
  if (gApp.mainWindow &&
      FormatTemperatureTitle(title, sizeof title, celsius, gApp.showProductInTitle != 0)) {
    SetWindowTextIfChanged(gApp.mainWindow, title);
  }
}

void OnTimer() {
  // Without an available temperature the tick does nothing.
  if (gApp.temperatureAvailable == 1) RefreshTemperature();
}

// Enter with the focus on no push button: the page holding the focus gets
// to give it a meaning; nothing else happens (the program ends only by
// "Quit", Escape or the close box).
void OnEnterKey() {
  HWND focus = GetFocus();
  for (const PageSlot& p : kPages) {
    HWND page = gApp.*(p.window);
    if (page != nullptr && focus != nullptr && IsChild(page, focus)) {
      SendMessageA(page, kPageEnterMessage, reinterpret_cast<WPARAM>(focus), 0);
      return;
    }
  }
}

INT_PTR CALLBACK MainDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      OnInitDialog(dlg);
      return TRUE;
    case DM_GETDEFID:
      // The dialog manager asks which command Enter gives: a number no
      // control has, handled below. (Enter on a focused button still
      // presses that button.)
      SetWindowLongPtrA(dlg, DWLP_MSGRESULT, MAKELRESULT(kEnterCommandId, DC_HASDEFID));
      return TRUE;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->idFrom == IDC_MAIN_TABS && hdr->code == TCN_SELCHANGE) {
        const LRESULT sel = SendMessageA(gApp.tabControl, TCM_GETCURSEL, 0, 0);
        TCITEMA item{};
        item.mask = TCIF_PARAM;
        if (sel >= 0 && SendMessageA(gApp.tabControl, TCM_GETITEMA, sel, reinterpret_cast<LPARAM>(&item))) {
          ShowPage(static_cast<std::int32_t>(item.lParam));
        }
        return TRUE;
      }
      return FALSE;
    }
    case WM_TIMER:
      if (wParam == gApp.refreshTimerId) OnTimer();
      return TRUE;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        gApp.demoFrameDelayMs = 50;
        gApp.showProductInTitle = 0;
      } else {
        gApp.demoFrameDelayMs = 0;
        gApp.showProductInTitle = 1;
      }
      // The timer's last reading: no driver call while the window is sized.
      ShowTemperatureTitle(gLastTitleCelsius);
      return FALSE;
    case WM_CTLCOLORSTATIC:
      if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == IDC_DEMO_GROUP) {
        return PageStaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), true);
      }
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
          CloseMainDialog(dlg, LOWORD(wParam));
          return TRUE;
        case kEnterCommandId:
          OnEnterKey();
          return TRUE;
        case IDC_START_GL_DEMO:
          if (HIWORD(wParam) == BN_CLICKED) StartGlDemoRequested(dlg);
          return TRUE;
        case IDC_START_CL_DEMO:
          if (HIWORD(wParam) == BN_CLICKED) StartClDemoRequested(dlg);
          return TRUE;
        case IDC_GL_DEMO_LIST:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            gApp.glDemoSelection = static_cast<std::int32_t>(
                SendDlgItemMessageA(dlg, IDC_GL_DEMO_LIST, CB_GETCURSEL, 0, 0));
          }
          return TRUE;
        case IDC_CL_DEMO_LIST:
          if (HIWORD(wParam) == CBN_SELCHANGE) {
            gApp.clDemoSelection = static_cast<std::int32_t>(
                SendDlgItemMessageA(dlg, IDC_CL_DEMO_LIST, CB_GETCURSEL, 0, 0));
          }
          return TRUE;
        default: {
          // Enter on a focused button of a page: the dialog manager tells
          // this dialog; the button's own page handles it.
          HWND from = reinterpret_cast<HWND>(lParam);
          if (from != nullptr && GetParent(from) != dlg && IsChild(dlg, from)) {
            SendMessageA(GetParent(from), WM_COMMAND, wParam, lParam);
            return TRUE;
          }
          return FALSE;
        }
      }
    case WM_CLOSE:
      CloseMainDialog(dlg, IDCANCEL);
      return TRUE;
    case WM_DESTROY:
      gApp.mainWindow = nullptr;
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

float UpdateTemperatureTitle() {
  const float celsius = Karvex::getInstance()->getMainGpuTemperature(0);
  gLastTitleCelsius = celsius;
  ShowTemperatureTitle(celsius);
  return celsius;
}

bool RunMainDialog() {
  // DialogBoxParamA answers -1 when the dialog cannot be created; closing by IDOK or IDCANCEL both
  // count as success.
  return DialogBoxParamA(gApp.instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc, 0) !=
         -1;
}
