// The facade's per-GPU reads against the null back end: scripted GPUs, their
// order after sorting, one performance-state query per sample, minima and
// maxima, missing sensors; and the library's error record.
#include <gtest/gtest.h>

#include <string>

#include "karvex/gpu_backend.h"
#include "karvex/gpu_record.h"
#include "karvex/karvex_error.h"

using namespace Karvexnm;

namespace {

// Builds a two-level GPU whose four temperatures derive from gpuTemp, in the order GPU, board,
// memory, power supply: 50 gives 50, 40, 55 and 58. The tests below compute their expected values
// from these offsets and from the second level.
NullGpuScript scripted(std::int32_t bus, const char* name, float gpuTemp) {
  NullGpuScript g;
  g.busId = bus;
  g.vendorId = 0x10DE;
  g.name = name;
  g.temps = {{gpuTemp, gpuTemp - 10, gpuTemp + 5, gpuTemp + 8}};
  // Each level lists its ID, GPU, memory and shader clock in MHz, then volts. The IDs 0 and 3
  // differ from the positions 0 and 1 so that mixing up the two shows.
  g.levels = {{0, 600, 900, 1500, 1.1f}, {3, 300, 100, 600, 0.9f}};
  // This is a position in levels, not a level ID: 1 selects the entry with ID 3, which is what the
  // samples must report.
  g.currentLevel = 1;
  g.fanPercent = {35};
  g.fanRpm = {1400};
  g.usage = {40};
  return g;
}

// A library instance's GPU list with the null back end serving it.
struct NullLibrary {
  // The set keeps a pointer to this member, so a copied or moved NullLibrary would still refer to
  // the original's state.
  NullGpuState state;
  GpuBackendSet set;
  GpuList gpus;
  explicit NullLibrary(const GpuBackend& backend = nullGpuBackend()) {
    // The back end is filed under the kind that state has now. enumerate() looks it up by the same
    // field and uses the result directly, so the kind must not change in between.
    set.add(state.vendorKind, &backend, &state);
  }
  // Fills gpus from the scripts in state, so a test assigns state.gpus before calling it.
  void enumerate() { set.find(state.vendorKind, nullptr)->enumerate(&state, gpus); }
};

TEST(GpuBackend, SortedRecordsAreSampledByTheirNewIndex) {
  NullLibrary lib;
  // Bus order differs from script order on purpose. After sorting, record 0 is the script at
  // position 1, so a sample that used the list position to reach the back end would report 70
  // instead of 50.
  lib.state.gpus = {scripted(3, "third", 70), scripted(1, "first", 50), scripted(2, "second", 60)};
  lib.enumerate();
  ASSERT_EQ(lib.gpus.size(), 3);
  ASSERT_TRUE(lib.gpus.sortByBusId());
  const struct {
    const char* name;
    float gpuTemp;
  } want[] = {{"first", 50}, {"second", 60}, {"third", 70}};
  for (std::int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(lib.gpus.at(i)->name, want[i].name);
    GpuSample s;
    ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, i, s));
    EXPECT_TRUE(s.temperaturesRead);
    EXPECT_EQ(s.gpuTemp, want[i].gpuTemp);
    EXPECT_EQ(s.boardTemp, want[i].gpuTemp - 10);
    EXPECT_EQ(s.memoryTemp, want[i].gpuTemp + 5);
    EXPECT_EQ(s.powerSupplyTemp, want[i].gpuTemp + 8);
  }
  // -1 and 3 lie just outside the three records. Both calls must fail and leave the sample as
  // constructed.
  GpuSample bad;
  EXPECT_FALSE(sampleGpuRecord(lib.set, lib.gpus, -1, bad));
  EXPECT_FALSE(sampleGpuRecord(lib.set, lib.gpus, 3, bad));
  EXPECT_FALSE(bad.temperaturesRead);
}

