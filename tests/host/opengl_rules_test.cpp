// The OpenGL probe's rules that need no driver: version, vendor, feature
// flags, multisample modes, extension lists and context attempts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "karvex/gpu_record.h"
#include "karvex/opengl_context_attempts.h"
#include "karvex/opengl_extension_list.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/opengl_msaa_modes.h"
#include "karvex/opengl_version.h"

using namespace Karvexnm;

namespace {

// ---- Version and vendor -------------------------------------------------

struct VersionCase {
  const char* text;
  // What the integer queries are taken to have returned; 0, 0 stands for queries that gave
  // nothing.
  int queriedMajor, queriedMinor;
  // Expected answer of glVersionNeedsIntegerQuery, which looks at the text alone.
  bool needsQuery;
  // Expected result after parsing, with 1.1 as the starting value.
  int major, minor;
};

// Covers both steps of the version read: first the text decides whether integer queries are
// needed, then parseGlVersion combines the text with the queried numbers. Text with a leading
// major of 3 or more takes the queried pair when there is one, so "4.1" with 3, 2 queried gives
// 3.2.
TEST(GlVersion, ParsesTextBelowThreeAndQueriesFromThreeOn) {
  const VersionCase cases[] = {
      {"1.5 Mesa 22.3.6", 0, 0, false, 1, 5},
      {"2.1.2 NVIDIA 190.62", 0, 0, false, 2, 1},
      {"2.0", 0, 0, false, 2, 0},
      {"1.1.0", 7, 7, false, 1, 1},  // integer queries are not used below 3
      {"2", 0, 0, false, 2, 0},      // no minor digit
      {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5, true, 4, 5},
      {"3.3.0 NVIDIA", 3, 3, true, 3, 3},
      {"4.1 text that disagrees", 3, 2, true, 3, 2},  // the queries win
      {"4.5 Mesa", 0, 0, true, 4, 5},  // queries gave nothing: the text is used
      {"", 4, 5, false, 1, 1},         // defaults stay
      {"OpenGL ES 3.2", 3, 2, false, 1, 1},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(glVersionNeedsIntegerQuery(c.text), c.needsQuery);
    // Both outputs start at 1 because parseGlVersion leaves them alone when the text does not
    // begin with a number, as with "" and "OpenGL ES 3.2". The caller has to set the defaults
    // first.
    std::int32_t major = 1, minor = 1;
    parseGlVersion(c.text, c.queriedMajor, c.queriedMinor, major, minor);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
  }
  std::int32_t major = 1, minor = 1;
  // A null text ignores even usable query results and keeps the defaults, just like an empty one.
  parseGlVersion(nullptr, 4, 5, major, minor);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 1);
  EXPECT_FALSE(glVersionNeedsIntegerQuery(nullptr));
}

// The match on the vendor text is case-sensitive. "Corporation" contains "ati" in small letters,
// so a search that ignored case would turn the Intel text into kVendorAti. Null and empty texts
// fall through to kVendorOther.
TEST(GlVendor, NamesTheVendorKindFromTheVendorText) {
  EXPECT_EQ(vendorKindFromGlVendor("NVIDIA Corporation"), kVendorNvidia);
  EXPECT_EQ(vendorKindFromGlVendor("ATI Technologies Inc."), kVendorAti);
  EXPECT_EQ(vendorKindFromGlVendor("S3 Graphics"), kVendorS3);
  EXPECT_EQ(vendorKindFromGlVendor("Mesa/X.org"), kVendorOther);
  EXPECT_EQ(vendorKindFromGlVendor("Intel Corporation"), kVendorOther);  // no "ATI" in capitals
  EXPECT_EQ(vendorKindFromGlVendor(""), kVendorOther);
  EXPECT_EQ(vendorKindFromGlVendor(nullptr), kVendorOther);
}

// ---- Feature flags -------------------------------------------------------

std::vector<ExtensionName> names(std::initializer_list<const char*> list) {
  // Builds the list through appendExtensionName, so the entries are stored the way the list code
  // itself stores them.
  std::vector<ExtensionName> out;
  for (const char* n : list) appendExtensionName(out, n);
  return out;
}

