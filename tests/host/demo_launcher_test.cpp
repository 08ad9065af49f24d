// The demo launcher's platform-neutral rules: frame timing and statistics,
// engine affinity masks, start refusals, the start-options dialog's texts and
// clamps, placement, captions, the OpenCL list, and the command-line bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "orvanta/app/app_context.h"
#include "orvanta/app/command_line.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/launcher/demo_slot.h"
#include "orvanta/demos/launcher/demo_stats.h"
#include "orvanta/demos/launcher/launch_rules.h"

namespace {

// A slot as a start leaves it.
void StartedSlot(DemoSlot& slot) {
  // ResetDemoSlot zeroes the whole slot, so the start value of the minimum has to be written after
  // it. In the other order it would be lost and fpsMin would begin at 0.
  ResetDemoSlot(slot);
  slot.fpsMin = kFpsMinStart;
  slot.fpsMax = 0;
}

// Runs frames of the given durations through the frame skeleton's
// arithmetic (stopwatch readings start at `start`); returns how many
// windows closed.
int RunFrames(DemoSlot& slot, std::uint32_t& clock, const std::vector<std::uint32_t>& frameMs) {
  // The clock is passed by reference, so calls made one after another continue the same timeline.
  // A test can stop just short of a window's end, look at the slot, and then go on.
  int windows = 0;
  for (std::uint32_t ms : frameMs) {
    clock += ms;
    // AdvanceFrameTime takes the absolute reading, not the frame's duration, and works out the
    // step from the reading before it. It has to run before UpdateFpsStats, which decides from the
    // time added here whether the window is full.
    AdvanceFrameTime(slot, clock);
    windows += UpdateFpsStats(slot) ? 1 : 0;
  }
  return windows;
}

std::vector<std::uint32_t> Frames(std::size_t count, std::uint32_t ms) {
  return std::vector<std::uint32_t>(count, ms);
}

TEST(FpsStats, FirstWindowThenAFasterOne) {
  DemoSlot slot;
  StartedSlot(slot);
  std::uint32_t clock = 5000;
  // Starting at 5000 instead of 0 shows that this call sets the base reading. Without it the first
  // frame could count the 5000 ms already on the clock and close a window at once.
  BeginFrameTime(slot, clock);

  // The window closes with the first frame whose end passes 999 ms: here
  // the 37th (35 frames of 28 ms, one of 19, one of 1).
  EXPECT_EQ(RunFrames(slot, clock, Frames(35, 28)), 0);  // 980 ms
  // While a window is still open nothing is published: the valid flag stays 0 and the minimum
  // keeps its start value. A reader must check fpsValid before using the figures.
  EXPECT_EQ(slot.fpsValid.load(), 0);
  EXPECT_EQ(slot.fpsMin.load(), kFpsMinStart);
  EXPECT_EQ(RunFrames(slot, clock, {19}), 0);              // 999 ms: not yet
  EXPECT_EQ(RunFrames(slot, clock, {1}), 1);               // 1000 ms, 37 frames
  // The figure is the number of frames in the window, with no scaling to an exact second. After
  // one window the last, minimum, maximum, average and sum are all the same number.
  EXPECT_EQ(slot.fpsLast.load(), 37u);
  EXPECT_EQ(slot.fpsMin.load(), 37u);
  EXPECT_EQ(slot.fpsMax.load(), 37u);
  EXPECT_EQ(slot.fpsAvg.load(), 37u);
  EXPECT_EQ(slot.fpsSum, 37u);
  EXPECT_EQ(slot.fpsSamples.load(), 1u);
  EXPECT_EQ(slot.fpsValid.load(), 1);
  EXPECT_EQ(slot.fpsStarted, 1);
  // Closing a window empties both window counters. The run of 41 frames below therefore needs its
  // own full 1000 ms to close the next one.
  EXPECT_EQ(slot.framesInWindow, 0u);
  EXPECT_EQ(slot.msInWindow, 0u);

  // 41 frames: 40 of 24 ms (960) and one of 40 (1000).
  std::vector<std::uint32_t> second = Frames(40, 24);
  second.push_back(40);
  EXPECT_EQ(RunFrames(slot, clock, second), 1);
  EXPECT_EQ(slot.fpsLast.load(), 41u);
  EXPECT_EQ(slot.fpsMin.load(), 37u);
  EXPECT_EQ(slot.fpsMax.load(), 41u);
  // The average is taken over windows: (37 + 41) / 2 = 39. It is not derived from the total time.
  EXPECT_EQ(slot.fpsAvg.load(), 39u);
  EXPECT_EQ(slot.fpsSamples.load(), 2u);
  // The frame count and total time run on across windows, unlike the two window counters: 37 + 41
  // = 78 frames in 1000 + 1000 ms.
  EXPECT_EQ(slot.frameCount.load(), 78u);
  EXPECT_EQ(slot.totalMs, 2000u);

  // A slower third second lowers the minimum; the average is integer division.
  EXPECT_EQ(RunFrames(slot, clock, Frames(10, 100)), 1);
  EXPECT_EQ(slot.fpsMin.load(), 10u);
  EXPECT_EQ(slot.fpsMax.load(), 41u);
  EXPECT_EQ(slot.fpsAvg.load(), 29u);  // 88 / 3
}

TEST(FpsStats, ASlowFrameLengthensItsWindow) {
  DemoSlot slot;
  StartedSlot(slot);
  std::uint32_t clock = 0;
  BeginFrameTime(slot, clock);
  // One frame can overrun the limit several times over and still closes a single window. It counts
  // as 1 frame for the whole 5000 ms, so the result is 1 and not a fraction rounded down to 0.
  EXPECT_EQ(RunFrames(slot, clock, {5000}), 1);
  EXPECT_EQ(slot.fpsLast.load(), 1u);
  EXPECT_EQ(slot.fpsMin.load(), 1u);
  EXPECT_EQ(slot.totalMs, 5000u);
}

TEST(FpsStats, SumIsSixtyFourBitsAndTheAverageStaysRight) {
  // A long fast run: the sum passes 2^32.
  DemoSlot slot;
  StartedSlot(slot);
  std::uint32_t clock = 0;
  BeginFrameTime(slot, clock);
  // Four frames of 250 ms make exactly 1000 ms and close a real first window. The sum and sample
  // count planted next are then added to, as in a run that is long under way.
  ASSERT_EQ(RunFrames(slot, clock, Frames(4, 250)), 1);  // first window: 4
  slot.fpsSum = 0xFFFFFF00u;
  slot.fpsSamples = 1000;
  ASSERT_EQ(RunFrames(slot, clock, Frames(1000, 1)), 1);
  // 0xFFFFFF00 is 4294967040, so adding 1000 gives 4294968040, which is beyond 32 bits. A 32-bit
  // sum would wrap to 744 and the average over 1001 windows would drop to 0 instead of 4290677.
  EXPECT_EQ(slot.fpsSum, 0xFFFFFF00ull + 1000u);
  EXPECT_EQ(slot.fpsAvg.load(), static_cast<std::uint32_t>((0xFFFFFF00ull + 1000u) / 1001u));
}

TEST(FpsStats, FrameTimesAreNeverNegativeAndSurviveAWrap) {
  DemoSlot slot;
  StartedSlot(slot);
  BeginFrameTime(slot, 1000);
  AdvanceFrameTime(slot, 1200);
  EXPECT_EQ(slot.totalMs, 200u);
  // The clock steps back (a stopwatch restarted under the demo): no time is
  // added, nothing wraps, and the next step counts from the new reading.
  AdvanceFrameTime(slot, 100);
  // The reading fell from 1200 to 100, so the step counts as 0, but 100 still becomes the new
  // base. That is why 130 then adds 30 and the total reaches 230.
  EXPECT_EQ(slot.totalMs, 200u);
  EXPECT_EQ(slot.msInWindow, 200u);
  AdvanceFrameTime(slot, 130);
  EXPECT_EQ(slot.totalMs, 230u);
  // A counter that wraps past 2^32 still gives the true step.
  BeginFrameTime(slot, 0xFFFFFFF0u);
  // In unsigned 32-bit arithmetic 0x10 - 0xFFFFFFF0 is 0x20, a step of 32 ms. The reading is
  // smaller than the last one here too, so comparing readings cannot tell a wrap from a step back.
  // The size of the difference can: 32 here, against 4294966196 for 1200 to 100. BeginFrameTime
  // moves the base but keeps the total of 230.
  AdvanceFrameTime(slot, 0x10u);
  EXPECT_EQ(slot.totalMs, 230u + 0x20u);
}

struct AffinityCase {
  std::int32_t starts, processors;
  std::uint32_t mask;
};

TEST(EngineAffinity, MaskIsTheNumberItself) {
  // The expected mask is the remainder of starts by processors, plus one, and not one shifted bit.
  // Start number 3 of 4 gives 4, which is processor 2 alone, and number 4 wraps round to 1.
  // Negative starts and processor counts of zero or less give 1, since a mask of 0 would name no
  // processor.
  const AffinityCase cases[] = {
      {0, 4, 1}, {1, 4, 2}, {2, 4, 3},  // third start on four processors: 0 and 1
      {3, 4, 4}, {4, 4, 1}, {0, 2, 1}, {1, 2, 2}, {2, 2, 1},
      {7, 1, 1}, {5, 0, 1}, {3, -2, 1},  // no processor count: processor 0
      {-1, 4, 1},
  };
  for (const AffinityCase& c : cases) {
    EXPECT_EQ(EngineDemoAffinityMask(c.starts, c.processors), c.mask)
        << c.starts << " starts, " << c.processors << " processors";
  }
}

// This stands in wherever the table needs a routine that is not null. Its signature and calling
// convention have to match DemoThreadRoutine.
void ORVANTA_CDECL NoDemo(DemoSlot&) {}

TEST(StartRefusal, Table) {
  DemoSlot idle;
  ResetDemoSlot(idle);
  DemoSlot busy;
  ResetDemoSlot(busy);
  int handle = 0;
  // Any address that is not null marks the slot as having a thread, so a local int is enough here.
  // The slot called stopping has the same handle and differs from this one just by its stop
  // request.
  busy.threadHandle = &handle;
  DemoSlot stopping;
  ResetDemoSlot(stopping);
  stopping.threadHandle = &handle;
  stopping.stopRequested.store(1);
  struct Case {
    const DemoSlot* slot;
    bool out;
    DemoThreadRoutine routine;
    bool launching;
    DemoStartRefusal expected;
  };
  // The rows also fix which refusal wins when several apply. A slot being stopped reports
  // SlotStopping although its handle is set as well, and both slot refusals come before
  // LaunchInProgress, which is reported for an idle slot.
  const Case cases[] = {
      {nullptr, true, NoDemo, false, DemoStartRefusal::MissingSlot},
      {&idle, false, NoDemo, false, DemoStartRefusal::MissingWindowOut},
      {&idle, true, nullptr, false, DemoStartRefusal::MissingRoutine},
      {&busy, true, NoDemo, false, DemoStartRefusal::SlotInUse},
      {&busy, true, NoDemo, true, DemoStartRefusal::SlotInUse},
      {&stopping, true, NoDemo, false, DemoStartRefusal::SlotStopping},
      {&stopping, true, NoDemo, true, DemoStartRefusal::SlotStopping},
      {&idle, true, NoDemo, true, DemoStartRefusal::LaunchInProgress},
      {&idle, true, NoDemo, false, DemoStartRefusal::None},
  };
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(CheckDemoStart(c.slot, c.out, c.routine, c.launching), c.expected) << "case " << i;
  }
}

