// The launcher's state of the demo runs: the list and entry being started,
// the start-options dialog's choices, the benchmark-mode record limits, the
// mouse position the demos read and the count of engine-demo starts.
#pragma once

#include <cstdint>

struct DemoDescriptor;

struct DemoLaunchState {
  const DemoDescriptor* demoList;
  std::int32_t demoIndex;
  std::int32_t demoChosenWidth, demoChosenHeight, demoChosenSamples;
  // Folder every demo run writes its per-frame CSV and summary JSON into when
  // it ends ("/frametimes=FOLDER"); empty: none written.
  char frameTimesFolder[260];
  // For the demo runs started from now on (benchmark mode; zeros otherwise):
  // frames left out of the record at the start, the frames or microseconds
  // after which recording ends (0: never), and the MSAA samples of a start
  // without the options dialog.
  std::uint32_t recordSkipFrames;
  std::uint64_t recordFrameLimit, recordUsLimit;
  std::int32_t launchSamples;
  volatile std::int32_t demoMouseX, demoMouseY;
  std::int32_t engineDemoStarts;
};
