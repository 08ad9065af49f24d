// The capabilities viewer's platform-neutral rules: options, texts, helpers,
// demo requirements, catalogue, stopwatch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orvanta/app/app_context.h"
#include "orvanta/app/app_texts.h"
#include "orvanta/app/command_line.h"
#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/demo_requirements.h"
#include "orvanta/shared/message_kinds.h"
#include "orvanta/shared/round_up.h"
#include "orvanta/shared/stopwatch.h"

namespace {

// Runs the two steps in the order they need: defaults first, then the options on top. The other
// way round, the defaults would overwrite whatever the line had set.
AppContext parsed(const char* line) {
  AppContext app;
  ApplyDefaultValues(app);
  ParseCommandLine(app, line);
  return app;
}

TEST(CommandLine, NoCommandLineKeepsEveryDefault) {
  // Null, an empty line and a line without a known option must all behave alike. The cast gives
  // the braced list a single element type; a bare nullptr beside string literals could not be
  // deduced.
  for (const char* line : {static_cast<const char*>(nullptr), "", "orvanta.exe /unknown"}) {
    const AppContext a = parsed(line);
    EXPECT_EQ(a.glContextMajor, 4);
    EXPECT_EQ(a.glContextMinor, 1);
    EXPECT_EQ(a.demoSettings.demoWindowWidth, 600);
    EXPECT_EQ(a.demoSettings.demoWindowHeight, 600);
    EXPECT_EQ(a.demoSettings.openclDemoDeviceType, 4);
    EXPECT_EQ(a.demoSettings.clKernelWorkload, 0);
    EXPECT_EQ(a.demoSettings.clKernelWorkloadSinCheck, 0);
    EXPECT_EQ(a.demoSettings.clKernelWorkloadMad, 0);
    EXPECT_EQ(a.demoSettings.clDemoGlInterop, 0);
    EXPECT_EQ(a.demoSettings.clDemoExplicitWorkgroupSize, 1);
    EXPECT_EQ(a.demoSettings.clDemoNativeSin, 1);
    EXPECT_EQ(a.demoSettings.clDemoUseLocalMem, 0);
    EXPECT_EQ(a.demoSettings.clJuliaAnimated, 1);
    EXPECT_EQ(a.demoSettings.clJuliaRttSize, 512);
    EXPECT_EQ(a.demoSettings.clParticlesGpu, 1000000);
    EXPECT_EQ(a.demoSettings.clParticlesCpu, 1000000);
    EXPECT_EQ(a.demoSettings.clParticlesSin, 0);
    EXPECT_EQ(a.demoSettings.clSurfaceSegsX, 511);
    EXPECT_EQ(a.demoSettings.clSurfaceSegsZ, 511);
    EXPECT_EQ(a.demoSettings.gl3TorusRadeonFix, 1);
    EXPECT_EQ(a.demoSettings.glRenderInClDemos, 1);
    EXPECT_EQ(a.openclInfoEnabled, 1);
    EXPECT_EQ(a.onlineCheckEnabled, 1);
    EXPECT_EQ(a.refreshTimerId, 1u);
    EXPECT_EQ(a.showProductInTitle, 1);
    EXPECT_EQ(a.demoFrameDelayMs, 0);
    EXPECT_EQ(a.staticBackBrush, 16);
  }
}

// One command line with the context version it must produce.
struct GlVersionCase {
  const char* line;
  int major, minor;
};

class CommandLineGlVersion : public testing::TestWithParam<GlVersionCase> {};

// The winner depends on the order in which the parser tests the options, not on their order in the
// line: "/gl32 /gl30" still gives 3.2, and "/gl31 /gl30" gives 3.1. Where no option matches, the
// default 4.1 remains.
TEST_P(CommandLineGlVersion, LastTestedOptionWins) {
  const AppContext a = parsed(GetParam().line);
  EXPECT_EQ(a.glContextMajor, GetParam().major) << GetParam().line;
  EXPECT_EQ(a.glContextMinor, GetParam().minor) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineGlVersion,
    testing::Values(GlVersionCase{"/gl30", 3, 0}, GlVersionCase{"/gl31", 3, 1},
                    GlVersionCase{"/gl32", 3, 2}, GlVersionCase{"/gl30 /gl32", 3, 2},
                    GlVersionCase{"/gl32 /gl30", 3, 2}, GlVersionCase{"/gl31 /gl30", 3, 1},
                    GlVersionCase{"x/gl30y", 3, 0},  // substring match, also inside words
                    GlVersionCase{"/GL32", 4, 1}));  // case-sensitive

TEST(CommandLine, ValueOptions) {
  // A segment count of 0 is raised to 1, on both axes.
  EXPECT_EQ(parsed("/cl_surface_segs_x=0").demoSettings.clSurfaceSegsX, 1);
  EXPECT_EQ(parsed("/cl_surface_segs_z=0").demoSettings.clSurfaceSegsZ, 1);
  EXPECT_EQ(parsed("/cl_surface_segs_x=64").demoSettings.clSurfaceSegsX, 64);
  // Setting the X count leaves the Z count at its default.
  EXPECT_EQ(parsed("/cl_surface_segs_x=64").demoSettings.clSurfaceSegsZ, 511);
  // A value without digits, an empty value and one too large for the field all keep the default
  // 512 instead of becoming 0 or a cut number. 99999999999 is above 2147483647, the largest 32-bit
  // signed value.
  EXPECT_EQ(parsed("/cl_julia_rtt_size=abc").demoSettings.clJuliaRttSize, 512);
  EXPECT_EQ(parsed("/cl_julia_rtt_size=").demoSettings.clJuliaRttSize, 512);
  EXPECT_EQ(parsed("/cl_julia_rtt_size=1024").demoSettings.clJuliaRttSize, 1024);
  EXPECT_EQ(parsed("/cl_julia_rtt_size=99999999999").demoSettings.clJuliaRttSize,
            512);  // does not fit
  EXPECT_EQ(parsed("/cl_particles_gpu=250000").demoSettings.clParticlesGpu, 250000);
  EXPECT_EQ(parsed("/cl_particles_cpu=1000").demoSettings.clParticlesCpu, 1000);
  // The mad form has a field of its own and does not touch clKernelWorkload.
  EXPECT_EQ(parsed("/cl_kernel_workload_mad=7").demoSettings.clKernelWorkloadMad, 7);
}

TEST(CommandLine, WorkloadOptionsShareOneFieldWithoutShadowing) {
  EXPECT_EQ(parsed("/cl_kernel_workload=5").demoSettings.clKernelWorkload, 5);
  EXPECT_EQ(parsed("/cl_kernel_workload_sin=9").demoSettings.clKernelWorkload, 9);
  // Both present: the sine form is tested later and wins.
  EXPECT_EQ(parsed("/cl_kernel_workload_sin=9 /cl_kernel_workload=5").demoSettings.clKernelWorkload,
            9);
  // This option begins with the same characters as the sine workload option but has no "=" behind
  // them. It must set its own switch and leave the workload at 0.
  const AppContext check = parsed("/cl_kernel_workload_sin_do_check");
  EXPECT_EQ(check.demoSettings.clKernelWorkloadSinCheck, 1);
  EXPECT_EQ(check.demoSettings.clKernelWorkload, 0);
}

TEST(CommandLine, SwitchOptions) {
  // The pieces join into one string, so the blank at the end of each piece is what separates its
  // last option from the next one.
  const AppContext a = parsed(
      "/no_online_check /disable_gl3_torus_radeon_fix /disable_gl_render_in_cl_demos "
      "/cl_demo_native_sin_disabled /cl_demo_gl_interop_enabled "
      "/cl_demo_explicit_workgroup_size_disabled /cl_demo_use_local_mem /cl_particles_sin "
      "/cl_julia_not_animated /disable_cl_support");
  // Each switch moves its field away from the default, for instance interop from 0 to 1 and native
  // sine from 1 to 0. A switch that was not recognised would leave the default and fail here.
  EXPECT_EQ(a.onlineCheckEnabled, 0);
  EXPECT_EQ(a.demoSettings.gl3TorusRadeonFix, 0);
  EXPECT_EQ(a.demoSettings.glRenderInClDemos, 0);
  EXPECT_EQ(a.demoSettings.clDemoNativeSin, 0);
  EXPECT_EQ(a.demoSettings.clDemoGlInterop, 1);
  EXPECT_EQ(a.demoSettings.clDemoExplicitWorkgroupSize, 0);
  EXPECT_EQ(a.demoSettings.clDemoUseLocalMem, 1);
  EXPECT_EQ(a.demoSettings.clParticlesSin, 1);
  EXPECT_EQ(a.demoSettings.clJuliaAnimated, 0);
  EXPECT_EQ(a.openclInfoEnabled, 0);
  EXPECT_EQ(a.glContextMajor, 4);
}

TEST(Helpers, ArithmeticHelpers) {
  EXPECT_FLOAT_EQ(CelsiusToFahrenheit(0.0f), 32.0f);
  EXPECT_FLOAT_EQ(CelsiusToFahrenheit(100.0f), 212.0f);
  // Both scales meet at -40: -40 * 9 / 5 + 32 = -40.
  EXPECT_FLOAT_EQ(CelsiusToFahrenheit(-40.0f), -40.0f);
  EXPECT_EQ(DivideRoundUp(10, 5), 2);
  // One item over two full groups of 5 needs a third group.
  EXPECT_EQ(DivideRoundUp(11, 5), 3);
  EXPECT_EQ(DivideRoundUp(0, 5), 0);
  EXPECT_EQ(DivideRoundUp(4, 0), 0);  // no division by zero
  // The first argument is the multiple and the second the value: 17 goes up to 32, while 16 is
  // already a multiple and stays.
  EXPECT_EQ(RoundUpToMultiple(16u, 0u), 0u);
  EXPECT_EQ(RoundUpToMultiple(16u, 16u), 16u);
  EXPECT_EQ(RoundUpToMultiple(16u, 17u), 32u);
  EXPECT_EQ(RoundUpToMultiple(64u, 1u), 64u);
  // With a multiple of 0 there is nothing to round to, and the value comes back as it is.
  EXPECT_EQ(RoundUpToMultiple(0u, 7u), 7u);
}

// The main title, the splash text and the tab texts and codes are checked end
// to end (tests/e2e/orvanta_e2e_test.cpp).
TEST(Texts, TitlesAndBuildText) {
  char out[128];
  // Known contents make it visible that a refused call writes nothing into the buffer.
  std::strcpy(out, "unchanged");
  // A reading of exactly 0 gives no title, and the false result tells the caller to keep the old
  // one.
  EXPECT_FALSE(FormatTemperatureTitle(out, sizeof out, 0.0f, true));
  EXPECT_STREQ(out, "unchanged");
  // The title shows whole degrees, cut and not rounded: 57.9 becomes 57.
  EXPECT_TRUE(FormatTemperatureTitle(out, sizeof out, 57.9f, true));
  // The literal is split after the escape because a hex escape takes in every hex digit that
  // follows; "\xB0C" would be read as one character code.
  EXPECT_STREQ(out, "Pelwick Orvanta - GPU: 57\xB0" "C");
  EXPECT_TRUE(FormatTemperatureTitle(out, sizeof out, 57.9f, false));
  EXPECT_STREQ(out, "GPU: 57\xB0" "C");
  EXPECT_TRUE(FormatTemperatureTitle(out, sizeof out, -3.7f, false));  // towards zero
  EXPECT_STREQ(out, "GPU: -3\xB0" "C");
  EXPECT_TRUE(FormatTemperatureTitle(out, sizeof out, 0.5f, true));  // not exactly 0
  EXPECT_STREQ(out, "Pelwick Orvanta - GPU: 0\xB0" "C");

  FormatBuildText(out, sizeof out, "Oct 26 2010", "18:04:14");
  EXPECT_STREQ(out, "Build: 1.9.3 [Oct 26 2010 @ 18:04:14]");
  // 50 * 9 / 5 + 32 = 122, and unlike the title this field keeps one decimal.
  FormatTemperatureField(out, sizeof out, 50.0f);
  EXPECT_STREQ(out, "50.0\xB0" "C / 122.0\xB0" "F");

  char small[8];
  // A cut title still counts as written, so the result stays true: seven characters and the
  // terminator fill the eight bytes.
  EXPECT_TRUE(FormatTemperatureTitle(small, sizeof small, 57.0f, true));
  EXPECT_EQ(std::strlen(small), 7u);  // cut, never overflowing
}

TEST(Texts, CaptionColoursAndMessages) {
  // Windows colour values keep red in the lowest byte. Green 150 is 0x96 in the middle byte, and
  // red 210 is 0xD2 in the low byte, not the high one.
  EXPECT_EQ(CaptionColoursForVendor(1).back, 0x009600u);  // RGB(0,150,0)
  EXPECT_EQ(CaptionColoursForVendor(1).text, 0xFFFFFFu);
  EXPECT_EQ(CaptionColoursForVendor(2).back, 0x0000D2u);  // RGB(210,0,0)
  EXPECT_EQ(CaptionColoursForVendor(2).text, 0xFFFFFFu);
  // Every other vendor kind tried here, 0 included, gets black text on white.
  for (int kind : {0, 3, 4, 5}) {
    EXPECT_EQ(CaptionColoursForVendor(kind).back, 0xFFFFFFu);
    EXPECT_EQ(CaptionColoursForVendor(kind).text, 0x000000u);
  }
  // Info and warning boxes are not shown by any end-to-end run.
  EXPECT_STREQ(MessageCaption(MessageKind::Info), "Orvanta Info");
  EXPECT_STREQ(MessageCaption(MessageKind::Warning), "Orvanta Warning");
  EXPECT_STREQ(MessageCaption(MessageKind::Error), "Orvanta Error");
  // The trace level falls as the severity rises: info 4, warning 2, error 1.
  EXPECT_EQ(MessageTraceLevel(MessageKind::Info), 4);
  EXPECT_EQ(MessageTraceLevel(MessageKind::Warning), 2);
  EXPECT_EQ(MessageTraceLevel(MessageKind::Error), 1);
}

// ---- "Start |>" requirement checks ----

bool gFeatures[48];
// Has to be a plain function because GlDemoCaps takes a function pointer, so the answers come from
// the file-wide gFeatures. A number outside 0 to 47 counts as not supported and never reaches the
// array.
bool feature(std::int32_t i) { return i >= 0 && i < 48 && gFeatures[i]; }

// One driver and the answer expected for one demo: index is the demo's place in the OpenGL list,
// and features names the flags that are on, with all others off.
struct RefusalCase {
  std::size_t index;
  std::vector<int> features;
  int drawBuffers;
  int vertexTextureUnits;
  const char* refusal;  // null: allowed
};

class GlDemoRequirement : public testing::TestWithParam<RefusalCase> {};

TEST_P(GlDemoRequirement, RefusesExactlyWhatTheDriverLacks) {
  const RefusalCase& c = GetParam();
  // The array is shared by all cases, so it is cleared before the flags of this case are set;
  // otherwise the result would depend on the cases run before.
  std::memset(gFeatures, 0, sizeof gFeatures);
  for (int f : c.features) gFeatures[f] = true;
  const GlDemoCaps caps{feature, c.drawBuffers, c.vertexTextureUnits};
  const char* got = GlDemoRefusal(c.index, caps);
  if (c.refusal) {
    ASSERT_NE(got, nullptr) << "index " << c.index;
    EXPECT_STREQ(got, c.refusal) << "index " << c.index;
  } else {
    // The message is built only when the check fails, which is when got is not null, so streaming
    // it is valid.
    EXPECT_EQ(got, nullptr) << "index " << c.index << ": " << got;
  }
}

const char kGl20[] = "This demo requires the support of OpenGL 2.0.";
// One text serves both failures of this demo, the missing OpenGL 2.0 and too few draw buffers.
const char kTwoTargets[] = "This demo requires the support of OpenGL 2.0 and two render targets.";
const char kInstancing[] = "This demo requires the support of OpenGL Geometry Instancing.";
const char kFbo[] = "This demo requires the support of OpenGL 2.0 and FBO.";
const char kSprites[] = "This demo requires the support of OpenGL 2.0 and Point Sprite.";
const char kVtf[] = "This demo requires the support of OpenGL 2.0 and one vertex texture unit.";

// Requirements are tried from both sides: refused with one part missing, allowed with just what is
// needed. Refused cases often carry 8 draw buffers and 4 vertex texture units to show that other
// abilities do not make up for the missing one. HDR turns at the limit itself, refused with 1 draw
// buffer and allowed with 2.
INSTANTIATE_TEST_SUITE_P(
    Table, GlDemoRequirement,
    testing::Values(
        // No requirement: allowed even on a bare OpenGL 1.1 driver.
        RefusalCase{0, {}, 0, 0, nullptr}, RefusalCase{1, {}, 0, 0, nullptr},
        RefusalCase{2, {}, 0, 0, nullptr}, RefusalCase{10, {}, 0, 0, nullptr},
        // Furry Cube and cel shading: OpenGL 2.0.
        RefusalCase{3, {}, 8, 4, kGl20}, RefusalCase{3, {25}, 0, 0, nullptr},
        RefusalCase{9, {20, 24, 29}, 8, 4, kGl20}, RefusalCase{9, {25}, 0, 0, nullptr},
        // HDR: OpenGL 2.0 and more than one draw buffer.
        RefusalCase{4, {25}, 1, 0, kTwoTargets}, RefusalCase{4, {}, 4, 0, kTwoTargets},
        RefusalCase{4, {25}, 2, 0, nullptr},
        // Instancing: flag 29 alone.
        RefusalCase{5, {25}, 8, 4, kInstancing}, RefusalCase{5, {29}, 0, 0, nullptr},
        // Soft shadows: OpenGL 2.0 and FBO.
        RefusalCase{6, {25}, 8, 4, kFbo}, RefusalCase{6, {20}, 8, 4, kFbo},
        RefusalCase{6, {20, 25}, 0, 0, nullptr},
        // Point sprites.
        RefusalCase{7, {25}, 0, 0, kSprites}, RefusalCase{7, {24}, 0, 0, kSprites},
        RefusalCase{7, {24, 25}, 0, 0, nullptr},
        // Vertex texture fetch: any non-zero unit count.
        RefusalCase{8, {25}, 0, 0, kVtf}, RefusalCase{8, {}, 0, 4, kVtf},
        RefusalCase{8, {25}, 0, 1, nullptr},
        // Outside the list.
        RefusalCase{11, {25, 20, 24, 29}, 8, 4, "This demo is not available."}));

TEST(GlDemoRequirementCaps, MissingFeatureQueryMeansNoFeature) {
  // A null query must not be called. Demo 3 then counts as lacking its flag even though the two
  // limits are generous, and demo 10, which asks for nothing, is still allowed.
  const GlDemoCaps caps{nullptr, 8, 4};
  EXPECT_STREQ(GlDemoRefusal(3, caps), kGl20);
  EXPECT_EQ(GlDemoRefusal(10, caps), nullptr);
}

TEST(Catalogue, ListsAndTexts) {
  // Asserted because entries up to index 20 are read directly below.
  ASSERT_EQ(kDemoCatalogueSize, 21u);
  EXPECT_STREQ(GlDemoList()[0].title, "GL 4.x - Tessellation");
  EXPECT_STREQ(GlDemoList()[6].title, "GL 2.1 - Soft Shadows");
  EXPECT_STREQ(GlDemoList()[10].title, "GL 1.2 - Simple Mesh");
  // The separators are ordinary entries with an empty title and count towards the 21, so code
  // walking the whole catalogue meets them.
  EXPECT_STREQ(DemoCatalogue[11].title, "");  // separator after the OpenGL list
  EXPECT_STREQ(ClDemoList()[0].title, "CL GPU - 4D Quaternion Julia Set");
  EXPECT_STREQ(ClDemoList()[5].title, "CL CPU - Mesh Deformer");
  EXPECT_STREQ(ClDemoList()[7].title, "CL CPU - Post FX");
  EXPECT_STREQ(DemoCatalogue[20].title, "");
  for (std::size_t i = 0; i < kGlDemoCount; ++i) {
    EXPECT_NE(GlDemoList()[i].description[0], '\0') << i;
    // Entry 3 alone has a benchmark address; the comparison demands an address there and an empty
    // string everywhere else.
    EXPECT_EQ(GlDemoList()[i].benchmarkUrl[0] != '\0', i == 3) << i;
  }
  EXPECT_NE(std::string(GlDemoList()[3].benchmarkUrl).find("/benchmarks/fur/"), std::string::npos);
  EXPECT_NE(std::strstr(ClDemoList()[1].description, "running on the CPU.\r\n"), nullptr);
  EXPECT_NE(std::strstr(ClDemoList()[0].description, "running on the GPU.\r\n"), nullptr);
  EXPECT_NE(std::strstr(ClDemoList()[6].description, "Radeon HD 5000+."), nullptr);
  EXPECT_NE(std::strstr(GlDemoList()[4].description, "targets\n\r(NVIDIA"), nullptr);
  for (std::size_t i = 0; i < kClDemoCount; ++i) {
    // Device types alternate with the list: even entries run on the GPU (4), odd ones on the CPU
    // (2). This agrees with the titles checked above, entry 0 naming the GPU and entries 5 and 7
    // the CPU. Inserting a single demo would break the pairing.
    EXPECT_EQ(ClDemoDeviceType(i), i % 2 == 0 ? 4 : 2);
  }
}

// ---- Stopwatch on a scripted clock ----

struct FakeClock {
  // All the state is static because the lambdas in kFake capture nothing; they are stored as plain
  // function pointers and have no object to read from.
  static std::int64_t frequency;
  static std::int64_t counter;
  static int frequencyReads;
  // The first and last masks together with the count are enough to check the sequence of pinning
  // and restoring.
  static std::uint32_t firstMask;
  static std::uint32_t lastMask;
  static int maskChanges;
  static std::uint32_t ticks;
  static bool pins;
};
// Static data members that are not inline need these definitions outside the class. SetUp sets the
// same starting values again before each test.
std::int64_t FakeClock::frequency = 1000;
std::int64_t FakeClock::counter = 0;
int FakeClock::frequencyReads = 0;
std::uint32_t FakeClock::firstMask = 0;
std::uint32_t FakeClock::lastMask = 0;
int FakeClock::maskChanges = 0;
std::uint32_t FakeClock::ticks = 0;
bool FakeClock::pins = true;

// The entries are positional and must follow the member order of StopwatchClock: frequency,
// counter, affinity mask, thread handle, mask setter, tick count and the pinning choice. The mask
// 0xF stands for four processors, which keeps it distinct from the pinned mask 1.
const StopwatchClock kFake = {
    [] { ++FakeClock::frequencyReads; return FakeClock::frequency; },
    [] { return FakeClock::counter; },
    [] { return static_cast<std::uint32_t>(0xF); },
    [] { return reinterpret_cast<ThreadHandle>(0x1234); },
    [](ThreadHandle, std::uint32_t mask) {
      // Tested before the count goes up, so the first mask is caught once and later calls change
      // lastMask alone.
      if (FakeClock::maskChanges == 0) FakeClock::firstMask = mask;
      FakeClock::lastMask = mask;
      ++FakeClock::maskChanges;
    },
    [] { return FakeClock::ticks; },
    [] { return FakeClock::pins; },
};

class StopwatchTest : public testing::Test {
 protected:
  // The statics outlive each test, so everything is reset here, and the clock is installed once
  // its values are in place.
  void SetUp() override {
    FakeClock::frequency = 1000;
    FakeClock::counter = 0;
    FakeClock::frequencyReads = 0;
    FakeClock::firstMask = 0;
    FakeClock::lastMask = 0;
    FakeClock::maskChanges = 0;
    FakeClock::ticks = 0;
    FakeClock::pins = true;
    SetStopwatchClock(&kFake);
  }
  // Takes the scripted clock out again, so that tests outside this fixture do not run on it.
  void TearDown() override { SetStopwatchClock(nullptr); }
};

TEST_F(StopwatchTest, ElapsedPinsToProcessorZeroAndRestoresTheMask) {
  Stopwatch sw{};
  FakeClock::counter = 5000;
  sw.Start();
  // Start remembers the thread's mask, which the reading needs later to put it back.
  EXPECT_EQ(sw.affinityMask, 0xFu);
  FakeClock::counter = 5000 + 2500;  // 2.5 s at 1 kHz
  // (7500 - 5000) ticks * 1000 / 1000 Hz = 2500 ms.
  EXPECT_EQ(sw.ElapsedMs(), 2500);
  // One start and one reading change the mask twice in all, once to pin and once to restore. A
  // third change, or a missing one, would fail here.
  EXPECT_EQ(FakeClock::maskChanges, 2);
  EXPECT_EQ(FakeClock::firstMask, 1u);  // processor 0 while reading the counter
  EXPECT_EQ(FakeClock::lastMask, 0xFu);  // then the mask Start saw
}

TEST_F(StopwatchTest, UnpinnedReadingsLeaveTheAffinityAlone) {
  FakeClock::pins = false;
  Stopwatch sw{};
  FakeClock::counter = 5000;
  sw.Start();
  FakeClock::counter = 5000 + 2500;
  EXPECT_EQ(sw.ElapsedMs(), 2500);
  // 2500 ticks at 1000 Hz are 2.5 s, so 2500000 us.
  EXPECT_EQ(sw.ElapsedUs(), 2500000);
  EXPECT_EQ(FakeClock::maskChanges, 0);
  // The choice is taken at Start: a clock that pins from now on changes a
  // stopwatch only once it is started again.
  FakeClock::pins = true;
  sw.ElapsedMs();
  // Still 0, because the stopwatch keeps the choice it made while pins was false.
  EXPECT_EQ(FakeClock::maskChanges, 0);
  sw.Start();
  sw.ElapsedMs();
  EXPECT_EQ(FakeClock::maskChanges, 2);
}

TEST(StopwatchPinRule, PinnedOnlyBeforeVista) {
  struct Case {
    std::uint32_t major, minor;
    bool pins;
  };
  // The rule takes the version as arguments, so these cases need no scripted clock. The change
  // lies between 5.2 and 6.0, and 10.0 must compare as a number above 6.
  const Case cases[] = {
      {0, 0, true},    // version unknown: the older behaviour
      {4, 0, true},    // NT 4
      {5, 0, true},    // 2000
      {5, 1, true},    // XP
      {5, 2, true},    // XP x64, Server 2003
      {6, 0, false},   // Vista
      {6, 1, false},   // 7
      {6, 2, false},   // 8 (and what later systems report without a manifest)
      {6, 3, false},   // 8.1
      {10, 0, false},  // 10 and 11
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StopwatchPinsToProcessorZero(c.major, c.minor), c.pins) << c.major << "." << c.minor;
  }
}

