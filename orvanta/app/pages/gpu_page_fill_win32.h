// Win32 side of the "GPU / CPU" page shared with its tests: puts a computed
// fill into dialog 130, switches theming off for the coloured group boxes,
// finds and starts the companion monitor.
#pragma once

#include <windows.h>

#include <cstddef>

#include "orvanta/app/pages/gpu_page_texts.h"

// Sets every text, enabled state and check box of the fill.
void ApplyGpuPageFill(HWND dlg, const GpuPageFill& fill);
void ApplyComputeBoxes(HWND dlg, const ComputeBoxes& boxes);

// The page's colours: theming off for the two vendor-coloured group boxes
// (1007, 1130) at creation, and the WM_CTLCOLORSTATIC answer for a control
// (vendor colours for those two, blue for the value fields).
void PrepareColouredGroupBoxes(HWND dlg);
INT_PTR GpuPageStaticColours(HWND control, HDC dc);

// The monitor program: "gpu.exe" in the current folder when it can be opened
// for reading there, else beside the program (programFolder ends with a
// separator). False when neither exists.
bool LocateGpuMonitor(const char* programFolder, char* out, std::size_t size);
// Asks the shell to open the monitor with the detailed view; the shell's result.
std::intptr_t StartGpuMonitor(const char* path);