TEST(StartRefusal, StillStoppingTextNamesTheEntry) {
  char text[512];
  FormatDemoStillStoppingText(text, sizeof text, "GL 3.x - Instancing");
  EXPECT_STREQ(text,
               "\"GL 3.x - Instancing\" is still stopping: it has not finished the frame it was "
               "drawing when it was closed.\n\rIt can be started again once it has ended.");
  FormatDemoStillStoppingText(text, sizeof text, "");
  // Searching backwards from position 0 can match at the very start alone, so this is a prefix
  // test. An empty title and a null one must both fall back to the general wording, without empty
  // quotes.
  EXPECT_EQ(std::string(text).rfind("The demo is still stopping:", 0), 0u) << text;
  FormatDemoStillStoppingText(text, sizeof text, nullptr);
  EXPECT_EQ(std::string(text).rfind("The demo is still stopping:", 0), 0u) << text;
  // A small buffer gets a terminated cut text.
  char small[12];
  FormatDemoStillStoppingText(small, sizeof small, "GL 3.x - Instancing");
  // The 12 bytes hold 11 characters and the terminator, so the length also proves that the text
  // was ended inside the buffer.
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

TEST(DemoSlotReset, EveryByteIsZero) {
  DemoSlot slot;
  // The slot is filled with a non-zero pattern first, so that any member or padding byte the reset
  // leaves alone shows up in the count below. A fresh slot could be zero by chance and hide it.
  std::memset(static_cast<void*>(&slot), 0xA5, sizeof slot);
  ResetDemoSlot(slot);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&slot);
  std::size_t nonZero = 0;
  for (std::size_t i = 0; i < sizeof slot; ++i) nonZero += bytes[i] != 0;
  EXPECT_EQ(nonZero, 0u);
}

