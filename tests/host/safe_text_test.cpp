/*
 * Checks bounded copy, format and append by the length they return and the text they leave. That
 * length counts what the buffer holds afterwards, without the terminator, so a cut result in 8
 * bytes reports 7.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "karvex/safe_text.h"

using namespace Karvexnm;

namespace {

TEST(SafeText, CopyFitsOrTruncatesAndAlwaysTerminates) {
  char buf[8];
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(copyTruncated(buf, "abc"), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(copyTruncated(buf, "0123456789"), 7u);
  EXPECT_STREQ(buf, "0123456");
  EXPECT_EQ(copyTruncated(buf, nullptr), 0u);
  EXPECT_STREQ(buf, "");
}

TEST(SafeText, ZeroSizeAndNullDestinationAreIgnored) {
  char buf[4] = {'a', 'b', 'c', '\0'};
  // With size 0 there is no room even for a terminator, so the old text must stay.
  EXPECT_EQ(copyTruncated(buf, 0, "zzz"), 0u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(copyTruncated(nullptr, 10, "zzz"), 0u);
  EXPECT_EQ(formatTruncated(buf, 0, "%d", 5), 0u);
  EXPECT_STREQ(buf, "abc");
}

TEST(SafeText, CopyNLimitsCharacters) {
  char buf[16];
  EXPECT_EQ(copyTruncatedN(buf, sizeof buf, "GeForce GTX 280 Ultra", 7), 7u);
  EXPECT_STREQ(buf, "GeForce");
  // A source without a terminator within maxChars is never read further.
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(copyTruncatedN(buf, sizeof buf, unterminated, sizeof unterminated), 4u);
  EXPECT_STREQ(buf, "abcd");
}

TEST(SafeText, FormatTruncates) {
  char buf[10];
  EXPECT_EQ(formatTruncated(buf, sizeof buf, "%s-%d", "temp", 55), 7u);
  EXPECT_STREQ(buf, "temp-55");
  // snprintf would return the untruncated length, 18; here the result is the 9 characters kept.
  EXPECT_EQ(formatTruncated(buf, sizeof buf, "%s", "a long text beyond"), 9u);
  EXPECT_STREQ(buf, "a long te");
}

TEST(SafeText, AppendStopsAtTheEnd) {
  char buf[8] = "ab";
  EXPECT_EQ(appendTruncated(buf, "cd"), 4u);
  EXPECT_STREQ(buf, "abcd");
  // Four characters are held and three more fit before the terminator, so "hij" is dropped.
  EXPECT_EQ(appendTruncated(buf, "efghij"), 7u);
  EXPECT_STREQ(buf, "abcdefg");
  EXPECT_EQ(appendTruncated(buf, "z"), 7u);
  EXPECT_STREQ(buf, "abcdefg");
}

TEST(SafeText, OverlappingCopyIsSafe) {
  char buf[16] = "0123456789";
  // Source and destination share bytes, which a plain memcpy does not allow.
  copyTruncated(buf, sizeof buf, buf + 3);
  EXPECT_STREQ(buf, "3456789");
}

}  // namespace