// Runs the full computation and returns the indices of the set flags. Comparing whole sets lets a
// test show that the expected flags are set and that no others are.
std::set<int> setFlags(const GlFeatureInputs& in) {
  // Not initialised, so computeFeatureFlags has to write each entry; one that it skipped would
  // hold an unpredictable value.
  std::uint8_t flags[kFeatureFlagCount];
  computeFeatureFlags(in, flags);
  std::set<int> out;
  for (int i = 0; i < kFeatureFlagCount; ++i) {
    EXPECT_TRUE(flags[i] == 0 || flags[i] == 1);
    if (flags[i] != 0) out.insert(i);
  }
  return out;
}

// Leaves the other inputs at their defaults. With version 1.1 this yields no flags at all, which
// makes it the neutral base for the extension tests below.
GlFeatureInputs versionOnly(int major, int minor) {
  GlFeatureInputs in;
  in.glMajor = major;
  in.glMinor = minor;
  return in;
}

struct VersionFlagsCase {
  int major, minor;
  // The complete set for that version, since versionOnly supplies no extensions that could add
  // further flags.
  std::set<int> expected;  // of the version flags 6, 13, 23, 25, 42..47
};

TEST(GlFeatureFlags, VersionFlags) {
  // Flags 43, 44 and 45 do not simply stay set as versions rise. All three are set at 3.3 and
  // clear at 4.0; 43 is back at 4.1, and 44 and 45 are set again at 4.5. Replacing the rule with
  // one ordered "at least 3.x" comparison would break the 4.0 and 4.1 rows.
  const VersionFlagsCase cases[] = {
      {1, 1, {}},
      {1, 2, {}},
      {1, 3, {6}},
      {1, 5, {6, 13}},  // neither 23 nor 25
      {2, 0, {6, 13, 23, 25}},
      {2, 1, {6, 13, 23, 25}},
      {3, 0, {6, 13, 23, 25, 42}},
      {3, 3, {6, 13, 23, 25, 42, 43, 44, 45}},
      {4, 0, {6, 13, 23, 25, 42, 46}},  // 42 and 46, not 43, 44, 45, 47
      {4, 1, {6, 13, 23, 25, 42, 43, 46, 47}},
      {4, 5, {6, 13, 23, 25, 42, 43, 44, 45, 46, 47}},
  };
  for (const VersionFlagsCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor);
    EXPECT_EQ(setFlags(versionOnly(c.major, c.minor)), c.expected);
    // The version read sets the same version flags on their own.
    std::uint8_t flags[kFeatureFlagCount] = {};
    // The array was zeroed just before, so any flag found set comes from this call.
    setVersionFlags(c.major, c.minor, flags);
    // Flags 6, 13 and 25 are left out, so the loop makes no statement about what setVersionFlags
    // does with them.
    for (int i : {23, 42, 43, 44, 45, 46, 47}) {
      EXPECT_EQ(flags[i] != 0, c.expected.count(i) == 1) << "flag " << i;
    }
  }
}

// Says where a flag looks for its extension: kExposed is the driverExposes callback, kListed is
// the probe's own list of names.
enum Source { kExposed, kListed };

struct ExtensionFlagCase {
  int index;
  const char* name;
  Source source;
};