TEST(GpuBackend, OneSampleIsOnePerformanceStateQueryForLevelsAndCurrentClocks) {
  NullLibrary lib;
  lib.state.gpus = {scripted(1, "a", 50), scripted(2, "b", 60)};
  lib.enumerate();
  for (int pass = 1; pass <= 3; ++pass) {
    for (std::int32_t i = 0; i < 2; ++i) {
      GpuSample s;
      ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, i, s));
      ASSERT_TRUE(s.perfLevelsRead);
      // The count and the pointer are asserted before the array is indexed, so a failed read ends
      // the test instead of reading past the levels.
      ASSERT_EQ(s.perfLevelCount, 2u);
      ASSERT_NE(s.perfLevels, nullptr);
      EXPECT_EQ(s.perfLevels[0].gpuMHz, 600.0f);
      EXPECT_EQ(s.perfLevels[1].levelId, 3u);
      ASSERT_TRUE(s.currentClocksRead);
      EXPECT_EQ(s.current.levelId, 3);
      EXPECT_EQ(s.current.shaderMHz, 600.0f);
      EXPECT_EQ(s.current.volts, 0.9f);
    }
    // The counters run on across passes and GPUs: two samples a pass make 2, 4 and 6. A separate
    // query for the current clocks would double the first counter.
    EXPECT_EQ(lib.state.perfStateQueries, 2 * pass);
    EXPECT_EQ(lib.state.temperatureQueries, 2 * pass);
  }
}

TEST(GpuBackend, MinimaAndMaximaFollowTheSamplesPerSensor) {
  NullLibrary lib;
  // The temperature 0 is a placeholder, as the next line replaces the readings.
  NullGpuScript g = scripted(1, "a", 0);
  // Each sample takes the next reading. The sensors peak and dip at different steps, so a minimum
  // or maximum copied as a whole set from one reading would fail.
  g.temps = {{48, 41, 55, 62}, {47.5f, 43, 54, 61.5f}, {49, 42, 56.5f, 60}};
  lib.state.gpus = {g};
  lib.enumerate();
  // Expected extremes after each sample. For memory the readings 55, 54 and 56.5 give minima 55,
  // 54, 54 and maxima 55, 55, 56.5.
  const struct {
    NullGpuTemps min, max;
  } want[] = {
      {{48, 41, 55, 62}, {48, 41, 55, 62}},
      {{47.5f, 41, 54, 61.5f}, {48, 43, 55, 62}},
      {{47.5f, 41, 54, 60}, {49, 43, 56.5f, 62}},
      {{47.5f, 41, 54, 60}, {49, 43, 56.5f, 62}},  // the last reading repeats
  };
  for (const auto& w : want) {
    GpuSample s;
    ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, 0, s));
    EXPECT_EQ(s.gpuTempMin, w.min.gpu);
    EXPECT_EQ(s.boardTempMin, w.min.board);
    EXPECT_EQ(s.memoryTempMin, w.min.memory);
    EXPECT_EQ(s.powerSupplyTempMin, w.min.powerSupply);
    EXPECT_EQ(s.gpuTempMax, w.max.gpu);
    EXPECT_EQ(s.boardTempMax, w.max.board);
    EXPECT_EQ(s.memoryTempMax, w.max.memory);
    EXPECT_EQ(s.powerSupplyTempMax, w.max.powerSupply);
  }
}

TEST(GpuBackend, MissingSensorsAreReportedAsNotRead) {
  NullLibrary lib;
  // The percentage list is the one sensor left in place; the fan check at the end relies on it.
  NullGpuScript noSensors = scripted(1, "bare", 50);
  noSensors.temps.clear();
  noSensors.levels.clear();
  noSensors.fanRpm.clear();
  noSensors.usage.clear();
  NullGpuScript dead = scripted(2, "dead", 50);
  // This script still holds readings, so the failed flags below come from the failing calls and
  // not from empty lists.
  dead.failEverything = true;
  lib.state.gpus = {noSensors, dead};
  lib.enumerate();
  for (std::int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    GpuSample s;
    // The GPU exists: the sample is taken, and tells what could not be read.
    ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, i, s));
    EXPECT_FALSE(s.temperaturesRead);
    EXPECT_FALSE(s.perfLevelsRead);
    EXPECT_FALSE(s.currentClocksRead);
    // The bare GPU has no states; the dead one keeps its (never filled) ones.
    EXPECT_EQ(s.perfLevelCount, i == 0 ? 0u : 2u);
    EXPECT_FALSE(s.fanRead);
    EXPECT_FALSE(s.usageRead);
    EXPECT_FALSE(s.videoMemoryRead) << "the null back end has no video memory report";
  }
  // A fan with a percentage but no tachometer: the percentage is kept, the read fails.
  GpuSample s;
  ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, 0, s));
  EXPECT_EQ(s.fanPercent, 35.0f);
  EXPECT_EQ(s.fanRpm, -1.0f) << "the record's 'never read' value";
}