TEST(OptionClamps, ParseDecimalField) {
  // Leading blanks and a sign are accepted, reading stops at the first character that is not a
  // digit, and values out of range stick at the 32-bit limits. The lowest value is written as a
  // subtraction because 2147483648 does not fit an int.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"640", 640},       {"  320", 320},     {"+12", 12},
               {"-5", -5},         {"abc", 0},         {"", 0},
               {"800x600", 800},   {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1},   {nullptr, 0}};
  for (const auto& c : cases) {
    // Streaming a null character pointer is undefined, so the failure message puts a text in its
    // place.
    EXPECT_EQ(ParseDecimalField(c.text), c.value) << (c.text ? c.text : "(null)");
  }
}

TEST(OptionClamps, WindowSizeBetweenTheMinimumAndTheViewportLimit) {
  // The lower bound holds in every row, the upper one just when the limit is known. A limit of 0
  // must not be applied as a number, or 5000 would be cut down instead of kept.
  const struct {
    std::int32_t value, maxViewport, expected;
  } cases[] = {
      {5000, 4096, 4096},  // a width beyond the driver's viewport
      {4096, 4096, 4096}, {600, 4096, 600},
      {0, 4096, kMinDemoWindowSize},  // non-numeric input reads as 0
      {-20, 4096, kMinDemoWindowSize}, {63, 4096, kMinDemoWindowSize}, {64, 4096, 64},
      {5000, 0, 5000},  // limit unknown: only the minimum applies
      {2147483647, 16384, 16384},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClampDemoWindowSize(c.value, c.maxViewport), c.expected)
        << c.value << " with limit " << c.maxViewport;
  }
  // This chains the two steps for a typed field: "abc" reads as 0 and is then raised to 64. Bad
  // input therefore ends as a usable size and not as an empty window.
  EXPECT_EQ(ClampDemoWindowSize(ParseDecimalField("abc"), 4096), 64);
}

