/*
 * Checks the INI-style scenario parser, from text to sections and typed values. Getters take a
 * section and a key, and a missing or malformed number gives the caller's fallback instead of a
 * failure.
 */
#include <gtest/gtest.h>

#include "tests/doubles/scenario_file.h"

using testdoubles::ScenarioFile;

namespace {

TEST(ScenarioFile, ReadsSectionsKeysAndNumbers) {
  // Mixes CRLF and LF endings, an indented header, trailing blanks and both comment markers; none
  // may count as an error.
  const ScenarioFile f = ScenarioFile::parse(
      "# two GPUs\n"
      "[nvidia]\r\n"
      "gpus = 2\n"
      "  [nvidia.gpu0]  \n"
      "device = 0x0402\n"
      "name = GeForce 8600 GT  \n"
      "temps = 55, 0x30 ,-5, x, 7\n"
      "; comment\n"
      "busy=-1\n"
      "clock = 1.5\n");
  EXPECT_TRUE(f.errors().empty());
  EXPECT_EQ(f.sections(), (std::vector<std::string>{"nvidia", "nvidia.gpu0"}));
  EXPECT_EQ(f.getInt("nvidia", "gpus"), 2);
  EXPECT_EQ(f.getInt("nvidia.gpu0", "device"), 0x402);
  EXPECT_EQ(f.getString("nvidia.gpu0", "name"), "GeForce 8600 GT");
  EXPECT_EQ(f.getInt("nvidia.gpu0", "busy"), -1);
  EXPECT_DOUBLE_EQ(f.getFloat("nvidia.gpu0", "clock"), 1.5);
  // 0x30 reads as 48, and the unparsable x is skipped without ending the list.
  EXPECT_EQ(f.getIntList("nvidia.gpu0", "temps"), (std::vector<long long>{55, 48, -5, 7}));
}

TEST(ScenarioFile, FallbacksForMissingOrMalformedValues) {
  const ScenarioFile f = ScenarioFile::parse("[a]\nn = 12abc\nempty =\nbroken line\n[unterminated\n");
  EXPECT_EQ(f.getInt("a", "n", 7), 7);
  EXPECT_EQ(f.getInt("a", "missing", 9), 9);
  EXPECT_EQ(f.getInt("b", "n", 3), 3);
  // A key with nothing after its equals sign is present, so its empty value wins over the
  // fallback.
  EXPECT_EQ(f.getString("a", "empty", "x"), "");
  EXPECT_TRUE(f.has("a", "empty"));
  EXPECT_FALSE(f.hasSection("b"));
  // The two errors are the line without an equals sign and the unclosed header; 12abc only shows
  // up through getInt.
  EXPECT_EQ(f.errors().size(), 2u);
}

TEST(ScenarioFile, MissingFileIsAnEmptyScenario) {
  const ScenarioFile f = ScenarioFile::fromFile("/nonexistent/scenario.ini");
  EXPECT_TRUE(f.sections().empty());
}

TEST(ScenarioFile, IntegerParsing) {
  long long v = 0;
  EXPECT_TRUE(testdoubles::parseScenarioInt("0xFFFFFFFF", v));
  // 4294967295 does not fit a signed 32-bit integer, hence the long long result.
  EXPECT_EQ(v, 0xFFFFFFFFll);
  EXPECT_TRUE(testdoubles::parseScenarioInt("-0x10", v));
  EXPECT_EQ(v, -16);
  EXPECT_FALSE(testdoubles::parseScenarioInt("--1", v));
  EXPECT_FALSE(testdoubles::parseScenarioInt("+1", v));
  EXPECT_FALSE(testdoubles::parseScenarioInt("0x", v));
  EXPECT_FALSE(testdoubles::parseScenarioInt("", v));
}

}  // namespace