// Flags that follow one extension alone: set with it, clear without it, and
// only from the source the flag reads (the loader's report or the own list).
TEST(GlFeatureFlags, EachExtensionFlagFollowsItsExtensionFromItsSource) {
  // Each row goes through three rounds: the extension alone in its own source, all other
  // extensions without it, and the extension alone in the opposite source. Flags that depend on
  // the version or on several conditions are tested elsewhere and have no row here.
  const ExtensionFlagCase cases[] = {
      {2, "GL_EXT_texture_filter_anisotropic", kExposed},
      {3, "GL_EXT_separate_specular_color", kExposed},
      {5, "GL_ARB_multitexture", kExposed},
      {8, "GL_EXT_stencil_two_side", kExposed},
      {9, "GL_NV_depth_clamp", kExposed},
      {10, "GL_ARB_texture_compression", kExposed},
      {11, "GL_EXT_texture_compression_s3tc", kExposed},
      {14, "GL_EXT_stencil_wrap", kExposed},
      {15, "GL_ARB_texture_non_power_of_two", kExposed},
      {17, "GL_ARB_shading_language_100", kExposed},
      {18, "GL_ARB_occlusion_query", kExposed},
      {19, "GL_ARB_vertex_buffer_object", kExposed},
      {20, "GL_EXT_framebuffer_object", kExposed},
      {24, "GL_ARB_point_sprite", kExposed},
      {26, "GL_ARB_pixel_buffer_object", kExposed},
      {30, "GL_EXT_texture_array", kExposed},
      {31, "GL_EXT_texture_buffer_object", kExposed},
      {32, "GL_EXT_geometry_shader4", kExposed},
      {33, "GL_EXT_bindable_uniform", kExposed},
      {36, "GL_EXT_gpu_shader4", kExposed},
      {37, "GL_ARB_gpu_shader5", kListed},
      {38, "GL_ATI_separate_stencil", kExposed},
      {39, "GL_ATI_texture_compression_3dc", kListed},
      {41, "GL_ARB_tessellation_shader", kListed},
  };
  for (const ExtensionFlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Held as std::string so that the lambdas compare characters; two const char pointers would be
    // compared by address.
    const std::string name = c.name;
    const auto only = [name](const char* n) { return name == n; };
    const auto allBut = [name](const char* n) { return name != n; };
    const std::vector<ExtensionName> listedOnly = names({c.name});
    const std::vector<ExtensionName> none;

    // Version 1.1 sets no flags itself, so whatever appears comes from the extension.
    GlFeatureInputs in = versionOnly(1, 1);
    // A listed row runs with a null callback, which counts as a driver that exposes nothing.
    in.driverExposes = c.source == kExposed ? std::function<bool(const char*)>(only) : nullptr;
    in.listed = c.source == kListed ? &listedOnly : &none;
    // Equality with a one-element set also shows that no other flag reacts to this name.
    EXPECT_EQ(setFlags(in), std::set<int>{c.index});

    // Everything else present, this one missing.
    in.driverExposes = allBut;
    in.listed = &none;
    // For a listed row the list is empty here while the callback answers yes to other names, so
    // the flag must stay clear.
    EXPECT_FALSE(featureFlagSet(c.index, in));

    // Present only in the other source: not enough.
    in.driverExposes = c.source == kListed ? std::function<bool(const char*)>(only) : nullptr;
    // Swaps the sources. An exposed name is now found in the list alone, and a listed name through
    // the callback alone.
    in.listed = c.source == kExposed ? &listedOnly : &none;
    EXPECT_FALSE(featureFlagSet(c.index, in));
  }
}