TEST(GpuBackend, ADriverWithoutACurrentStateGivesTheHighestClocksOfItsLevels) {
  NullLibrary lib(nullGpuBackendLevelsOnly());
  NullGpuScript g = scripted(1, "radeon", 50);
  // Each maximum is taken on its own: 900 MHz and 1.175 V come from the second level, 1200 MHz
  // memory from the third. The result is thus a mix that no single level has.
  g.levels = {{0, 157, 300, 0, 0.9f}, {0, 900, 1050, 0, 1.175f}, {0, 600, 1200, 0, 1.0f}};
  g.currentLevel = 2;  // not asked for: the driver names no state
  lib.state.gpus = {g};
  lib.enumerate();
  GpuSample s;
  ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, 0, s));
  ASSERT_TRUE(s.currentClocksRead);
  // With hasLevelId false the level ID stays 0, which must not be read as level 0.
  EXPECT_FALSE(s.current.hasLevelId);
  EXPECT_EQ(s.current.levelId, 0);
  EXPECT_EQ(s.current.gpuMHz, 900.0f);
  EXPECT_EQ(s.current.memoryMHz, 1200.0f);
  EXPECT_EQ(s.current.shaderMHz, 0.0f);
  EXPECT_EQ(s.current.volts, 1.175f);
  // Deriving the clocks reuses the levels already read, so it costs no second query.
  EXPECT_EQ(lib.state.perfStateQueries, 1);

  GpuCurrentClocks none;
  // A null array with a count, and a valid array with count 0, both give no clocks.
  EXPECT_FALSE(highestClocksOfLevels(nullptr, 3, none));
  EXPECT_FALSE(highestClocksOfLevels(g.levels.data(), 0, none));
}

TEST(GpuBackend, RecordsWithoutABackEndAreNotRead) {
  NullLibrary lib;
  lib.state.gpus = {scripted(1, "a", 50)};
  lib.enumerate();
  std::unique_ptr<GpuRecord> other(new GpuRecord());
  other->vendorKind = kVendorIntel;
  // The list takes over the record, which becomes index 1; nothing in the set serves its kind.
  lib.gpus.append(std::move(other));
  GpuSample s;
  EXPECT_TRUE(sampleGpuRecord(lib.set, lib.gpus, 0, s));
  EXPECT_FALSE(sampleGpuRecord(lib.set, lib.gpus, 1, s));
  EXPECT_FALSE(readRecordTemperatures(lib.set, lib.gpus, 1));
  EXPECT_FALSE(readRecordFan(lib.set, lib.gpus, 1));
  EXPECT_TRUE(readRecordFan(lib.set, lib.gpus, 0));
  // This record has a back end, but one without a video memory report, so the read fails just as
  // it does without a back end.
  EXPECT_FALSE(readRecordVideoMemory(lib.set, lib.gpus, 0));
  GpuCurrentClocks c;
  EXPECT_TRUE(readRecordCurrentClocks(lib.set, lib.gpus, 0, c));
  EXPECT_EQ(c.levelId, 3);
  EXPECT_FALSE(readRecordCurrentClocks(lib.set, lib.gpus, 1, c));
  EXPECT_EQ(lib.set.find(kVendorIntel, nullptr), nullptr);
  // Each back end is released once.
  lib.set.releaseAll();
  EXPECT_EQ(lib.state.releases, 1);
}

