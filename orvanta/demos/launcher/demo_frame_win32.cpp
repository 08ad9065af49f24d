// What demo threads use from the launcher: see demo_frame.h.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "karvex/safe_text.h"
#include "orvanta/demos/demo_host.h"
#include "orvanta/demos/launcher/demo_frame.h"
#include "orvanta/demos/launcher/demo_stats.h"
#include "orvanta/demos/launcher/launch_rules.h"
#include "orvanta/demos/launcher/opencl_demo_device.h"
#include "tevrin/mv_trace_mgr.h"

using Maravel_nsp::mvTraceMgr;

namespace {

// Longest a demo thread waits for the interface thread to take its caption.
constexpr UINT kCaptionWaitMs = 1000;

// Frame times are fed from this one clock, so a demo has to pass the same DemoClock to
// StartDemoFrames and BeginDemoFrame; mixing them would subtract readings of two different
// counters.
std::uint32_t ReadClock(DemoSlot& slot, DemoClock clock) {
  return clock == DemoClock::TickCount ? slot.stopwatch.TickElapsedMs()
                                       : static_cast<std::uint32_t>(slot.stopwatch.ElapsedMs());
}

}  // namespace

void ReadDemoClientSize(DemoSlot& slot) {
  RECT client{};
  GetClientRect(static_cast<HWND>(slot.window), &client);
  slot.clientWidth = client.right - client.left;
  slot.clientHeight = client.bottom - client.top;
}

// Runs on the demo thread. After a false return the routine ends without ready being set, and
// DemoThreadEntry then posts the close request that gets the window destroyed.
bool PrepareDemoWindow(DemoSlot& slot, DemoGlSurface& surface, std::int32_t versionCode,
                       bool needsOpenCl) {
  // Only the presence of a device matters here, hence the null result pointer; demos without
  // OpenCL never run the search.
  if (needsOpenCl && !FindOpenClDemoDevice(DemoHostCompute(), DemoHostSettings(), 0, nullptr)) {
    ShowError("%s", kOpenClNotSupportedText);
    return false;
  }
  // The size has to be read first, because the surface is created with these two slot fields.
  ReadDemoClientSize(slot);
  if (!surface.create(slot.window, slot.clientWidth, slot.clientHeight, slot.samples, versionCode)) {
    ShowError("%s", KitWindowFailureText(versionCode));
    return false;
  }
  MarkDemoReady(slot);
  return true;
}

// Must run on the demo thread itself, since the caption shows the calling thread's id.
void MarkDemoReady(DemoSlot& slot) {
  char caption[512];
  FormatDemoReadyCaption(caption, sizeof caption, slot.title, GetCurrentThreadId());
  SetDemoCaption(slot, caption);
  // Stored after the caption. From here on DemoWindowProc answers WM_ERASEBKGND itself, so the
  // background is no longer cleared under the demo's image.
  slot.ready.store(1, std::memory_order_release);
}

void SetDemoCaption(const DemoSlot& slot, const char* text) {
  // Sent with a bound: the interface thread handles it even while it waits
  // for demo threads, and a busy interface thread only delays a caption.
  DWORD_PTR result = 0;
  SendMessageTimeoutA(static_cast<HWND>(slot.window), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(text), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                      kCaptionWaitMs, &result);
}

void StartDemoFrames(DemoSlot& slot, DemoClock clock) {
  // Per-frame times come from the counter in both cases (the tick count is
  // too coarse for one frame); the storage is made here, before the loop.
  if (slot.frameTimes == nullptr) {
    // A demo runs on without a record: EndDemoFrame and FinishDemoFrameTimes both test the pointer
    // for null.
    auto* record = new (std::nothrow) FrameTimeRecord;
    if (record != nullptr && !record->Prepare()) {
      delete record;
      record = nullptr;
      mvTraceMgr::getInstance()->logTrace(Maravel_nsp::MV_TRACE_WARNING,
                                          "%s: no memory for the frame-time record.", slot.title);
    }
    slot.frameTimes = record;
  }
  // The limits are copied once per run, so a later change of the launch state does not affect a
  // demo already in its loop.
  slot.recordSkipFrames = DemoHostLaunch().recordSkipFrames;
  slot.recordFrameLimit = DemoHostLaunch().recordFrameLimit;
  slot.recordUsLimit = DemoHostLaunch().recordUsLimit;
  slot.stopwatch.Start();
  if (clock == DemoClock::TickCount) slot.stopwatch.Restart();
  // Sets the starting point that the first BeginDemoFrame is measured from.
  BeginFrameTime(slot, ReadClock(slot, clock));
  slot.lastPresentUs = slot.stopwatch.ElapsedUs();
}

