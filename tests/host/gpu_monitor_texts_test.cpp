// The monitor's window, menu and tool texts, and the links' addresses.
#include <gtest/gtest.h>

#include <string>

#include "gpu/monitor_texts.h"
#include "gpu/web_links.h"

using namespace Brontide;

namespace {

// The switch is found inside a longer word too, but it must be there in full: /detailed alone does
// not count. A null command line asks for nothing.
TEST(MonitorTexts, TitleMenuAndCommandLine) {
  EXPECT_EQ(windowTitle(), "Brontide v0.3.1");
  EXPECT_STREQ(viewMenuItemText(false), "Detailed mode");
  EXPECT_STREQ(viewMenuItemText(true), "Simplified mode");
  EXPECT_TRUE(commandLineAsksDetailed("\"C:\\gpu.exe\" /detailed_view"));
  EXPECT_TRUE(commandLineAsksDetailed("gpu.exe x/detailed_viewy"));
  EXPECT_FALSE(commandLineAsksDetailed("gpu.exe /detailed"));
  EXPECT_FALSE(commandLineAsksDetailed(nullptr));
}

// In simple mode the height grows by 250 per GPU, so two give 350 x 500; in detailed mode the
// width grows by 350 per GPU at a height of 700. A toggle adds 20 pixels, to the width in simple
// mode and to the height in the detailed rows with two or three GPUs. With no GPU both modes start
// from 350 x 250, and the toggle widens that only in simple mode.
TEST(MonitorTexts, WindowSizesAtCreationAndToggle) {
  const struct {
    bool detailed;
    std::uint32_t n;
    bool toggle;
    std::int32_t w, h;
  } cases[] = {
      {false, 0, false, 350, 250}, {true, 0, false, 350, 250}, {false, 0, true, 370, 250},
      {true, 0, true, 350, 250},   {false, 1, false, 350, 250}, {false, 2, false, 350, 500},
      {true, 1, false, 350, 700},  {true, 2, false, 700, 700},  {false, 2, true, 370, 500},
      {true, 2, true, 700, 720},   {true, 3, true, 1050, 720},
  };
  for (const auto& c : cases) {
    const WindowSize s = mainWindowSize(c.detailed, c.n, c.toggle);
    EXPECT_EQ(s.width, c.w) << c.detailed << " " << c.n << " " << c.toggle;
    EXPECT_EQ(s.height, c.h) << c.detailed << " " << c.n << " " << c.toggle;
  }
}

// The finished size is scaled, toggle extra included: at 1.5, 370 becomes 555 and 720 becomes
// 1080. Halves round up, as the 1.25 row shows: 437.5 gives 438 and 312.5 gives 313.
TEST(MonitorTexts, WindowSizesGrowWithTheDisplayScale) {
  const struct {
    bool detailed;
    std::uint32_t n;
    bool toggle;
    double scale;
    std::int32_t w, h;
  } cases[] = {
      {true, 2, false, 1.0, 700, 700},   {true, 2, false, 1.5, 1050, 1050},
      {true, 2, true, 1.5, 1050, 1080},  {false, 2, false, 1.5, 525, 750},
      {false, 2, true, 1.5, 555, 750},   {false, 0, true, 1.5, 555, 375},
      {true, 1, false, 2.0, 700, 1400},  {false, 1, false, 1.25, 438, 313},
  };
  for (const auto& c : cases) {
    const WindowSize s = mainWindowSize(c.detailed, c.n, c.toggle, c.scale);
    EXPECT_EQ(s.width, c.w) << c.detailed << " " << c.n << " " << c.toggle << " " << c.scale;
    EXPECT_EQ(s.height, c.h) << c.detailed << " " << c.n << " " << c.toggle << " " << c.scale;
  }
}

// The frame counts on top of the content: 325 + 26 is 351, one more than the 350 given, so the
// window widens by one. A smaller sum does not narrow it, and a content of 0 or a frame of -1
// leaves the size as it was.
TEST(MonitorTexts, WindowWidensForItsContentOnly) {
  const struct {
    std::int32_t content, frame, w;
  } cases[] = {
      {300, 26, 350},  // fits: the base size stays
      {324, 26, 350},  // exactly fits
      {325, 26, 351},  // one pixel more
      {480, 26, 506},  // the temperature line in a wide font
      {0, 26, 350},    // nothing measured
      {480, -1, 350},  // frame unknown
  };
  for (const auto& c : cases) {
    const WindowSize s = fitWindowToContent(WindowSize{350, 250}, c.content, c.frame);
    EXPECT_EQ(s.width, c.w) << c.content << " " << c.frame;
    EXPECT_EQ(s.height, 250) << c.content << " " << c.frame;
  }
}

// Same rule as for the width, applied to the height: 820 + 45 asks for 865, while 600 + 45 stays
// under 700 and changes nothing.
TEST(MonitorTexts, WindowGrowsForTheHeightItsContentNeeds) {
  const struct {
    std::int32_t content, frame, h;
  } cases[] = {
      {600, 45, 700},  // fits: the base size stays
      {655, 45, 700},  // exactly fits
      {656, 45, 701},  // one pixel more
      {820, 45, 865},  // the detailed view's last lines
      {0, 45, 700},    // nothing measured
      {820, -1, 700},  // frame unknown
  };
  for (const auto& c : cases) {
    const WindowSize s = fitWindowToContentHeight(WindowSize{350, 700}, c.content, c.frame);
    EXPECT_EQ(s.height, c.h) << c.content << " " << c.frame;
    EXPECT_EQ(s.width, 350) << c.content << " " << c.frame;
  }
}

// Work areas are given as left, top, right, bottom. A width of 1400 is cut to 1280, and then only
// x = 0 leaves room for it. A window 750 high at y = 300 would end at 1050, so y becomes 994 - 750
// = 244. On the second monitor y rises to 40, from where 720 lines just reach the bottom at 760.
TEST(MonitorTexts, WindowFitsTheWorkAreaOfItsMonitor) {
  const ScreenRect screen = {0, 0, 1280, 994};  // 1024 lines less a 30-line task bar
  const struct {
    std::int32_t x, y, w, h;
    ScreenRect work;
    WindowPlace want;
  } cases[] = {
      // Two GPUs detailed at 144 DPI: 1050 x 1080 at the top is cut to the work area.
      {0, 0, 1050, 1080, screen, {0, 0, 1050, 994}},
      // Placed low: moved up so the bottom edge and its scroll arrow are on screen.
      {100, 300, 525, 750, screen, {100, 244, 525, 750}},
      // Too wide and too far right.
      {900, 10, 1400, 500, screen, {0, 10, 1280, 500}},
      {1000, 10, 400, 300, screen, {880, 10, 400, 300}},
      // Fits: unchanged.
      {20, 20, 350, 250, screen, {20, 20, 350, 250}},
      // A second monitor to the right, its work area below a top bar.
      {1300, 0, 700, 720, {1280, 40, 2560, 760}, {1300, 40, 700, 720}},
      // No work area known: unchanged.
      {0, 0, 1050, 1080, {0, 0, 0, 0}, {0, 0, 1050, 1080}},
  };
  for (const auto& c : cases) {
    const WindowPlace p = fitWindowToWorkArea(c.x, c.y, WindowSize{c.w, c.h}, c.work);
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) +
                 "x" + std::to_string(c.h));
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
  }
}

