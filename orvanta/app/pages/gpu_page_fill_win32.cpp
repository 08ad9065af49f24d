// Putting the GPU page's computed texts into dialog 130.
#include <windows.h>

#include "karvex/safe_text.h"
#include "orvanta/app/pages/gpu_page_fill_win32.h"
#include "orvanta/app/pages/pages.h"
#include "orvanta/resources/gpu_page_ids.h"
#include "orvanta/shared/shell_open_win32.h"

void ApplyComputeBoxes(HWND dlg, const ComputeBoxes& boxes) {
  SetDlgItemTextA(dlg, IDC_GPU_OPENCL_BOX, boxes.openclCaption);
  CheckDlgButton(dlg, IDC_GPU_OPENCL_BOX, boxes.openclChecked ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dlg, IDC_GPU_CUDA_BOX, boxes.cudaChecked ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(dlg, IDC_GPU_PHYSX_BOX, boxes.physxCaption);
  CheckDlgButton(dlg, IDC_GPU_PHYSX_BOX, boxes.physxChecked ? BST_CHECKED : BST_UNCHECKED);
}

void ApplyGpuPageFill(HWND dlg, const GpuPageFill& fill) {
  for (const ControlEnable& e : fill.enables) EnableWindow(GetDlgItem(dlg, e.control), e.enabled);
  for (const FieldText& t : fill.texts) SetValueText(dlg, t.control, t.text);
  ApplyComputeBoxes(dlg, fill.boxes);
}

void PrepareColouredGroupBoxes(HWND dlg) {
  UnthemeControl(GetDlgItem(dlg, IDC_GPU_CARD_GROUP));
  UnthemeControl(GetDlgItem(dlg, IDC_GPU_CLOCK_GROUP));
}

INT_PTR GpuPageStaticColours(HWND control, HDC dc) {
  const int id = GetDlgCtrlID(control);
  return PageStaticColours(control, dc, id == IDC_GPU_CARD_GROUP || id == IDC_GPU_CLOCK_GROUP);
}

namespace {

bool readable(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

bool LocateGpuMonitor(const char* programFolder, char* out, std::size_t size) {
  if (readable(kGpuMonitorProgram)) {
    Karvexnm::copyTruncated(out, size, kGpuMonitorProgram);
    return true;
  }
  char beside[MAX_PATH + 16];
  Karvexnm::formatTruncated(beside, sizeof beside, "%s%s", programFolder ? programFolder : "",
                            kGpuMonitorProgram);
  if (programFolder != nullptr && *programFolder != '\0' && readable(beside)) {
    Karvexnm::copyTruncated(out, size, beside);
    return true;
  }
  return false;
}

std::intptr_t StartGpuMonitor(const char* path) { return ShellOpen(path, kGpuMonitorParameters); }
