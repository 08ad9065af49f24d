// Pictures of orvanta's main dialog with each of its six tabs selected, for a
// look by eye (scripts/dpi-screenshots.sh): orvanta_dialog_pictures.exe PREFIX
// writes PREFIX_tab0.bmp .. PREFIX_tab6.bmp. Exit code 0 when all were taken.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/driver/ui_driver.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: orvanta_dialog_pictures PREFIX\n");
    return 2;
  }
  const std::string prefix = argv[1];
  uidriver::Program app;
  const std::string folder = uidriver::makeWorkFolder("dialog_pictures");
  if (!app.start(uidriver::programFolder() + "orvanta.exe", "", {}, folder)) return 1;
  HWND main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), 60000);
  if (main == nullptr) return 1;
  HWND tabs = uidriver::control(main, 1000);
  int taken = 0;
  for (int tab = 0; tab < 7; ++tab) {
    if (!uidriver::selectTab(tabs, tab)) continue;
    Sleep(1500);
    if (uidriver::saveScreenshot(prefix + "_tab" + std::to_string(tab) + ".bmp")) ++taken;
  }
  uidriver::clickButton(main, IDOK);
  unsigned long code = 0;
  if (!app.waitForExit(10000, &code)) app.kill();
  return taken == 6 ? 0 : 1;
}