TEST(MonitorTexts, VersionsMessageWithOpenClPlatform) {
  OpenClSummary cl;
  cl.present = true;
  cl.platformCount = 1;
  cl.firstPlatformHasDevice = true;
  cl.firstPlatformVersion = "OpenCL 3.0 PoCL 3.1+debian";
  cl.firstPlatformProfile = "FULL_PROFILE";
  // The platform's version text already begins with OpenCL, so the word appears twice. The
  // separator stands between lines, with none after the last.
  EXPECT_EQ(versionsMessage("4.5 (Compatibility Profile) Mesa 22.3.6", 321, "4.50", cl),
            "- OpenGL 4.5 (Compatibility Profile) Mesa 22.3.6 with 321 extensions\n\r"
            "- GLSL 4.50\n\r- OpenCL OpenCL 3.0 PoCL 3.1+debian FULL_PROFILE");
  // Null parts drop out along with their surroundings: no GLSL line, and no trailing space where
  // the profile would be.
  cl.firstPlatformProfile = nullptr;
  EXPECT_EQ(versionsMessage("2.1", 10, nullptr, cl),
            "- OpenGL 2.1 with 10 extensions\n\r- OpenCL OpenCL 3.0 PoCL 3.1+debian");
}

TEST(MonitorTexts, VersionsMessageWithoutOpenClOrWithoutDevice) {
  // The 32-bit build finds no OpenCL runtime on this machine: that is this text.
  OpenClSummary none;
  EXPECT_EQ(versionsMessage("2.1", 10, "1.20", none),
            "- OpenGL 2.1 with 10 extensions\n\r- GLSL 1.20\n\r- - OpenCL not supported.");
  // With a platform but no device on it, the message has no OpenCL line at all; the not-supported
  // line is kept for an absent runtime.
  OpenClSummary noDevice;
  noDevice.present = true;
  noDevice.platformCount = 1;
  noDevice.firstPlatformVersion = "OpenCL 1.2";
  EXPECT_EQ(versionsMessage("2.1", 10, "1.20", noDevice),
            "- OpenGL 2.1 with 10 extensions\n\r- GLSL 1.20");
  // A null OpenGL version empties the first line and drops the GLSL line too, though 1.20 was
  // passed, yet the separator before the OpenCL line stays.
  EXPECT_EQ(versionsMessage(nullptr, 0, "1.20", none), "\n\r- - OpenCL not supported.");
}

