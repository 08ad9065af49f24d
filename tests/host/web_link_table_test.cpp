// The Tools page's link table: sections, review keys in order, headings, and
// the choice of review rows by renderer.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "orvanta/app/online/web_link_table.h"

namespace {

// Only neighbouring repeats are merged: rows keyed A, A, B give A, B, but A, B, A gives A, B, A.
// The row count test relies on this to notice a key whose rows are split up.
std::vector<std::string> distinctKeys(const WebLinkSection* section) {
  std::vector<std::string> keys;
  for (std::int32_t i = 0; i < WebLinkRowCount(section); ++i) {
    const std::string key = section->rows[i].first;
    // The empty check comes first because back() on an empty vector is undefined.
    if (keys.empty() || keys.back() != key) keys.push_back(key);
  }
  return keys;
}

TEST(WebLinkTable, ReviewKeysInTableOrder) {
  // The order is part of the expectation, since matching rows are returned in table order. "8800
  // GTS 512" comes before "8800 GTS", so the more specific key is listed first.
  const std::vector<std::string> nvidia = {
      "GTX 480", "GTX 470", "GTX 465", "GTX 460", "GTS 450", "GT 440", "GT 430", "GT 420",
      "GTX 295", "GTX 285", "GTX 280", "GTX 275", "GTX 260", "GTS 250", "GT 240", "GT 220",
      "9800 GTX", "9800 GT", "9800 GX2", "9600 GSO", "9600 GT", "9500 GT", "9400 GT",
      "8800 GTS 512", "8800 GTS", "8800 GTX", "8800 GT", "8800 Ultra", "8800 ULtra", "8800",
      "8600", "8500", "8400", "7950", "7900", "7800", "7600", "7300", "6800", "6600", "6200",
      "5950", "5800", "5500", "5200", "4800", "4600", "4400", "4200"};
  const std::vector<std::string> ati = {
      "6870", "6850", "6350", "5970", "5870", "5850", "5830", "5770", "5750", "5670", "5650",
      "5450", "4890", "4870 X2", "4870", "4850 X2", "4850", "4830", "4670", "4650", "4550",
      "3870 X2", "3870", "3850 X2", "3850", "3670", "3450", "2900", "2600", "2400", "1950",
      "1900", "1800", "1650", "1600", "1050", "X850", "X800", "X700", "X600", "X550", "X300",
      "9800", "9700", "9600", "9550", "9500", "9250", "9200", "9100", "9000", "8500", "7500"};
  // The argument is the vendor kind: 1 for NVIDIA, 2 for ATI/AMD and 3 for S3. Other kinds share a
  // general section.
  EXPECT_EQ(distinctKeys(ReviewLinksFor(1)), nvidia);
  EXPECT_EQ(distinctKeys(ReviewLinksFor(2)), ati);
  const std::vector<std::string> s3 = distinctKeys(ReviewLinksFor(3));
  ASSERT_EQ(s3.size(), 2u);
  EXPECT_EQ(s3[0], "440 GTX");
  EXPECT_EQ(s3[1], "430 GT");
  // The general section is a single row with an empty key. An empty string occurs in any text, so
  // this row matches whatever the renderer is called.
  EXPECT_EQ(distinctKeys(ReviewLinksFor(5)), std::vector<std::string>{""});
  EXPECT_EQ(WebLinkRowCount(ReviewLinksFor(5)), 1);
  // This compares section pointers, so both kinds must get the very same table and not merely an
  // equal one.
  EXPECT_EQ(ReviewLinksFor(0), ReviewLinksFor(4));
}

TEST(WebLinkTable, RowCountsOfEverySection) {
  // Drivers, reviews and useful links: NVIDIA, ATI/AMD, S3, other vendors.
  const std::int32_t drivers[] = {5, 3, 2, 1};
  // These count rows and not keys: S3 has 3 rows for its 2 keys.
  const std::int32_t reviews[] = {153, 149, 3, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(WebLinkRowCount(&kDriverLinkSections[i]), drivers[i]) << i;
    EXPECT_EQ(WebLinkRowCount(&kReviewLinkSections[i]), reviews[i]) << i;
  }
  EXPECT_EQ(WebLinkRowCount(&kUsefulLinkSection), 46);
  // Every key of a vendor has at least one row, and rows of a key follow
  // each other (one per review site).
  for (int i = 0; i < 4; ++i) {
    // The set starts afresh for each vendor because keys may repeat between vendors: "8500" is in
    // both the NVIDIA and the ATI list.
    std::set<std::string> seen;
    const std::vector<std::string> keys = distinctKeys(&kReviewLinkSections[i]);
    // insert reports false for a key already seen, which happens when a key's rows are interrupted
    // by another key.
    for (const std::string& key : keys) EXPECT_TRUE(seen.insert(key).second) << key;
  }
}

TEST(WebLinkTable, EveryLinkRowHasALabelAndAWebAddress) {
  // Review sections are left to the second loop, because their rows also carry a third text and
  // are tied to a search key.
  std::vector<const WebLinkSection*> sections = {&kUsefulLinkSection};
  for (int i = 0; i < 4; ++i) {
    sections.push_back(&kDriverLinkSections[i]);
    EXPECT_GE(WebLinkRowCount(&kDriverLinkSections[i]), 1) << i;
  }
  for (const WebLinkSection* section : sections) {
    for (std::int32_t i = 0; i < WebLinkRowCount(section); ++i) {
      const std::string label = section->rows[i].first;
      const std::string address = section->rows[i].second;
      EXPECT_FALSE(label.empty()) << section->name << " " << i;
      // Headings and spacers have a label but no address, so the address checks do not apply to
      // them.
      if (address.empty()) continue;
      // rfind with position 0 can match only at the start, which makes it a prefix test.
      EXPECT_TRUE(address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0)
          << address;
      EXPECT_EQ(address.find(' '), std::string::npos) << address;
    }
  }
  for (int v = 0; v < 4; ++v) {
    const WebLinkSection* section = &kReviewLinkSections[v];
    for (std::int32_t i = 0; i < WebLinkRowCount(section); ++i) {
      const WebLinkRow& row = section->rows[i];
      // The third text is made into a std::string below, which is undefined for a null pointer, so
      // the test has to stop here on one.
      ASSERT_NE(row.third, nullptr);
      EXPECT_EQ(std::string(row.second).find(' '), std::string::npos) << row.second;
      std::string encoded = row.first;
      // Spaces in the key are encoded as they are in the address: "GTX 480" becomes "GTX%20480".
      // The replacement contains no space, so the search always moves forward and the loop ends.
      for (std::size_t p = encoded.find(' '); p != std::string::npos; p = encoded.find(' ', p))
        encoded.replace(p, 1, "%20");
      // A search row searches for its own key.
      if (!encoded.empty()) {
        EXPECT_NE(std::string(row.second).find(encoded), std::string::npos);
      }
      // The label shows the key as it is, with plain spaces, unlike the address.
      EXPECT_NE(std::string(row.third).find(row.first), std::string::npos);
    }
  }
}

TEST(WebLinkTable, UsefulLinksHeadingsAndSpacersOpenNothing) {
  // Labels and rows share their indexes, so a position found in the labels can be passed straight
  // to WebLinkAddress.
  const std::vector<std::string> labels = WebLinkLabels(&kUsefulLinkSection);
  const std::vector<std::string> headings = {
      "----[Tech News]----",          "----[Programming Links]----",
      "----[OpenGL Extensions Links]----", "----[Graphics Cards Forums]----",
      "----[GPU Database]----",       "----[Other Cool Tools]----",
      "----[Misc]----",               "Respect to:"};
  std::size_t last = 0;
  for (const std::string& heading : headings) {
    // Each search starts from the top, and the order is checked separately against the previous
    // position. A heading that is not found leaves the index at the list's size, which the
    // assertion catches before it is used.
    std::size_t at = 0;
    while (at < labels.size() && labels[at] != heading) ++at;
    ASSERT_LT(at, labels.size()) << heading;
    EXPECT_GE(at, last) << heading;  // in this order
    last = at;
    EXPECT_EQ(WebLinkAddress(&kUsefulLinkSection, static_cast<std::int32_t>(at)), "");
  }
  int spacers = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] == " ") {
      ++spacers;
      EXPECT_EQ(WebLinkAddress(&kUsefulLinkSection, static_cast<std::int32_t>(i)), "");
    }
  }
  EXPECT_GE(spacers, 6);
  // An index just outside either end, -1 or the row count itself, gives an empty address instead
  // of reading beyond the table.
  EXPECT_EQ(WebLinkAddress(&kUsefulLinkSection, -1), "");
  EXPECT_EQ(WebLinkAddress(&kUsefulLinkSection, WebLinkRowCount(&kUsefulLinkSection)), "");
}