TEST(GlFeatureFlags, FlagsWithSeveralConditions) {
  const std::vector<ExtensionName> none;
  // The set is captured by value, so the returned callback stays usable after the argument is
  // gone.
  auto with = [](std::set<std::string> s) {
    return [s](const char* n) { return s.count(n) == 1; };
  };
  // The same input object serves all blocks below, so values carry over from one to the next; for
  // example maxTextureUnits stays at 8 after the checks of flag 7. Keep that in mind when
  // inserting or reordering blocks.
  GlFeatureInputs in = versionOnly(1, 1);
  in.listed = &none;

  // 7: combine and dot3 with at least three texture units.
  in.driverExposes = with({"GL_ARB_texture_env_combine", "GL_ARB_texture_env_dot3"});
  // Three is the smallest count that passes; the next check takes two and fails with the same
  // extensions.
  in.maxTextureUnits = 3;
  EXPECT_TRUE(featureFlagSet(7, in));
  in.maxTextureUnits = 2;
  EXPECT_FALSE(featureFlagSet(7, in));
  // Raises the unit count again so that the absent dot3 extension is the sole reason for the
  // refusal.
  in.maxTextureUnits = 8;
  in.driverExposes = with({"GL_ARB_texture_env_combine"});
  EXPECT_FALSE(featureFlagSet(7, in));

  // 21 and 22: either name will do.
  for (const char* n : {"GL_NV_texture_rectangle", "GL_ARB_texture_rectangle"}) {
    in.driverExposes = with({n});
    // The whole-set comparison holds because eight texture units set no flag without the combine
    // and dot3 extensions.
    EXPECT_EQ(setFlags(in), std::set<int>{21}) << n;
  }
  for (const char* n : {"GL_ARB_texture_float", "GL_ATI_texture_float", "GL_NV_float_buffer"}) {
    in.driverExposes = with({n});
    EXPECT_EQ(setFlags(in), std::set<int>{22}) << n;
  }
  for (const char* n : {"GL_EXT_draw_instanced", "GL_ARB_draw_instanced"}) {
    in.driverExposes = with({n});
    EXPECT_EQ(setFlags(in), std::set<int>{29}) << n;
  }

  // 27: the extension, more than one draw buffer and the entry point.
  in.driverExposes = with({"GL_ARB_draw_buffers"});
  // All three conditions are met first, then the count and the entry point are taken away in turn.
  // The count is put back to 8 before the entry point is dropped, so each failure has a single
  // cause.
  in.maxDrawBuffers = 8;
  in.drawBuffersEntryLoaded = true;
  EXPECT_TRUE(featureFlagSet(27, in));
  in.maxDrawBuffers = 1;
  EXPECT_FALSE(featureFlagSet(27, in));
  in.maxDrawBuffers = 8;
  in.drawBuffersEntryLoaded = false;
  EXPECT_FALSE(featureFlagSet(27, in));

  // 28: occlusion query with EXT_timer_query, or ARB_timer_query in the own list.
  in.driverExposes = with({"GL_ARB_occlusion_query", "GL_EXT_timer_query"});
  // There are two separate ways to flag 28. Through the callback it takes the occlusion query and
  // GL_EXT_timer_query together; a listed GL_ARB_timer_query is enough by itself.
  EXPECT_TRUE(featureFlagSet(28, in));
  in.driverExposes = with({"GL_EXT_timer_query"});
  EXPECT_FALSE(featureFlagSet(28, in));
  in.driverExposes = with({"GL_ARB_timer_query"});  // the loader's word is not asked
  EXPECT_FALSE(featureFlagSet(28, in));
  const std::vector<ExtensionName> timer = names({"GL_ARB_timer_query"});
  in.driverExposes = nullptr;
  in.listed = &timer;
  // Flag 18 is absent from the result, which shows that the listed name needs no occlusion query
  // beside it.
  EXPECT_EQ(setFlags(in), std::set<int>{28});
}

TEST(GlFeatureFlags, UnusedFlagsAndBadIndicesAreNeverSet) {
  const std::vector<ExtensionName> all = names(
      {"GL_ARB_timer_query", "GL_ARB_gpu_shader5", "GL_ATI_texture_compression_3dc",
       "GL_ARB_tessellation_shader"});
  // Version 9.9 with generous limits and all names present satisfies each condition at once, so a
  // flag that is still clear has no condition that could set it. Of the 48 flags, 40 must be set
  // and the eight listed below must not.
  GlFeatureInputs in = versionOnly(9, 9);
  in.driverExposes = [](const char*) { return true; };
  in.listed = &all;
  in.maxTextureUnits = 32;
  in.maxDrawBuffers = 8;
  in.drawBuffersEntryLoaded = true;
  std::set<int> expected;
  for (int i = 0; i < kFeatureFlagCount; ++i) expected.insert(i);
  for (int never : {0, 1, 4, 12, 16, 34, 35, 40}) expected.erase(never);
  EXPECT_EQ(setFlags(in), expected);
  // Valid indices run from 0 to 47. One step outside either end answers false instead of reading
  // beyond the flags.
  EXPECT_FALSE(featureFlagSet(-1, in));
  EXPECT_FALSE(featureFlagSet(48, in));
}

// ---- Multisample modes ---------------------------------------------------

PixelFormatAttribs qualifying(int samples) {
  PixelFormatAttribs a;
  a.supportOpenGl = 1;
  a.acceleration = kWglFullAccelerationArb;
  a.drawToWindow = 1;
  a.doubleBuffer = 1;
  a.pixelType = kWglTypeRgbaArb;
  a.depthBits = 24;
  a.stencilBits = 8;
  a.sampleBuffers = 1;
  a.samples = samples;
  a.colourBits = 32;
  return a;
}

