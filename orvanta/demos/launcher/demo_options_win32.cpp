// Start-options dialog 161: window size, multisampling, description and
// benchmark address of the entry about to start.
#include <windows.h>

#include <vector>

#include "karvex/Karvex.h"
#include "karvex/web_host.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/demo_host.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/launch_rules.h"
#include "orvanta/resources/demo_launcher_ids.h"
#include "orvanta/shared/messages.h"

namespace {

// What the dialog offers: the entry's texts and the probe's limits, read
// once when it opens.
struct OptionsState {
  DemoOptionsTexts texts;
  std::int32_t maxViewport = 0;
  std::vector<std::int32_t> modeSamples;  // the probe's multisample modes, in its order
};

// The list is recognised by its address, not its content, so a copy of a list would count as
// unknown. A pointer that is neither list gives 0 entries.
std::size_t ListSize(const DemoDescriptor* list) {
  if (list == GlDemoList()) return kGlDemoCount;
  if (list == ClDemoList()) return kClDemoCount;
  return 0;
}

// Item 0 is "NONE" and item i + 1 stands for modeSamples[i]; with modes 2, 4, 8, item 2 means 4
// samples. OnGo turns the selected index back with the same vector, so the order here must match
// it. The combo box must not have the CBS_SORT style, since CB_ADDSTRING would then sort the
// items.
void FillMsaaList(HWND dlg, const OptionsState& state) {
  HWND combo = GetDlgItem(dlg, IDC_DEMO_MSAA);
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  // This only reserves memory for 20 items; a longer list still works.
  SendMessageA(combo, CB_INITSTORAGE, 20, 20 * 200);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("NONE"));
  for (std::int32_t samples : state.modeSamples) {
    char item[32];
    FormatMsaaItem(item, sizeof item, samples);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

void OnInit(HWND dlg, OptionsState& state) {
  // Later messages find the state through this pointer. It points to a local of
  // RunDemoOptionsDialog, which outlives the modal dialog.
  SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
  SetWindowTextA(dlg, state.texts.caption);
  SetDlgItemTextA(dlg, IDC_DEMO_DESCRIPTION, state.texts.description);
  SetDlgItemTextA(dlg, IDC_DEMO_BENCHMARK_TEXT, state.texts.benchmarkLabel);
  SetDlgItemTextA(dlg, IDC_DEMO_BENCHMARK_URL, state.texts.benchmarkUrl);
  EnableWindow(GetDlgItem(dlg, IDC_DEMO_OPEN_BENCHMARK), state.texts.benchmarkEnabled);
  for (int id : {IDC_DEMO_WIDTH, IDC_DEMO_HEIGHT, IDC_DEMO_SIZE_GROUP, IDC_DEMO_WIDTH_LABEL,
                 IDC_DEMO_HEIGHT_LABEL}) {
    EnableWindow(GetDlgItem(dlg, id), TRUE);
  }
  SetDlgItemInt(dlg, IDC_DEMO_WIDTH, static_cast<UINT>(DemoHostSettings().demoWindowWidth), TRUE);
  SetDlgItemInt(dlg, IDC_DEMO_HEIGHT, static_cast<UINT>(DemoHostSettings().demoWindowHeight), TRUE);
  // The launch state starts from the settings, and typing does not change it. After a cancel it
  // therefore holds the settings' size and 0 samples, not what stood in the fields.
  DemoHostLaunch().demoChosenWidth = DemoHostSettings().demoWindowWidth;
  DemoHostLaunch().demoChosenHeight = DemoHostSettings().demoWindowHeight;
  FillMsaaList(dlg, state);
  DemoHostLaunch().demoChosenSamples = 0;
}

std::int32_t ReadSize(HWND dlg, int id, std::int32_t maxViewport) {
  // Zero-filled, so a failed read reaches the parser as an empty text.
  char text[64] = {};
  GetDlgItemTextA(dlg, id, text, sizeof text);
  return ClampDemoWindowSize(ParseDecimalField(text), maxViewport);
}

void OnGo(HWND dlg, const OptionsState& state) {
  DemoHostLaunch().demoChosenWidth = ReadSize(dlg, IDC_DEMO_WIDTH, state.maxViewport);
  DemoHostLaunch().demoChosenHeight = ReadSize(dlg, IDC_DEMO_HEIGHT, state.maxViewport);
  // CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, and SamplesOfMsaaItem receives that
  // value as it is.
  const LRESULT item = SendDlgItemMessageA(dlg, IDC_DEMO_MSAA, CB_GETCURSEL, 0, 0);
  DemoHostLaunch().demoChosenSamples =
      SamplesOfMsaaItem(static_cast<std::int32_t>(item), state.modeSamples.data(),
                        static_cast<std::int32_t>(state.modeSamples.size()));
  EndDialog(dlg, IDOK);
}

INT_PTR CALLBACK DemoOptionsProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored the pointer, as Windows sends some messages before it;
  // hence the checks below.
  auto* state = reinterpret_cast<OptionsState*>(GetWindowLongPtrA(dlg, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dlg, *reinterpret_cast<OptionsState*>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (state) OnGo(dlg, *state);
          return TRUE;
        case IDCANCEL:
          EndDialog(dlg, IDCANCEL);
          return TRUE;
        case IDC_DEMO_OPEN_BENCHMARK:
          if (HIWORD(wParam) == BN_CLICKED && state) OpenDocument(state->texts.benchmarkUrl);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// Blocks until the dialog ends. Only IDOK gives true; a cancel and a dialog that could not be
// created (DialogBoxParamA returns -1) both give false.
bool RunDemoOptionsDialog(HWND parent) {
  OptionsState state;
  state.texts =
      MakeDemoOptionsTexts(DemoHostLaunch().demoList, ListSize(DemoHostLaunch().demoList),
                           DemoHostLaunch().demoIndex, Karvexnm::webHostSetting().c_str());
  Karvexnm::Karvex* karvex = Karvexnm::Karvex::getInstance();
  state.maxViewport = karvex->getMaxViewportWidth();
  const std::int32_t modes = karvex->getMsaaModeCount();
  // With no modes the vector stays empty and the dialog offers "NONE" alone.
  for (std::int32_t i = 0; i < modes; ++i) state.modeSamples.push_back(karvex->getMsaaModeSamples(i));
  const INT_PTR result = DialogBoxParamA(static_cast<HINSTANCE>(DemoHostInstance()),
                                         MAKEINTRESOURCEA(IDD_DEMO_OPTIONS), parent,
                                         DemoOptionsProc, reinterpret_cast<LPARAM>(&state));
  return result == IDOK;
}