// This does for matched rows what distinctKeys does for a section: several review sites under one
// key count once.
std::vector<std::string> keysOf(const std::vector<const WebLinkRow*>& rows) {
  std::vector<std::string> keys;
  for (const WebLinkRow* row : rows) {
    if (keys.empty() || keys.back() != row->first) keys.push_back(row->first);
  }
  return keys;
}

TEST(ReviewMatching, KeysOccurringInTheRendererInTableOrder) {
  const struct {
    int vendor;
    const char* renderer;
    // A key matches when it occurs anywhere in the renderer text. "8800 GTX" therefore also brings
    // in "8800 GT" and "8800", but not "8800 GTS". Several keys per renderer are expected, in
    // table order.
    std::vector<std::string> keys;
  } cases[] = {
      {1, "GeForce GTX 480/PCIe/SSE2", {"GTX 480"}},
      {1, "NVIDIA GeForce 8800 GTX", {"8800 GTX", "8800 GT", "8800"}},
      {1, "GeForce 8800 GTS 512", {"8800 GTS 512", "8800 GTS", "8800 GT", "8800"}},
      {1, "geforce gtx 480", {}},  // case-sensitive
      {2, "ATI Radeon HD 4870 X2", {"4870 X2", "4870"}},
      {2, "Radeon X800 XT", {"X800"}},
      {3, "S3 Chrome 440 GTX", {"440 GTX"}},
      {4, "Intel(R) HD Graphics", {""}},
      {5, "llvmpipe (LLVM 15.0.6, 256 bits)", {""}},
      {5, "", {""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keysOf(MatchingReviewRows(ReviewLinksFor(c.vendor), c.renderer)), c.keys)
        << c.renderer;
  }
  const auto rows = MatchingReviewRows(ReviewLinksFor(1), "GeForce GTX 480");
  // Labels and matched rows run in parallel, so the index of a chosen label also picks the
  // address: the second text is the address and the third the label.
  const std::vector<std::string> labels = ReviewLabels(rows);
  ASSERT_FALSE(labels.empty());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(ReviewAddress(rows, static_cast<std::int32_t>(i)), rows[i]->second);
    EXPECT_EQ(labels[i], rows[i]->third);
  }
  // One past the last match gives an empty address, as it does for the fixed sections.
  EXPECT_EQ(ReviewAddress(rows, static_cast<std::int32_t>(rows.size())), "");
}