std::vector<MsaaMode> modesOf(const std::vector<PixelFormatAttribs>& formats) {
  std::vector<MsaaMode> modes;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // Formats are numbered from 1, as WGL does, so position 0 in the vector is format 1. This
    // leaves 0 free as the "nothing found" answer of findMsaaPixelFormat. The last three arguments
    // are the wanted colour, depth and stencil bits.
    considerMsaaFormat(modes, static_cast<std::int32_t>(i + 1), formats[i], 32, 24, 8);
  }
  return modes;
}

TEST(MsaaModes, KeepsStrictlyIncreasingSampleCountsInIndexOrder) {
  // Format 3 has 2 samples, not more than the 4 already kept, so it is dropped. The modes become
  // 2, 4 and 8 from formats 1, 2 and 4: a mode carries its format number, which is not its place
  // in the list.
  const auto modes = modesOf({qualifying(2), qualifying(4), qualifying(2), qualifying(8)});
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].samples, 2);
  EXPECT_EQ(modes[0].pixelFormat, 1);
  EXPECT_EQ(modes[1].samples, 4);
  EXPECT_EQ(modes[1].pixelFormat, 2);
  EXPECT_EQ(modes[2].samples, 8);
  EXPECT_EQ(modes[2].pixelFormat, 4);
  EXPECT_EQ(maxMsaaSamples(modes), 8);
  // An equal count does not replace the earlier format.
  const auto equal = modesOf({qualifying(4), qualifying(4)});
  ASSERT_EQ(equal.size(), 1u);
  EXPECT_EQ(equal[0].pixelFormat, 1);
}

TEST(MsaaModes, OnlyQualifyingMultisampleFormatsCount) {
  std::vector<PixelFormatAttribs> rejected;
  // Takes a qualifying format, spoils one attribute through the given function and stores the
  // result, so each entry fails for exactly one reason.
  auto bad = [&](void (*change)(PixelFormatAttribs&)) {
    PixelFormatAttribs a = qualifying(16);
    change(a);
    rejected.push_back(a);
  };
  bad([](PixelFormatAttribs& a) { a.supportOpenGl = 0; });
  bad([](PixelFormatAttribs& a) { a.acceleration = 0x2026; });  // generic
  bad([](PixelFormatAttribs& a) { a.acceleration = 0x2025; });  // none
  bad([](PixelFormatAttribs& a) { a.drawToWindow = 0; });
  bad([](PixelFormatAttribs& a) { a.doubleBuffer = 0; });
  bad([](PixelFormatAttribs& a) { a.pixelType = 0x202C; });  // colour index
  bad([](PixelFormatAttribs& a) { a.depthBits = 16; });
  bad([](PixelFormatAttribs& a) { a.stencilBits = 0; });
  bad([](PixelFormatAttribs& a) { a.colourBits = 24; });
  bad([](PixelFormatAttribs& a) { a.sampleBuffers = 0; });
  bad([](PixelFormatAttribs& a) { a.sampleBuffers = 2; });
  for (std::size_t i = 0; i < rejected.size(); ++i) {
    SCOPED_TRACE(i);
    // The test is on the pair because the sampleBuffers condition is stated separately from
    // pixelFormatQualifies. For the last two entries the second half is what rejects them, with 0
    // and 2 buffers.
    EXPECT_FALSE(pixelFormatQualifies(rejected[i], 32, 24, 8) && rejected[i].sampleBuffers == 1);
    // Whichever of the two checks turns a format down, it must not reach the list of modes.
    EXPECT_TRUE(modesOf({rejected[i]}).empty());
  }
  // A count of 0 samples still qualifies, so the sample count plays no part in
  // pixelFormatQualifies.
  EXPECT_TRUE(pixelFormatQualifies(qualifying(0), 32, 24, 8));
  // A rejected format in between does not disturb the list.
  rejected.insert(rejected.begin(), qualifying(2));
  rejected.push_back(qualifying(4));
  const auto modes = modesOf(rejected);
  ASSERT_EQ(modes.size(), 2u);
  // Eleven rejected formats sit between the two good ones, so the second mode must carry format
  // number 13. Rejected formats still use up their number.
  EXPECT_EQ(modes[1].pixelFormat, static_cast<std::int32_t>(rejected.size()));
}

