// gl3demobench ENTRY [seconds] [width] [height] [pin]: starts OpenGL list entry
// ENTRY (0 tessellation, 1 torus, 2 triangle) through the launcher with a
// window of the given outer size (default 640 x 480), lets it run, stops it
// and prints "frames: N", "fps: F" (frames over the demo's own clock, after
// the first frame) and "cpu_us_per_frame: C" (the process's processor time,
// all threads, over the same frames: less sensitive to other load than F).
// "pin" runs the demo with a stopwatch that pins the thread to processor 0
// for each reading, as the product does before Windows Vista (from Vista on
// it leaves the affinity alone): the figure that shows what those two
// affinity changes per frame cost. Under Wine each one is a round trip to the
// wineserver.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvanta/app/app_context.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "orvanta/shared/stopwatch.h"
#include "tevrin/maravel.h"

namespace {
double ProcessCpuMicroseconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  const auto value = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return static_cast<double>(value(kernel) + value(user)) / 10.0;  // 100 ns units
}

bool AlwaysPin() { return true; }
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const int entry = __argc > 1 ? std::atoi(__argv[1]) : 2;
  const double seconds = __argc > 2 ? std::atof(__argv[2]) : 5.0;
  ApplyDefaultValues(gApp);
  gApp.instance = instance;
  InitializeCriticalSection(&gApp.engineLock);
  gApp.processorCount = 1;
  gApp.demoSettings.demoWindowWidth = __argc > 3 ? std::atoi(__argv[3]) : 640;
  gApp.demoSettings.demoWindowHeight = __argc > 4 ? std::atoi(__argv[4]) : 480;
  gApp.launch.demoList = GlDemoList();
  StopwatchClock pinning = SystemStopwatchClock();
  pinning.pinsReadings = AlwaysPin;
  if (__argc > 5 && std::strcmp(__argv[5], "pin") == 0) SetStopwatchClock(&pinning);
  Maravel_nsp::Maravel::getInstance()->startup(2, 0, nullptr);
  HWND owner = CreateWindowExA(0, "STATIC", "gl3demobench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               instance, nullptr);
  DemoSlot& slot = GlDemoSlot(static_cast<std::size_t>(entry));
  HWND window = nullptr;
  if (!StartGlDemo(owner, &slot, entry, GlDemoRoutine(static_cast<std::size_t>(entry)), &window, false)) {
    std::printf("start: failed\n");
    return 1;
  }
  MSG msg;
  auto pump = [&](DWORD ms) {
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end) {
      MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
  };
  // Until the first frame, then measure.
  const ULONGLONG limit = GetTickCount64() + 60000;
  while (slot.frameCount.load() < 1 && GetTickCount64() < limit) pump(10);
  const std::uint32_t frames0 = slot.frameCount.load();
  const std::uint32_t ms0 = slot.totalMs;
  const double cpu0 = ProcessCpuMicroseconds();
  pump(static_cast<DWORD>(seconds * 1000));
  const std::uint32_t frames = slot.frameCount.load() - frames0;
  const double cpu = ProcessCpuMicroseconds() - cpu0;
  const std::uint32_t ms = slot.totalMs - ms0;
  char caption[512] = {};
  GetWindowTextA(window, caption, sizeof caption);
  StopDemo(slot);
  pump(100);
  std::printf("title: %s\nframes: %u\nfps: %.1f\ncpu_us_per_frame: %.1f\n", caption, frames,
              ms > 0 ? frames * 1000.0 / ms : 0.0, frames > 0 ? cpu / frames : 0.0);
  DestroyWindow(owner);
  Maravel_nsp::Maravel::getInstance()->shutdown(nullptr);
  return 0;
}