TEST(OptionTexts, BenchmarkOnlyForTheFurryCube) {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(kGlDemoCount); ++i) {
    const DemoOptionsTexts t = MakeDemoOptionsTexts(GlDemoList(), kGlDemoCount, i, "www.pelwick.example");
    EXPECT_STREQ(t.caption, GlDemoList()[i].title);
    EXPECT_STREQ(t.description, GlDemoList()[i].description);
    if (i == 3) {
      EXPECT_TRUE(t.benchmarkEnabled);
      EXPECT_STREQ(t.benchmarkLabel, "A full-featured benchmark of this demo is available here:");
      EXPECT_STREQ(t.benchmarkUrl, "http://www.pelwick.example/benchmarks/fur/");
    } else {
      EXPECT_FALSE(t.benchmarkEnabled) << i;
      EXPECT_STREQ(t.benchmarkLabel, "No benchmark is available for this demo.") << i;
      EXPECT_STREQ(t.benchmarkUrl, "") << i;
    }
  }
  const DemoOptionsTexts vtf = MakeDemoOptionsTexts(GlDemoList(), kGlDemoCount, 8, "h");
  EXPECT_STREQ(vtf.caption, "GL 2.1 - Vertex Displacement Mapping");
  EXPECT_NE(std::string(vtf.description).find("vertex displacement mapping"), std::string::npos);
  const DemoOptionsTexts cl = MakeDemoOptionsTexts(ClDemoList(), kClDemoCount, 5, "h");
  EXPECT_STREQ(cl.caption, "CL CPU - Mesh Deformer");
  // The address follows the web-host setting (with its port).
  const DemoOptionsTexts local = MakeDemoOptionsTexts(GlDemoList(), kGlDemoCount, 3, "127.0.0.1:8080");
  EXPECT_STREQ(local.benchmarkUrl, "http://127.0.0.1:8080/benchmarks/fur/");
}

