/*
 * Pins the text of a log line and the way LogChannel treats its file. The line helper feeds
 * formatLogLine directly, so prefix and length limit are checked without a file. The channel tests
 * work on real files in the current directory, and an inner scope ends each channel's life before
 * the file is read back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "karvex/log_channel.h"

using namespace Karvexnm;

namespace {

// The 8192-byte buffer has room for the prefix, 4095 characters and the newline, so a cut message
// comes from formatLogLine's own limit and not from this buffer.
std::string line(const LocalTime& t, const char* fmt, ...) {
  char out[8192];
  va_list args;
  va_start(args, fmt);
  formatLogLine(out, sizeof out, t, fmt, args);
  va_end(args);
  return out;
}

TEST(LogLine, PrefixPadsTimeButNotDate) {
  const LocalTime t{2009, 3, 7, 4, 5, 9};
  EXPECT_EQ(line(t, "AtiMultiGPUAdapters = %d", 1),
            "2009/3/7 @ 04:05:09 >> AtiMultiGPUAdapters = 1\n");
  const LocalTime late{2026, 12, 15, 23, 59, 58};
  EXPECT_EQ(line(late, "%s", "x"), "2026/12/15 @ 23:59:58 >> x\n");
}

TEST(LogLine, MessageIsLimitedTo4095Characters) {
  const std::string huge(6000, 'a');
  const std::string out = line(LocalTime{2020, 1, 1, 0, 0, 0}, "%s", huge.c_str());
  const std::string prefix = "2020/1/1 @ 00:00:00 >> ";
  ASSERT_EQ(out.substr(0, prefix.size()), prefix);
  // The prefix has 23 characters, so the 6000-character message ends as 23 + 4095 + 1 = 4119; the
  // last one is the newline, which survives the cut.
  EXPECT_EQ(out.size(), prefix.size() + 4095 + 1);
  EXPECT_EQ(out.back(), '\n');
}

TEST(LogChannel, DisabledChannelWritesNoFile) {
  const char* name = "karvex_disabled_channel_test.log";
  std::remove(name);
  {
    LogChannel channel(name, false, false);
    channel.log("never %d", 1);
    EXPECT_FALSE(channel.enabled());
  }
  std::ifstream in(name);
  EXPECT_FALSE(in.good());
}

TEST(LogChannel, EnabledChannelTruncatesOrAppends) {
  const char* name = "karvex_enabled_channel_test.log";
  {
    LogChannel first(name, false, true);
    first.log("one");
  }
  {
    LogChannel second(name, true, true);
    second.log("two %d", 2);
  }
  std::ifstream in(name);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  EXPECT_NE(s.find(" >> one\n"), std::string::npos);
  EXPECT_NE(s.find(" >> two 2\n"), std::string::npos);
  {
    LogChannel third(name, false, true);  // append off: starts a new file
    third.log("three");
  }
  std::ifstream again(name);
  std::stringstream text2;
  text2 << again.rdbuf();
  EXPECT_EQ(text2.str().find(" >> one"), std::string::npos);
  std::remove(name);
}

TEST(LogChannel, LibraryChannelsAreOffByDefault) {
  EXPECT_FALSE(nvapiLog().enabled());
  EXPECT_FALSE(adlLog().enabled());
}

}  // namespace