void BeginDemoFrame(DemoSlot& slot, DemoClock clock) { AdvanceFrameTime(slot, ReadClock(slot, clock)); }

bool EndDemoFrame(DemoSlot& slot) {
  // Each step runs from one call of this method to the next, so it includes the sleep between
  // frames. lastPresentUs also moves on for skipped frames; otherwise the first recorded frame
  // would contain the whole skipped stretch.
  const std::int64_t now = slot.stopwatch.ElapsedUs();
  const std::int64_t step = now - slot.lastPresentUs;
  slot.lastPresentUs = now;
  const std::uint32_t frameIndex = slot.frameCount.load(std::memory_order_relaxed);
  FrameTimeRecord* record = slot.frameTimes;
  // With recordSkipFrames = 10, frame counts 0 to 9 stay out of the record and 10 is the first one
  // added.
  if (record != nullptr && frameIndex >= slot.recordSkipFrames &&
      slot.recordDone.load(std::memory_order_relaxed) == 0) {
    // Clamped to 32 bits: a step of 16667 us is kept as it is, a negative one becomes 0, and one
    // of about 71.6 minutes or more is held at the maximum instead of wrapping to a small value.
    record->Add(step <= 0 ? 0u : step >= 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(step));
    // Tested after Add, so the frame that reaches a limit still belongs to the record. Whichever
    // limit is met first ends the recording, while the demo itself runs on.
    const bool framesDone = slot.recordFrameLimit != 0 && record->Frames() >= slot.recordFrameLimit;
    const bool timeDone = slot.recordUsLimit != 0 && record->TotalUs() >= slot.recordUsLimit;
    if (framesDone || timeDone) slot.recordDone.store(1, std::memory_order_release);
  }
  const bool windowClosed = UpdateFpsStats(slot);
  if (windowClosed && record != nullptr) {
    double low1 = 0, p99 = 0;
    record->RunningFigures(low1, p99);
    // Adding 0.5 before the cast rounds to nearest: 59.6 fps is stored as 60, and 16.67 ms as 167
    // tenths.
    slot.hudLow1Fps.store(static_cast<std::uint32_t>(low1 + 0.5), std::memory_order_relaxed);
    slot.hudP99TenthsMs.store(static_cast<std::uint32_t>(p99 * 10 + 0.5), std::memory_order_relaxed);
  }
  return windowClosed;
}

namespace {

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first so that the file is closed even after a short write. Its result counts too,
  // because buffered data may fail to reach the disk only at this point.
  return std::fclose(f) == 0 && ok;
}