TEST_F(StopwatchTest, MicrosecondsAreExactAndAgreeWithMilliseconds) {
  Stopwatch sw{};
  FakeClock::frequency = 3000000000LL;  // a 3 GHz counter
  // The start is not 0 on purpose. In the last reading the counter stands at 3000006, which would
  // be 1000 us if the base were not subtracted; the right answer is 999.
  FakeClock::counter = 7;
  sw.Start();
  // Two hours and 1.5 us: ticks x 1000000 alone would overflow 64 bits.
  FakeClock::counter = 7 + 3000000000LL * 7200 + 4500;
  // 7200 s are 7200000000 us, and the extra 4500 ticks are 1.5 us, cut to 1. The elapsed ticks are
  // about 2.16e13; multiplied by 1000000 they would pass 9.2e18, the limit of a signed 64-bit
  // number, so whole seconds and the rest have to be converted apart or in a wider type.
  EXPECT_EQ(sw.ElapsedUs(), 7200000001LL);
  EXPECT_EQ(sw.ElapsedMs(), static_cast<std::int32_t>(7200000));
  FakeClock::counter = 7 + 2999999;  // 999.9997 us
  // Parts of a unit are cut, not rounded: 999.9997 us reads as 999 us and as 0 ms.
  EXPECT_EQ(sw.ElapsedUs(), 999);
  EXPECT_EQ(sw.ElapsedMs(), 0);
}