TEST(MsaaModes, FindsTheFirstFormatWithEnoughSamples) {
  const auto modes = modesOf({qualifying(2), qualifying(4), qualifying(8)});
  // A request of -1 means the highest count available, here 8 samples in format 3.
  EXPECT_EQ(findMsaaPixelFormat(modes, -1), 3);
  EXPECT_EQ(findMsaaPixelFormat(modes, 0), 1);
  EXPECT_EQ(findMsaaPixelFormat(modes, 2), 1);
  // There is no 3-sample mode, so the next larger one is taken: 4 samples in format 2.
  EXPECT_EQ(findMsaaPixelFormat(modes, 3), 2);
  EXPECT_EQ(findMsaaPixelFormat(modes, 8), 3);
  // More samples than any mode offers gives 0, with no fallback to the largest.
  EXPECT_EQ(findMsaaPixelFormat(modes, 16), 0);
  const std::vector<MsaaMode> empty;
  EXPECT_EQ(findMsaaPixelFormat(empty, -1), 0);
  EXPECT_EQ(findMsaaPixelFormat(empty, 4), 0);
  EXPECT_EQ(maxMsaaSamples(empty), 0);
}

// ---- Extension lists -----------------------------------------------------

std::vector<std::string> texts(const std::vector<ExtensionName>& list) {
  // Copies the names into std::string values so that whole lists can be compared by content.
  std::vector<std::string> out;
  for (const ExtensionName& n : list) out.emplace_back(n.text);
  return out;
}