TEST(OptionTexts, NoListOrAnEntryOutsideIt) {
  // The three calls cover no list at all, an index one past the last of the eleven entries, and a
  // negative index. Each must give the full set of fallback texts.
  for (const DemoOptionsTexts& t :
       {MakeDemoOptionsTexts(nullptr, 0, 0, "h"), MakeDemoOptionsTexts(GlDemoList(), kGlDemoCount, 11, "h"),
        MakeDemoOptionsTexts(GlDemoList(), kGlDemoCount, -1, "h")}) {
    EXPECT_STREQ(t.caption, "Orvanta Tech-Demos");
    EXPECT_STREQ(t.description, "No description available for this demo.");
    EXPECT_STREQ(t.benchmarkLabel, "No benchmark is available for this demo.");
    EXPECT_FALSE(t.benchmarkEnabled);
    EXPECT_STREQ(t.benchmarkUrl, "");
  }
  // An entry with an empty description.
  DemoDescriptor bare[1] = {};
  // The descriptor was zeroed, so its description is empty while its title is set. The fallback
  // works text by text: the caption stays "Bare" and just the description is replaced.
  std::strcpy(bare[0].title, "Bare");
  const DemoOptionsTexts t = MakeDemoOptionsTexts(bare, 1, 0, "h");
  EXPECT_STREQ(t.caption, "Bare");
  EXPECT_STREQ(t.description, "No description available for this demo.");
}

TEST(OptionTexts, MsaaItems) {
  char item[16];
  FormatMsaaItem(item, sizeof item, 4);
  EXPECT_STREQ(item, "4X");
  FormatMsaaItem(item, sizeof item, 16);
  EXPECT_STREQ(item, "16X");
  const std::int32_t modes[] = {2, 4, 8};
  // Item 0 is the "NONE" line in front of the probed modes, so item n reads modes[n - 1]: item 3
  // gives modes[2], which is 8. Any item outside the list gives 0 samples.
  EXPECT_EQ(SamplesOfMsaaItem(0, modes, 3), 0);  // "NONE"
  EXPECT_EQ(SamplesOfMsaaItem(1, modes, 3), 2);  // the probe's first mode
  EXPECT_EQ(SamplesOfMsaaItem(3, modes, 3), 8);
  EXPECT_EQ(SamplesOfMsaaItem(4, modes, 3), 0);
  EXPECT_EQ(SamplesOfMsaaItem(-1, modes, 3), 0);  // nothing selected
  EXPECT_EQ(SamplesOfMsaaItem(1, nullptr, 0), 0);
}

TEST(Placement, CentredWithIntegerHalves) {
  const DemoWindowRect a = CentreDemoWindow(1280, 1024, 600, 600);
  EXPECT_EQ(a.left, 340);
  EXPECT_EQ(a.top, 212);
  EXPECT_EQ(a.width, 600);
  EXPECT_EQ(a.height, 600);
  const DemoWindowRect b = CentreDemoWindow(1279, 1023, 601, 99);
  // Each half is cut to an integer before the subtraction: 1279 / 2 = 639 and 601 / 2 = 300, so
  // left is 339. Halving the difference instead would move some windows by a pixel: 1280 and 601
  // give 340 this way but 339 the other.
  EXPECT_EQ(b.left, 639 - 300);
  EXPECT_EQ(b.top, 511 - 49);
  const DemoWindowRect c = CentreDemoWindow(800, 600, 4096, 64);  // larger than the display
  // The position is not held at 0. A window wider than the display starts at -1648 and hangs over
  // both sides equally.
  EXPECT_EQ(c.left, 400 - 2048);
}