TEST_F(StopwatchTest, FrequencyIsReReadOnEvery200thCall) {
  Stopwatch sw{};
  sw.Start();
  // Start reads the frequency once, and the readings below reuse that value.
  ASSERT_EQ(FakeClock::frequencyReads, 1);
  for (int i = 1; i <= 199; ++i) sw.ElapsedMs();
  EXPECT_EQ(FakeClock::frequencyReads, 1);
  EXPECT_EQ(sw.callCount, 199u);
  // The counter runs twice as fast from now on: the 200th call sees it.
  FakeClock::frequency = 2000;
  FakeClock::counter = 4000;
  // 4000 ticks at the new 2000 Hz are 2000 ms. The old 1000 Hz would give 4000, so the frequency
  // is read again before the conversion and not after it.
  EXPECT_EQ(sw.ElapsedMs(), 2000);
  EXPECT_EQ(FakeClock::frequencyReads, 2);
  // The count starts over, which is why the next re-read takes another full 200 calls.
  EXPECT_EQ(sw.callCount, 0u);
  for (int i = 1; i <= 200; ++i) sw.ElapsedMs();
  EXPECT_EQ(FakeClock::frequencyReads, 3);
}

TEST_F(StopwatchTest, LargeCounterValuesDoNotOverflow) {
  Stopwatch sw{};
  FakeClock::frequency = 10000000;  // 10 MHz
  FakeClock::counter = 0;
  sw.Start();
  // 36000000000 ticks do not fit in 32 bits, so the difference has to stay 64 bits wide until it
  // has been converted to milliseconds.
  FakeClock::counter = 10000000LL * 3600;  // one hour
  EXPECT_EQ(sw.ElapsedMs(), 3600000);
}

