// The monitor's process-wide state, owned by the window thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "gpu/monitor_slot.h"
#include "gpu/report_layout.h"
#include "gpu/opencl_presence.h"
#include "gpu/sensor_log.h"
#include "gpu/temperature_alert.h"

namespace Brontide {

struct MonitorContext {
  bool detailed = false;
  std::atomic<bool> ready{false};
  std::atomic<bool> stopRequest{false};
  std::atomic<bool> openClPresent{false};
  std::uint32_t elapsedSeconds = 0;
  std::int32_t scrollOffset = 0;
  std::uint32_t gpuCount = 0;
  // Published by the refresh thread after zero-filling; slotCount is set first.
  std::atomic<MonitorGpuSlot*> slots{nullptr};
  std::atomic<std::uint32_t> slotCount{0};
  HANDLE refreshThread = nullptr;
  // Manual-reset event set with the stop request: wakes the refresh thread
  // from its wait between passes at once.
  HANDLE stopEvent = nullptr;

  HBRUSH backgroundBrush = nullptr;
  HDC windowDc = nullptr;
  bool windowDcReleased = false;  // after Exit: the kept context is gone for good
  HDC backBufferDc = nullptr;
  HBITMAP backBuffer = nullptr;
  HBITMAP backgroundPicture = nullptr;
  HDC pictureDc = nullptr;
  HBITMAP pictureDcOldBitmap = nullptr;
  std::int32_t lineHeight = 16;
  // The layout the back buffer shows. The timer lays the report out anew and
  // draws only what changed; a size, scroll or mode change lays it out and
  // marks the whole buffer stale, which the next paint draws in full.
  std::vector<DrawOp> shownOps;
  bool backBufferStale = true;
  // The fallback block's facts as the timer last read them (no GPU served).
  AdapterFallbackFacts fallbackFacts;
  // The display's DPI / 96, read once at start (the program is system DPI
  // aware), and the report's font at that scale (null: the context's default
  // font, which already has the height the layout needs).
  double scale = 1.0;
  // The window has been widened for its report's texts once they were known.
  bool sizedForReport = false;
  HFONT reportFont = nullptr;
  HWND memoryWindow = nullptr;
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;

  OpenClPresence openCl;
  OpenClProbeSchedule openClSchedule;
  char webHost[256] = {};

  // The sensor log: options read before the refresh thread starts (read
  // only after that); the thread opens and writes the file.
  SensorLogOptions sensorLog;
  DWORD startTick = 0;  // the monitor's start, for the log's elapsed seconds
  // The one failure of the log: the text is written once, then published by
  // sensorLogFailureReady, then the window thread is asked to show it.
  std::atomic<bool> sensorLogFailed{false};
  std::atomic<bool> sensorLogFailureReady{false};
  std::string sensorLogFailure;

  // The temperature alert: the option is read before the refresh thread
  // starts; the thread keeps the state and publishes whether any is raised.
  AlertOptions alert;
  std::atomic<bool> alertRaised{false};
};

MonitorContext& monitorContext();

// Part of the tools: the versions box, the memory window, About and links.
void showVersionsMessage();
void openGpuMemoryWindow();
void closeGpuMemoryWindow();
void showAboutBox();
void openWebLink(std::int32_t redirectId);
// Whether the OpenCL runtime was found (the last probe's result; no probe here).
bool ensureOpenClPresence();
// Runs the OpenCL probe when it is due (at start, then once a minute while absent).
void refreshOpenClPresence();

}  // namespace Brontide