TEST(Captions, StartingAndReady) {
  char text[512];
  FormatDemoStartingCaption(text, sizeof text, ClDemoList()[5].title);
  EXPECT_STREQ(text, "Orvanta - CL CPU - Mesh Deformer - Initialization in progress...");
  FormatDemoReadyCaption(text, sizeof text, "GL 1.2 - Simple Mesh", 1234);
  EXPECT_STREQ(text, "Orvanta - GL 1.2 - Simple Mesh - [ThreadID=1234]");
  char tiny[8];
  FormatDemoStartingCaption(tiny, sizeof tiny, "long title");
  // The cut falls after seven characters, leaving the eighth byte for the terminator.
  EXPECT_STREQ(tiny, "Orvanta");
}

TEST(Captions, KitWindowFailureTexts) {
  EXPECT_STREQ(KitWindowFailureText(30), "OpenGL 3 window creation failed!");
  EXPECT_STREQ(KitWindowFailureText(32), "OpenGL 3.2 window creation failed!");
  EXPECT_STREQ(KitWindowFailureText(40), "OpenGL 4.0 window creation failed!");
  // A number without a text of its own, such as 0, gets the wording that names no version.
  EXPECT_STREQ(KitWindowFailureText(0), "OpenGL window creation failed!");
}

TEST(OpenClList, IndicesKindsAndTexts) {
  const struct {
    ClDemoKind kind;
    int deviceType;
    int index;
  } cases[] = {{ClDemoKind::JuliaSet, 4, 0},        {ClDemoKind::JuliaSet, 2, 1},
               {ClDemoKind::Particles, 4, 2},       {ClDemoKind::Particles, 2, 3},
               {ClDemoKind::SurfaceDeformer, 4, 4}, {ClDemoKind::SurfaceDeformer, 2, 5},
               {ClDemoKind::PostFx, 4, 6},          {ClDemoKind::PostFx, 2, 7}};
  for (const auto& c : cases) {
    // The three functions must agree with each other. Every kind has two neighbouring entries, the
    // GPU one (4) at the even index and the CPU one (2) right after it, so SurfaceDeformer, the
    // third kind, has 4 and 5.
    EXPECT_EQ(ClDemoListIndex(c.kind, c.deviceType), c.index);
    EXPECT_EQ(ClDemoKindOfIndex(static_cast<std::size_t>(c.index)), c.kind);
    EXPECT_EQ(ClDemoDeviceType(static_cast<std::size_t>(c.index)), c.deviceType);
  }
  // GPU and CPU entries of one demo share its slot, after the eleven OpenGL slots.
  EXPECT_EQ(ClDemoSlotIndex(ClDemoKind::JuliaSet), 11u);
  EXPECT_EQ(ClDemoSlotIndex(ClDemoKind::PostFx), 14u);
  EXPECT_STREQ(OpenClDeviceMissingText(4), "OpenCL GPU is not supported on this platform.\n\rBye...");
  EXPECT_STREQ(OpenClDeviceMissingText(2), "OpenCL CPU is not supported on this platform.\n\rBye...");
}