// Writes the CSV and the JSON under one shared stem. A failure of either costs a warning in the
// trace log and nothing else.
void WriteFrameTimeFiles(const DemoSlot& slot, const FrameTimeRecord& record, const FrameTimeStats& s) {
  std::string folder = DemoHostLaunch().frameTimesFolder;
  if (folder.empty()) return;
  // "C:\runs" becomes "C:\runs\"; a folder that already ends in either kind of slash is left
  // alone.
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::string stem =
      folder + FrameTimesFileStem(slot.title, GetCurrentProcessId(), slot.demoId);
  mvTraceMgr* log = mvTraceMgr::getInstance();
  bool csvOk = false;
  if (std::FILE* f = std::fopen((stem + ".csv").c_str(), "wb")) {
    csvOk = WriteFrameTimesCsv(f, "orvanta.exe", GetCurrentProcessId(), slot.title, record.Kept(),
                               record.KeptCount());
    csvOk = std::fclose(f) == 0 && csvOk;
  }
  std::string json = "{\"application\": \"orvanta.exe\", \"demo\": ";
  json += JsonString(slot.title);
  char extra[160];
  // With both ids at ten digits and the count at twenty, this text has 100 characters, so it fits
  // the buffer uncut.
  std::snprintf(extra, sizeof extra, ", \"processId\": %lu, \"demoId\": %u, \"framesInCsv\": %llu, \"statistics\": ",
                static_cast<unsigned long>(GetCurrentProcessId()), static_cast<unsigned>(slot.demoId),
                static_cast<unsigned long long>(record.KeptCount()));
  json += extra;
  json += FrameTimeStatsJson(s);
  json += "}\n";
  const bool jsonOk = WriteTextFile(stem + ".json", json);
  if (!csvOk || !jsonOk) {
    log->logTrace(Maravel_nsp::MV_TRACE_WARNING, "%s: could not write the frame times to %s.csv / .json",
                  slot.title, stem.c_str());
  } else {
    log->logTrace(Maravel_nsp::MV_TRACE_INFO, "%s: frame times written to %s.csv and %s.json", slot.title,
                  stem.c_str(), stem.c_str());
  }
}

}  // namespace

// DemoThreadEntry calls this even when the routine ended early or threw, so a missing record is a
// normal case.
void FinishDemoFrameTimes(DemoSlot& slot) {
  FrameTimeRecord* record = slot.frameTimes;
  if (record == nullptr) return;
  // Detached from the slot first, so a second call returns at once and cannot delete the record
  // twice.
  slot.frameTimes = nullptr;
  try {
    const FrameTimeStats s = record->Statistics();
    slot.finalStats = s;
    // The release store follows the copy, so a thread that sees 1 with an acquire load also sees
    // complete finalStats.
    slot.statsValid.store(1, std::memory_order_release);
    const std::string text = FormatFrameTimeStats(slot.title, s);
    mvTraceMgr* log = mvTraceMgr::getInstance();
    std::size_t start = 0;
    // One trace entry per line: "a\nb\n" gives "a" and "b", and the final newline adds no empty
    // entry.
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      log->logTrace(Maravel_nsp::MV_TRACE_INFO, "%s", line.c_str());
      if (end == std::string::npos) break;
      start = end + 1;
    }
    WriteFrameTimeFiles(slot, *record, s);
  } catch (...) {
  }
  delete record;
}

void SleepDemoFrame() {
  // 0 yields the processor; 50 while the main window is minimised.
  Sleep(static_cast<DWORD>(DemoHostFrameDelayMs()));
}

// A critical section may be entered again by the thread that holds it, but needs one UnlockEngine
// per LockEngine, on that same thread.
void LockEngine() { EnterCriticalSection(&DemoHostEngineLock()); }
void UnlockEngine() { LeaveCriticalSection(&DemoHostEngineLock()); }

std::uint32_t ApplyEngineDemoAffinity() {
  // The mask is chosen from the count before this start. The increment below is not atomic, so the
  // engine lock is what keeps two starting demos from using the same count.
  const std::uint32_t mask =
      EngineDemoAffinityMask(DemoHostLaunch().engineDemoStarts, DemoHostProcessorCount());
  SetThreadAffinityMask(GetCurrentThread(), mask);
  ++DemoHostLaunch().engineDemoStarts;
  return mask;
}

// Opens no box, so it can be called under the engine lock. Text too long for the buffer is cut,
// and a second Set before Show replaces the first message.
void PendingDemoMessage::Set(MessageKind messageKind, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  Karvexnm::formatTruncatedV(text, sizeof text, fmt, args);
  va_end(args);
  kind = messageKind;
  pending = true;
}

void PendingDemoMessage::Show() {
  if (!pending) return;
  // Cleared before the box opens, because the call below returns only when the user closes it.
  pending = false;
  switch (kind) {
    case MessageKind::Info:
      // The text is already formatted; passing it through "%s" keeps a percent sign in it from
      // being read as a new format.
      ShowInfo("%s", text);
      break;
    case MessageKind::Warning:
      ShowWarning("%s", text);
      break;
    case MessageKind::Error:
      ShowError("%s", text);
      break;
  }
}