TEST(ReviewMatching, SubjectIsTheRendererNameOrElseTheOpenGlRenderer) {
  // The renderer name wins whenever it has text. The OpenGL string is used only when the name is
  // empty, and two null pointers give an empty subject.
  EXPECT_EQ(ReviewSubject("GeForce GTX 470", "GL text"), "GeForce GTX 470");
  EXPECT_EQ(ReviewSubject("", "GeForce 9600 GT/PCI/SSE2"), "GeForce 9600 GT/PCI/SSE2");
  EXPECT_EQ(ReviewSubject(nullptr, nullptr), "");
}

TEST(ToolsPageLabels, ByVendorKind) {
  EXPECT_STREQ(DriverLinksLabel(1), "NVIDIA graphics drivers list:");
  EXPECT_STREQ(DriverLinksLabel(2), "ATI graphics drivers:");
  EXPECT_STREQ(DriverLinksLabel(3), "S3 Graphics graphics drivers:");
  EXPECT_STREQ(DriverLinksLabel(4), "Graphics drivers:");
  EXPECT_STREQ(ReviewLinksLabel(1), "NVIDIA graphics cards reviews:");
  EXPECT_STREQ(ReviewLinksLabel(2), "ATI graphics cards reviews:");
  EXPECT_STREQ(ReviewLinksLabel(3), "S3 Graphics video cards reviews:");
  EXPECT_STREQ(ReviewLinksLabel(0), "Graphics cards reviews:");
  EXPECT_EQ(DriverLinksFor(1), &kDriverLinkSections[0]);
  // Vendor kinds count from 1 and the section array from 0, so kind 1 is slot 0. A kind without a
  // section of its own, such as 7, falls back to the last slot.
  EXPECT_EQ(DriverLinksFor(7), &kDriverLinkSections[3]);
}

}  // namespace
