// Benchmark mode: the demo runs one after another in a window of their own,
// this thread pumping their messages until each run's record is complete.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/benchmark_win32.h"
#include "orvanta/app/report/report_export_win32.h"
#include "orvanta/app/report/report_json_win32.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/demo_requirements.h"
#include "orvanta/demos/launcher/demo_launcher.h"
#include "orvanta/demos/launcher/demo_routines.h"
#include "tevrin/mv_trace_mgr.h"

namespace {

using Karvexnm::Karvex;

// Measured from the last change of the frame count, not from the start of the run, so a long run
// that keeps drawing is not given up.
constexpr ULONGLONG kBenchmarkStallMs = 60000;

bool HasFeature(std::int32_t index) { return Karvex::getInstance()->hasFeature(index); }

// Waits up to ms milliseconds, or less if input arrives, then empties the queue.
// MWMO_INPUTAVAILABLE makes the wait return also for messages that were already waiting there.
void Pump(DWORD ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

const char* Text(const char* s) { return s != nullptr ? s : ""; }

// Fails when the file cannot be created or written (checked before the runs,
// so that an unwritable path costs no benchmark).
bool CanWrite(const std::string& path) {
  // Appending leaves an existing file's content alone. The attributes are read before fopen
  // creates the file, so that only a file this test itself made is deleted again.
  const DWORD before = GetFileAttributesA(path.c_str());
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (f == nullptr) return false;
  std::fclose(f);
  if (before == INVALID_FILE_ATTRIBUTES) DeleteFileA(path.c_str());
  return true;
}

bool WriteAll(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the test so that the file is closed even after a short write; it also
  // reports data that could not be written when flushed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// Makes its refusals before a window or demo is started, runs the demo r.runs times in the same
// slot, then writes the result. One failed run discards the earlier ones: no result is written.
int RunBenchmark(const BenchmarkRequest& r) {
  if (!r.error.empty()) {
    WriteErrorLine("benchmark: " + r.error);
    return 1;
  }
  const std::int32_t entry = FindBenchmarkEntry(r.demo.c_str());
  if (entry < 0) {
    WriteErrorLine("benchmark: no catalogue entry \"" + r.demo + "\".");
    return 1;
  }
  if (static_cast<std::size_t>(entry) >= kGlDemoCount) {
    WriteErrorLine(std::string("benchmark: \"") + DemoCatalogue[entry].title +
                   "\" is an OpenCL entry; only the OpenGL list's entries are benchmarked.");
    return 1;
  }
  const std::size_t index = static_cast<std::size_t>(entry);
  Karvex* k = Karvex::getInstance();
  const GlDemoCaps caps{HasFeature, k->getMaxDrawBuffers(), k->getMaxVertexTextureUnits()};
  if (const char* refusal = GlDemoRefusal(index, caps)) {
    WriteErrorLine(std::string("benchmark: ") + refusal);
    return 1;
  }
  if (!CanWrite(r.out)) {
    WriteErrorLine("benchmark: cannot write " + r.out + ".");
    return 1;
  }

  const char* title = DemoCatalogue[index].title;
  gApp.launch.demoList = GlDemoList();
  if (r.width > 0) gApp.demoSettings.demoWindowWidth = r.width;
  if (r.height > 0) gApp.demoSettings.demoWindowHeight = r.height;
  gApp.launch.launchSamples = r.samples;
  // These three limits live in the shared gApp and are set back to 0 after the last run. Seconds
  // become microseconds: 2.5 gives 2500000, and 0 stands for no limit.
  gApp.launch.recordSkipFrames = static_cast<std::uint32_t>(r.warmup);
  gApp.launch.recordFrameLimit = static_cast<std::uint64_t>(r.frames);
  gApp.launch.recordUsLimit = static_cast<std::uint64_t>(r.seconds * 1e6);
  // Created without WS_VISIBLE, so it is not shown; it only serves as the demos' owner window.
  HWND owner = CreateWindowExA(0, "STATIC", "orvanta benchmark", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, gApp.instance, nullptr);
  Maravel_nsp::mvTraceMgr* log = Maravel_nsp::mvTraceMgr::getInstance();
  std::vector<FrameTimeStats> runs;
  std::string failure;
  for (std::int32_t run = 0; run < r.runs && failure.empty(); ++run) {
    DemoSlot& slot = GlDemoSlot(index);
    HWND window = nullptr;
    if (!StartGlDemo(owner, &slot, entry, GlDemoRoutine(index), &window, false)) {
      failure = std::string("could not start \"") + title + "\".";
      break;
    }
    // Until the record is complete or the thread ends; a run that draws no
    // frame for a minute (a set-up stuck, a box nobody answers) is given up.
    std::uint32_t frames = 0;
    ULONGLONG lastProgress = GetTickCount64();
    bool stalled = false;
    // The zero timeout makes the wait a mere poll of the thread, so a demo that ends early without
    // a complete record also leaves the loop.
    while (slot.recordDone.load(std::memory_order_acquire) == 0 &&
           WaitForSingleObject(static_cast<HANDLE>(slot.threadHandle), 0) == WAIT_TIMEOUT) {
      Pump(10);
      const std::uint32_t now = slot.frameCount.load(std::memory_order_relaxed);
      if (now != frames) {
        frames = now;
        lastProgress = GetTickCount64();
      } else if (GetTickCount64() - lastProgress > kBenchmarkStallMs) {
        stalled = true;
        break;
      }
    }
    // Read again because the demo may complete its record and end between the two tests of the
    // loop; the thread's end alone does not mean failure.
    const bool complete = slot.recordDone.load(std::memory_order_acquire) != 0;
    if (stalled) {
      StopDemo(slot, 3000);
      failure = std::string("\"") + title + "\" drew no frame for a minute.";
      break;
    }
    // The next pass uses the same slot, so the demo has to be stopped before it, and before
    // finalStats is copied below.
    if (!StopDemo(slot, 30000)) {
      failure = std::string("\"") + title + "\" did not stop.";
      break;
    }
    if (!complete || slot.statsValid.load(std::memory_order_acquire) == 0) {
      failure = std::string("\"") + title + "\" ended before its frames were measured.";
      break;
    }
    runs.push_back(slot.finalStats);
    log->logTrace(Maravel_nsp::MV_TRACE_INFO, "Benchmark run %d of %d: %.1f fps", run + 1, r.runs,
                  slot.finalStats.averageFps);
  }
  // Reached after success and after each break above, so the window is destroyed and the limits
  // are reset before either return.
  if (owner) DestroyWindow(owner);
  gApp.launch.recordSkipFrames = 0;
  gApp.launch.recordFrameLimit = gApp.launch.recordUsLimit = 0;
  if (!failure.empty()) {
    WriteErrorLine("benchmark: " + failure);
    return 1;
  }
  // The library's texts are in the system's code page; the result is UTF-8.
  BenchmarkIdentity id;
  id.renderer = AnsiToUtf8(gApp.rendererName[0] != '\0' ? gApp.rendererName : Text(k->getGlRenderer()));
  id.adapter = AnsiToUtf8(Text(k->getRendererName()));
  id.driver = AnsiToUtf8(Text(k->getDriverVersionString()));
  id.glVersion = AnsiToUtf8(Text(k->getGlVersionText()));
  id.os = AnsiToUtf8(Text(k->getOsDescription()));
  id.cpu = AnsiToUtf8(Text(k->getCpuName()));
  const BenchmarkSummary summary = SummarizeBenchmark(runs);
  // Can fail even though CanWrite passed, for example when the disk has filled up during the runs.
  if (!WriteAll(r.out, BenchmarkJson(title, r, id, runs, summary))) {
    WriteErrorLine("benchmark: cannot write " + r.out + ".");
    return 1;
  }
  return 0;
}