TEST(MonitorTexts, VersionsMessageCutsLinesAndTotal) {
  const std::string longVersion(400, 'v');
  OpenClSummary cl;
  cl.present = true;
  cl.platformCount = 1;
  cl.firstPlatformHasDevice = true;
  cl.firstPlatformVersion = longVersion.c_str();
  const std::string text = versionsMessage(longVersion.c_str(), 1, longVersion.c_str(), cl);
  // The first line's 127 characters and the two-character separator leave 126 for all that
  // follows, so the total limit cuts the text as well.
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.find("\n\r"), 127u) << "the first line is cut at 127 characters";
}

TEST(MonitorTexts, MemoryInfoTexts) {
  EXPECT_EQ(memoryInfoText(false, NvxMemoryFigures()),
            "OpenGL - GPU Memory Information - NVIDIA\n\r\n\r"
            "- GL_NVX_gpu_memory_info is not supported!");
  NvxMemoryFigures f;
  f.dedicatedKB = 1048576;
  f.totalAvailableKB = 1049599;  // truncates to 1024
  f.currentAvailableKB = 524288;
  f.evictionCount = 3;
  f.evictedKB = 2047;
  EXPECT_EQ(memoryInfoText(true, f),
            "OpenGL - GPU Memory Information - NVIDIA\n\r"
            "\n\r- Dedicated video memory: 1024MB"
            "\n\r- Total available memory: 1024MB"
            "\n\r- Current available memory: 512MB"
            "\n\r- Eviction count: 3"
            "\n\r- Evicted memory: 1MB");
  EXPECT_EQ(memoryWindowCaption(), "Brontide - OpenGL GPU Memory Info");
}

TEST(MonitorTexts, AboutLineAndVideoMemory) {
  EXPECT_EQ(aboutVersionLine("Dec 15 2026", "07:30:01"), "Brontide v0.3.1 [Dec 15 2026@07:30:01]");
  // Used is the difference of the two truncated megabyte figures, 1024 - 256 = 768. Subtracting in
  // KB first would leave 785409 KB, which truncates to 767.
  const VideoMemoryMB m = videoMemoryFromKB(1048576, 262144 + 1023);
  EXPECT_EQ(m.total, 1024u);
  EXPECT_EQ(m.available, 256u);
  EXPECT_EQ(m.used, 768u);
  // More available than total gives 0, where a plain unsigned subtraction would wrap to a huge
  // number.
  EXPECT_EQ(videoMemoryFromKB(1024, 4096).used, 0u);
}

TEST(WebLinks, TableAndAddresses) {
  std::size_t n = 0;
  const WebLink* links = webLinks(&n);
  // Must stop the test on a mismatch, since the loop uses n to index two arrays of 8 entries.
  ASSERT_EQ(n, 8u);
  const std::uint32_t commands[] = {32773, 32775, 32778, 32779, 32780, 32781, 32782, 32783};
  const std::int32_t ids[] = {11, 500, 502, 201, 104, 302, 401, 601};
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(links[i].command, commands[i]);
    EXPECT_EQ(links[i].redirectId, ids[i]);
    // Comparing addresses shows that the lookup returns the table's own entry.
    EXPECT_EQ(webLinkForCommand(commands[i]), &links[i]);
  }
  EXPECT_STREQ(webLinkForCommand(32773)->itemText, "3D News");
  EXPECT_STREQ(webLinkForCommand(32782)->itemText, "Orvanta");
  EXPECT_EQ(webLinkForCommand(32771), nullptr);
  EXPECT_EQ(redirectAddress("www.pelwick.example", 500),
            "http://www.pelwick.example/redirect.php?id=500");
  EXPECT_EQ(redirectAddress("127.0.0.1:8080", 11), "http://127.0.0.1:8080/redirect.php?id=11");
}

// A value is taken whole or replaced whole by the default host; nothing is trimmed to fit. A colon
// needs a port number after it: an empty port, a trailing letter and six digits are each turned
// down, while 8080 passes.
TEST(WebLinks, HostSettingAcceptsOnlyHostAndPort) {
  const struct {
    const char* value;
    const char* host;
  } cases[] = {
      {nullptr, "www.pelwick.example"},
      {"", "www.pelwick.example"},
      {"127.0.0.1", "127.0.0.1"},
      {"localhost:8080", "localhost:8080"},
      {"mirror.example.org", "mirror.example.org"},
      {"evil.example/x?y", "www.pelwick.example"},
      {"a b", "www.pelwick.example"},
      {"host:", "www.pelwick.example"},
      {"host:99999x", "www.pelwick.example"},
      {"host:123456", "www.pelwick.example"},
      {"user@host", "www.pelwick.example"},
      {"-flag", "www.pelwick.example"},
      {"\"C:\\Windows\\calc.exe\"", "www.pelwick.example"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(webHostFromSetting(c.value), c.host) << (c.value ? c.value : "(null)");
  }
}

}  // namespace