TEST(OpenClList, GlInteropWarning) {
  // Each record is copied from an earlier one with one field changed, so a differing result can be
  // traced to that field. Sharing counts as working when both the extension and the entry points
  // are there: noEntryPoints has the extension and still warns.
  OpenClDemoDevice lacking;
  lacking.found = true;
  lacking.sharingEntryPoints = true;
  OpenClDemoDevice sharing = lacking;
  sharing.glSharingExtension = true;
  OpenClDemoDevice noEntryPoints = sharing;
  noEntryPoints.sharingEntryPoints = false;
  OpenClDemoDevice atiStream = lacking;
  atiStream.atiStream200 = true;
  const OpenClDemoDevice missing;
  const struct {
    ClDemoKind kind;
    bool option;
    int deviceType;
    const OpenClDemoDevice* device;
    bool warn;
  } cases[] = {
      {ClDemoKind::JuliaSet, true, 4, &lacking, true},
      {ClDemoKind::Particles, true, 2, &noEntryPoints, true},
      {ClDemoKind::JuliaSet, false, 4, &lacking, false},         // option off
      {ClDemoKind::JuliaSet, true, 4, &sharing, false},          // sharing works
      {ClDemoKind::SurfaceDeformer, true, 4, &lacking, false},   // only Julia and particles
      {ClDemoKind::PostFx, true, 2, &lacking, false},
      {ClDemoKind::JuliaSet, true, 4, &atiStream, false},        // ATI Stream 2.0.0 GPU
      {ClDemoKind::JuliaSet, true, 2, &atiStream, true},         // ... but not its CPU
      {ClDemoKind::Particles, true, 4, &missing, false},         // no device record
  };
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const auto& c = cases[i];
    EXPECT_EQ(ShouldWarnGlInterop(c.kind, c.option, c.deviceType, *c.device), c.warn) << "case " << i;
  }
  EXPECT_STREQ(kGlInteropUnavailableText,
               "This OpenCL demo has the GL interop option enabled.\n\rYour GPU/CPU doesn't "
               "support GL interop.\n\rGL interop is disabled.");
}

// ---- Command-line bounds ----

AppContext Parsed(const char* line) {
  AppContext app;
  // The defaults go in before the line is parsed, so that a typed option has the last word and
  // every option left out still has a defined value.
  ApplyDefaultValues(app);
  ParseCommandLine(app, line);
  return app;
}

TEST(CommandLineBounds, SizesAndWorkloadsAreClampedWhereParsed) {
  const AppContext huge = Parsed(
      "/cl_particles_gpu=2000000000 /cl_particles_cpu=-7 /cl_julia_rtt_size=65536 "
      "/cl_surface_segs_x=100000 /cl_surface_segs_z=-3 /cl_kernel_workload=2000000000 "
      "/cl_kernel_workload_mad=-1");
  EXPECT_EQ(huge.demoSettings.clParticlesGpu, kParticleCountBounds.max);
  EXPECT_EQ(huge.demoSettings.clParticlesCpu, kParticleCountBounds.min);
  EXPECT_EQ(huge.demoSettings.clJuliaRttSize, kJuliaRttSizeBounds.max);
  EXPECT_EQ(huge.demoSettings.clSurfaceSegsX, kSurfaceSegsBounds.max);
  // The segment count has a lower bound of 1, so both -3 here and 0 further down become 1, while
  // the workloads may go down to 0.
  EXPECT_EQ(huge.demoSettings.clSurfaceSegsZ, 1);
  EXPECT_EQ(huge.demoSettings.clKernelWorkload, kKernelWorkloadBounds.max);
  EXPECT_EQ(huge.demoSettings.clKernelWorkloadMad, 0);
  // The option ending in _sin is read back from clKernelWorkload, the same field that
  // /cl_kernel_workload sets. The _mad option has a field of its own.
  EXPECT_EQ(Parsed("/cl_kernel_workload_sin=-9").demoSettings.clKernelWorkload, 0);
  EXPECT_EQ(Parsed("/cl_julia_rtt_size=1").demoSettings.clJuliaRttSize, kJuliaRttSizeBounds.min);
  // Values inside the bounds are kept as typed.
  const AppContext typed = Parsed("/cl_particles_gpu=250000 /cl_julia_rtt_size=1024 /cl_surface_segs_x=0");
  EXPECT_EQ(typed.demoSettings.clParticlesGpu, 250000);
  EXPECT_EQ(typed.demoSettings.clJuliaRttSize, 1024);
  EXPECT_EQ(typed.demoSettings.clSurfaceSegsX, 1);
}

}  // namespace
