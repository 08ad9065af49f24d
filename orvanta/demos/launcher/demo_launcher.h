// The demo launcher on the interface thread: the fifteen slots, the start of
// a demo (start-options dialog, demo window, demo thread), its stop, and the
// stop of every demo when the main dialog closes.
//
// A slot is in use from its start until its thread has really ended: a stop
// that runs out of time leaves the slot in use, and the window is destroyed
// and the slot freed when the thread ends. A new start of the entry is
// refused meanwhile, so a thread never shares its slot with a newer run.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "orvanta/demos/launcher/demo_slot.h"

// How long one stop waits for its demo thread, and how long the main dialog
// waits for all of them together when it closes (while waiting, messages that
// demo threads send to the interface thread are handled).
constexpr unsigned kDemoStopWaitMs = 3000;
constexpr unsigned kDemoShutdownWaitMs = 5000;

DemoSlot& GlDemoSlot(std::size_t glIndex);  // slots 0..10
DemoSlot& ClDemoSlot(ClDemoKind kind);       // slots 11..14
DemoSlot& DemoSlotAt(std::size_t slotIndex);

// Starts the OpenGL list entry `index` (DemoHostLaunch().demoList must point to the
// OpenGL list): refuses a missing slot, out window or routine and a slot in
// use (a warning box says so when the entry is still stopping); runs the start-options dialog when showOptions (anything but "Go!"
// starts nothing); creates the demo window 137 owned by parent, centred with
// the chosen outer size, and the demo thread running routine; stores the
// window in *outWindow. False when nothing was started.
bool StartGlDemo(HWND parent, DemoSlot* slot, std::int32_t index, DemoThreadRoutine routine,
                 HWND* outWindow, bool showOptions);

// Starts an OpenCL demo on device type 4 (GPU) or 2 (CPU) in the kind's slot
// (DemoHostLaunch().demoList must point to the OpenCL list). An error box and false when
// the first OpenCL platform has no such device.
bool StartClDemo(HWND parent, ClDemoKind demo, int deviceType, bool showOptions);

// Asks the slot's thread to stop and waits for it at most waitMs, handling
// the messages demo threads send meanwhile. When the thread has ended, its
// handle is closed, its window destroyed and the slot freed: true. False when
// the slot had no thread, or the thread still runs after waitMs (the slot
// stays in use; its window is destroyed once the thread ends).
bool StopDemo(DemoSlot& slot, unsigned waitMs = kDemoStopWaitMs);

// Asks every running demo to stop, hides their windows at once, waits for all
// of them together at most waitMs and frees the slots of those that ended.
// True when no demo thread is left; with a wait above 0 each one left is
// logged with the time since its stop request.
bool StopAllDemos(unsigned waitMs);

// Logs every demo thread still running at exit (each ends with the process).
void LogDemosLeftRunning();

// Slots whose thread has not been seen to end.
std::size_t RunningDemoCount();

// Whether a start request is in progress (its options dialog or a box is
// open): the main dialog leaves the launch state alone meanwhile.
bool DemoLaunchInProgress();

// Message handling of every demo window (dialog 137).
INT_PTR CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Start-options dialog 161 for entry DemoHostLaunch().demoIndex of DemoHostLaunch().demoList: true
// for "Go!" with DemoHostLaunch().demoChosenWidth, demoChosenHeight and demoChosenSamples
// set; false for "Cancel" or the close box (nothing changed).
bool RunDemoOptionsDialog(HWND parent);