TEST_F(StopwatchTest, TickVariantKeepsItsOwnBase) {
  // Demos run side by side: a demo that starts must not move the readings of
  // one already running (negative or wrapped frame times froze its figures).
  Stopwatch a{}, b{};
  FakeClock::ticks = 1000;
  a.Restart();
  FakeClock::ticks = 1300;
  // 1300 - 1000 = 300; the value is also kept in lastTickElapsedMs, which callers can read without
  // taking a new reading.
  EXPECT_EQ(a.TickElapsedMs(), 300u);
  EXPECT_EQ(a.lastTickElapsedMs, 300u);
  b.Restart();
  EXPECT_EQ(b.lastTickElapsedMs, 0u);
  FakeClock::ticks = 1350;
  // Starting b at 1300 must leave the base of a at 1000: 1350 - 1000 = 350, while b reads 1350 -
  // 1300 = 50.
  EXPECT_EQ(a.TickElapsedMs(), 350u);
  EXPECT_EQ(b.TickElapsedMs(), 50u);
  a.Restart();  // and the other way round
  FakeClock::ticks = 1400;
  // Now a has restarted at 1350 and b still counts from 1300, so they read 100 and 50.
  EXPECT_EQ(b.TickElapsedMs(), 100u);
  EXPECT_EQ(a.TickElapsedMs(), 50u);
  FakeClock::ticks = 0xFFFFFFFFu;  // the tick count wraps
  a.Restart();
  FakeClock::ticks = 99;
  // Unsigned subtraction carries over the wrap: 99 - 0xFFFFFFFF is 100 modulo 2^32. A signed or
  // wider type would give a large negative number here.
  EXPECT_EQ(a.TickElapsedMs(), 100u);
}

}  // namespace