TEST(GpuBackend, ASecondBackEndForAKindReplacesTheFirst) {
  // Two separate states show which registration is used and which is released.
  NullGpuState a, b;
  GpuBackendSet set;
  set.add(kVendorAti, &nullGpuBackend(), &a);
  set.add(kVendorAti, &nullGpuBackendLevelsOnly(), &b);
  void* state = nullptr;
  EXPECT_EQ(set.find(kVendorAti, &state), &nullGpuBackendLevelsOnly());
  EXPECT_EQ(state, &b);
  set.releaseAll();
  // Replacing an entry drops it without a release, and releaseAll() reaches only what is
  // registered. The state of a replaced back end stays with whoever added it.
  EXPECT_EQ(a.releases, 0);
  EXPECT_EQ(b.releases, 1);
}

TEST(KarvexError, TheLastRecordedFailureIsKeptUntilCleared) {
  // The error record outlives a single test, so the test clears it before checking the empty
  // state.
  clearKarvexError();
  const char* text = nullptr;
  EXPECT_EQ(lastKarvexError(&text), kKarvexErrorNone);
  EXPECT_STREQ(text, "");
  recordKarvexError(kKarvexErrorNoDisplayAdapter, "no display adapter found");
  // The second failure overwrites the first, code and text together; the text is formatted in
  // printf style.
  recordKarvexError(kKarvexErrorNoGlContext, "no OpenGL context of version %d.%d could be created: %s",
                    4, 1, "no pixel format matches the request");
  EXPECT_EQ(lastKarvexError(&text), kKarvexErrorNoGlContext);
  EXPECT_STREQ(text,
               "no OpenGL context of version 4.1 could be created: no pixel format matches the request");
  // A null pointer is accepted when only the code is wanted.
  EXPECT_EQ(lastKarvexError(nullptr), kKarvexErrorNoGlContext);
  // A long reason is cut, still terminated.
  recordKarvexError(kKarvexErrorNoHiddenWindow, "%s", std::string(2000, 'x').c_str());
  lastKarvexError(&text);
  EXPECT_EQ(std::string(text), std::string(511, 'x'));
  clearKarvexError();
  EXPECT_EQ(lastKarvexError(&text), kKarvexErrorNone);
  EXPECT_STREQ(text, "");
}

TEST(KarvexError, TheBoxKeepsItsOwnTextFirstAndTheReasonBelow) {
  const struct {
    const char* first;
    const char* reason;
    const char* want;
  } cases[] = {
      {"Karvex Error!", "no display adapter found", "Karvex Error!\n\nno display adapter found"},
      {"Karvex Error!", "", "Karvex Error!"},
      {"Karvex Error!", nullptr, "Karvex Error!"},
      {nullptr, "why", "\n\nwhy"},
  };
  // The blank line goes in only when there is a reason, so a null or empty one leaves the first
  // text unchanged. A null first text counts as empty, but the separator stays.
  for (const auto& c : cases) EXPECT_EQ(failureBoxText(c.first, c.reason), c.want);
}

}  // namespace

TEST(GpuBackend, PerfLimitReasonsArePartOfTheSample) {
  NullLibrary lib;
  NullGpuScript limited = scripted(1, "limited", 70);
  // As with temperatures, each sample takes the next entry and the last one repeats, hence the
  // fourth expected value 0x0.
  limited.perfLimits = {0x1, 0x3, 0x0};
  NullGpuScript unreported = scripted(2, "unreported", 60);
  lib.state.gpus = {limited, unreported};
  lib.enumerate();
  const std::uint32_t expected[] = {0x1, 0x3, 0x0, 0x0};
  for (std::uint32_t want : expected) {
    GpuSample s;
    ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, 0, s));
    // Zero reasons from a GPU that reports them still counts as read. Only this flag tells that
    // apart from the second GPU, whose value is also 0.
    EXPECT_TRUE(s.perfLimitRead);
    EXPECT_EQ(s.perfLimitReasons, want);
    GpuSample other;
    ASSERT_TRUE(sampleGpuRecord(lib.set, lib.gpus, 1, other));
    EXPECT_FALSE(other.perfLimitRead);
    EXPECT_EQ(other.perfLimitReasons, 0u);
  }
}