TEST(ExtensionList, SplitKeepsEveryNameWithOrWithoutTrailingSpace) {
  using V = std::vector<std::string>;
  struct Case {
    const char* text;
    V expected;
  } cases[] = {
      {"GL_A GL_B GL_C ", {"GL_A", "GL_B", "GL_C"}},
      {"GL_A GL_B GL_C", {"GL_A", "GL_B", "GL_C"}},  // the last name has no space after it
      {"GL_ONLY", {"GL_ONLY"}},
      {"  GL_A   GL_B  ", {"GL_A", "GL_B"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ExtensionName> list;
    // The return value is the number of names added. Runs of spaces and spaces at either end must
    // not produce empty names, so "  GL_A   GL_B  " counts 2.
    EXPECT_EQ(appendExtensionString(list, c.text), c.expected.size());
    EXPECT_EQ(texts(list), c.expected);
  }
  std::vector<ExtensionName> list;
  // A null string is accepted and adds nothing.
  EXPECT_EQ(appendExtensionString(list, nullptr), 0u);
  EXPECT_TRUE(list.empty());
}

TEST(ExtensionList, LongNamesAreCutTo127Characters) {
  const std::string longName(200, 'x');
  std::vector<ExtensionName> list;
  // Three names come back, not four: the 73 characters beyond the limit are dropped and do not
  // become a name of their own, and splitting goes on after the long name.
  ASSERT_EQ(appendExtensionString(list, ("GL_A " + longName + " GL_B").c_str()), 3u);
  EXPECT_EQ(std::string(list[1].text), longName.substr(0, 127));
  EXPECT_EQ(std::string(list[2].text), "GL_B");
}

TEST(ExtensionList, WglNamesAreAddedOnce) {
  std::vector<ExtensionName> list;
  appendExtensionString(list, "GL_ARB_multitexture GL_EXT_texture3D");
  // Taken before any WGL name is added, so that the WGL share can later be found by subtraction: 6
  // - 2 = 4.
  const std::size_t glCount = list.size();
  EXPECT_EQ(appendWglExtensionString(list, "WGL_EXT_extensions_string WGL_EXT_swap_control"), 2u);
  // Duplicates are looked for in the names already listed and also within the string itself. Of
  // the five names here, WGL_EXT_swap_control and WGL_EXT_extensions_string are known and
  // WGL_ARB_pixel_format comes twice, so two are added.
  EXPECT_EQ(appendWglExtensionString(
                list, "WGL_ARB_extensions_string WGL_EXT_swap_control WGL_ARB_pixel_format "
                      "WGL_ARB_pixel_format WGL_EXT_extensions_string"),
            2u);
  EXPECT_EQ(texts(list),
            (std::vector<std::string>{"GL_ARB_multitexture", "GL_EXT_texture3D",
                                      "WGL_EXT_extensions_string", "WGL_EXT_swap_control",
                                      "WGL_ARB_extensions_string", "WGL_ARB_pixel_format"}));
  EXPECT_EQ(list.size() - glCount, 4u);
  // Names equal in their first 127 characters count as the same name.
  const std::string a = "WGL_" + std::string(130, 'y') + "A";
  // Both names are 135 characters long and differ in the last one alone, which lies beyond the 127
  // that are kept.
  const std::string b = "WGL_" + std::string(130, 'y') + "B";
  EXPECT_EQ(appendWglExtensionString(list, a.c_str()), 1u);
  // The comparison has to use the cut form; comparing the full text with the stored name would add
  // the same entry again.
  EXPECT_EQ(appendWglExtensionString(list, b.c_str()), 0u);
  // A prefix of a listed name is a different name.
  EXPECT_EQ(appendWglExtensionString(list, "WGL_EXT_swap"), 1u);
}

// Checks both lookups, the one in a parsed list and the one in a raw space-separated string. A
// plain substring search would fail here, since WGL_ARB_create_context is the beginning of
// WGL_ARB_create_context_profile.
TEST(ExtensionList, LooksUpWholeNames) {
  const auto list = names({"GL_ARB_tessellation_shader", "WGL_ARB_create_context_profile"});
  EXPECT_TRUE(extensionListed(list, "GL_ARB_tessellation_shader"));
  EXPECT_FALSE(extensionListed(list, "GL_ARB_tessellation"));
  EXPECT_FALSE(extensionListed(list, "WGL_ARB_create_context"));
  EXPECT_FALSE(extensionListed(list, nullptr));

  EXPECT_TRUE(extensionStringHas("WGL_A WGL_ARB_create_context WGL_B", "WGL_ARB_create_context"));
  EXPECT_TRUE(extensionStringHas("WGL_ARB_create_context", "WGL_ARB_create_context"));
  // The match must be bounded on both sides by a space or an end of the string: this case fails
  // behind the name, the next one in front of it.
  EXPECT_FALSE(extensionStringHas("WGL_ARB_create_context_profile", "WGL_ARB_create_context"));
  EXPECT_FALSE(extensionStringHas("XWGL_ARB_create_context", "WGL_ARB_create_context"));
  EXPECT_FALSE(extensionStringHas(nullptr, "WGL_ARB_create_context"));
  // An empty name is never found, although an ordinary substring search would report a match.
  EXPECT_FALSE(extensionStringHas("WGL_A", ""));
}

// ---- Context attempts ----------------------------------------------------

ContextAttempt full(int major, int minor) { return {ContextAttribList::Full, major, minor}; }
// Shorthand for an attempt with the short attribute list; full above does the same for the long
// one.
ContextAttempt brief(int major, int minor) { return {ContextAttribList::Short, major, minor}; }

// Joins the attempts into one readable line, so a wrong sequence shows up in the failure message
// as text.
std::string describe(const std::vector<ContextAttempt>& attempts) {
  std::string out;
  for (const ContextAttempt& a : attempts) {
    char text[32];
    describeContextAttempt(a, text, sizeof text);
    out += out.empty() ? "" : ", ";
    out += text;
  }
  return out;
}

TEST(ContextAttempts, SequenceForEachKindOfRequest) {
  // Full lists go down from the requested version to 3.0, and the short lists follow only after
  // them. For 4.1 that makes six full attempts and two short ones.
  EXPECT_EQ(describe(contextAttemptSequence(4, 1)),
            "full 4.1, full 4.0, full 3.3, full 3.2, full 3.1, full 3.0, short 4.1, short 4.0");
  EXPECT_EQ(describe(contextAttemptSequence(3, 2)),
            "full 3.2, full 3.1, full 3.0, full 3.0, short 3.2, short 3.1, short 3.0");
  // The sequence may hold the same attempt twice, as full 3.0 does here, so the index of an
  // attempt identifies it and its version does not.
  EXPECT_EQ(describe(contextAttemptSequence(3, 0)), "full 3.0, full 3.0, short 3.0");
  // A request for 5.0 steps down from 4.3 to 4.0 and does not go on to 3.x.
  EXPECT_EQ(describe(contextAttemptSequence(5, 0)),
            "full 5.0, full 4.3, full 4.2, full 4.1, full 4.0, short 5.0");
  // Requests below 3.0 have no attempts, in line with attributePathApplies, which refuses them
  // too.
  EXPECT_TRUE(contextAttemptSequence(2, 0).empty());
  EXPECT_TRUE(contextAttemptSequence(1, 5).empty());
}

TEST(ContextAttempts, DriverThatOnlyMakes33) {
  const auto attempts = contextAttemptSequence(4, 1);
  std::vector<ContextAttempt> asked;
  std::int32_t tried = 0;
  const std::int32_t found = runContextAttempts(
      attempts,
      [&](const ContextAttempt& a) {
        asked.push_back(a);
        // Plays a driver that creates contexts up to 3.3: 41 and 40 are refused, 33 is accepted.
        return a.major * 10 + a.minor <= 33;
      },
      &tried);
  // The result is an index from 0 while tried is a count, so success on the third attempt gives 2
  // and 3. The check is fatal because the index is used below.
  ASSERT_EQ(found, 2);
  EXPECT_EQ(tried, 3);
  // Nothing is asked after the first success.
  EXPECT_EQ(describe(asked), "full 4.1, full 4.0, full 3.3");
  EXPECT_EQ(attempts[static_cast<std::size_t>(found)], full(3, 3));
}

TEST(ContextAttempts, ShortListIsTheLastResortAndFailureTriesEverything) {
  const auto attempts = contextAttemptSequence(4, 1);
  // A driver that refuses the debug flag or the profile mask.
  const std::int32_t found = runContextAttempts(
      attempts, [](const ContextAttempt& a) { return a.list == ContextAttribList::Short; });
  ASSERT_GE(found, 0);
  // The first short attempt comes after the six full ones and asks for the original version again,
  // so 4.1 is still reached.
  EXPECT_EQ(attempts[static_cast<std::size_t>(found)], brief(4, 1));

  std::int32_t tried = 0;
  // When all attempts fail the result is -1 and tried equals the length of the sequence.
  EXPECT_EQ(runContextAttempts(attempts, [](const ContextAttempt&) { return false; }, &tried), -1);
  EXPECT_EQ(tried, static_cast<std::int32_t>(attempts.size()));
  EXPECT_EQ(runContextAttempts({}, [](const ContextAttempt&) { return true; }, &tried), -1);
  // tried still held 8 from the call before, so an empty sequence must write 0 and not leave the
  // variable alone.
  EXPECT_EQ(tried, 0);
}

// Two conditions have to hold together: a requested major version of at least 3 and
// WGL_ARB_create_context in the WGL string. A null string counts as one without the extension.
TEST(ContextAttempts, AttributePathNeedsVersion3AndTheExtension) {
  const char* wgl = "WGL_ARB_extensions_string WGL_ARB_create_context WGL_ARB_pixel_format";
  EXPECT_TRUE(attributePathApplies(3, wgl));
  EXPECT_TRUE(attributePathApplies(4, wgl));
  EXPECT_FALSE(attributePathApplies(2, wgl));  // a request for 2.0 takes no attribute path
  EXPECT_FALSE(attributePathApplies(4, "WGL_ARB_extensions_string WGL_ARB_pixel_format"));
  EXPECT_FALSE(attributePathApplies(4, nullptr));
}

TEST(ContextAttempts, AttributeLists) {
  std::int32_t list[kContextAttribListSize];
  contextAttributeList(full(4, 1), list);
  // Copied out because the same array is filled again for the short list.
  const std::vector<std::int32_t> fullList(list, list + kContextAttribListSize);
  // The list consists of name and value pairs closed by a 0. The requested version follows 0x2091
  // and 0x2092, here 4 and 1, and the full form adds two more pairs.
  EXPECT_EQ(fullList, (std::vector<std::int32_t>{0x2091, 4, 0x2092, 1, 0x2094, 1, 0x9126, 2, 0}));
  contextAttributeList(brief(3, 3), list);
  const std::vector<std::int32_t> shortList(list, list + kContextAttribListSize);
  // The short form ends after the version pairs. The other five entries must be zero as well, so
  // nothing of the full list written before may remain in the array.
  EXPECT_EQ(shortList, (std::vector<std::int32_t>{0x2091, 3, 0x2092, 3, 0, 0, 0, 0, 0}));
}

}  // namespace
