// The OpenGL capability table: every flag has its one row, the probe's order
// keeps a flag after the limits its condition reads and a query after the
// flags it waits for, each consumer's places are distinct, and the rows give
// the report's, the page's and the validation record's texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "karvex/opengl_capability_table.h"
#include "karvex/opengl_feature_flags.h"

using namespace Karvexnm;

namespace {

// Returns the rows in table order as pointers into the array GlCapabilityRows hands out. An index
// in this vector is therefore also the row's place in the table, which probePlace and the order
// tests rely on.
std::vector<const GlCapabilityRow*> allRows() {
  std::size_t count = 0;
  const GlCapabilityRow* rows = GlCapabilityRows(&count);
  std::vector<const GlCapabilityRow*> out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(&rows[i]);
  return out;
}

// Position of a row in the probe's order; -1 when absent.
int probePlace(bool (*match)(const GlCapabilityRow&, std::uint32_t), std::uint32_t key) {
  // The first match wins, so a row that appeared twice would report its earlier place. The matcher
  // is a plain function pointer, which is why isFlag and isQuery share one signature with an
  // unsigned key.
  const auto rows = allRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (match(*rows[i], key)) return static_cast<int>(i);
  }
  return -1;
}
// The kind is compared first because the flag number means something on Flag rows alone. The key
// comes in unsigned to fit probePlace and is cast back to the signed type of the row's field.
bool isFlag(const GlCapabilityRow& r, std::uint32_t flag) {
  return r.kind == GlCapKind::Flag && r.flag == static_cast<std::int32_t>(flag);
}
// Int, FirstOfPair, Float and Text rows all count as queries; a Flag row is turned away whatever
// its glEnum holds.
bool isQuery(const GlCapabilityRow& r, std::uint32_t glEnum) {
  return r.kind != GlCapKind::Flag && r.glEnum == glEnum;
}

TEST(GlCapabilityTable, EveryFlagHasExactlyOneRow) {
  std::map<int, int> rowsPerFlag;
  for (const GlCapabilityRow* r : allRows()) {
    if (r->kind == GlCapKind::Flag) ++rowsPerFlag[r->flag];
  }
  // The size has to be checked before the loop, because rowsPerFlag[i] inserts a zero entry for a
  // missing flag. A map of exactly kFeatureFlagCount keys, with a count of 1 for each number from
  // 0 up, also rules out a row whose flag lies outside the range.
  ASSERT_EQ(rowsPerFlag.size(), static_cast<std::size_t>(kFeatureFlagCount));
  for (int i = 0; i < kFeatureFlagCount; ++i) {
    EXPECT_EQ(rowsPerFlag[i], 1) << "flag " << i;
    // Asserted, not just expected, since the next line reads through the pointer.
    ASSERT_NE(GlFlagRow(i), nullptr) << i;
    EXPECT_EQ(GlFlagRow(i)->flag, i);
  }
  // The valid numbers run from 0 to kFeatureFlagCount - 1; the neighbours on both sides must give
  // null instead of a row.
  EXPECT_EQ(GlFlagRow(-1), nullptr);
  EXPECT_EQ(GlFlagRow(kFeatureFlagCount), nullptr);
}

TEST(GlCapabilityTable, EachLimitHasItsOwnQueryAndField) {
  std::set<std::uint32_t> enums;
  std::set<std::string> names;
  // Member pointers have no order: distinct by comparison.
  std::vector<std::int32_t OpenGLCaps::*> ints;
  std::vector<float OpenGLCaps::*> floats;
  // Linear search that appends a new member and returns true, or returns false when the member is
  // already listed. It is generic so that the integer and the float list can share it.
  auto added = [](auto& list, auto member) {
    for (auto m : list) {
      if (m == member) return false;
    }
    list.push_back(member);
    return true;
  };
  for (const GlCapabilityRow* r : allRows()) {
    if (r->kind == GlCapKind::Flag) continue;
    SCOPED_TRACE(r->glName);
    EXPECT_NE(r->glEnum, 0u);
    // insert().second is false when the value was already in the set, so two rows with the same
    // enum fail here.
    EXPECT_TRUE(enums.insert(r->glEnum).second);
    EXPECT_TRUE(names.insert(r->glName).second);
    switch (r->kind) {
      case GlCapKind::Int:
      // A FirstOfPair row stores through i32 just as an Int row does. Both kinds go into the same
      // list, so a pair cannot claim a field that a single limit already fills.
      case GlCapKind::FirstOfPair:
        ASSERT_NE(r->i32, nullptr);
        EXPECT_TRUE(added(ints, r->i32));
        break;
      case GlCapKind::Float:
        ASSERT_NE(r->f32, nullptr);
        EXPECT_TRUE(added(floats, r->f32));
        break;
      // A text member is not put in either list; the + 1 in the last check accounts for it.
      case GlCapKind::Text: EXPECT_NE(r->text, nullptr); break;
      case GlCapKind::Flag: break;
    }
  }
  // At least the 25 limits the probe has always read, and the GLSL text (a
  // new limit adds its row).
  EXPECT_GE(ints.size() + floats.size(), 25u);
  // Each query row added one name, so the equation holds only with exactly one Text row: 25
  // numeric limits, for example, must come with 26 names.
  EXPECT_EQ(names.size(), ints.size() + floats.size() + 1);
}

TEST(GlCapabilityTable, ProbeReadsWhatAConditionUsesBeforeIt) {
  // A flag's condition reads the texture units and the draw buffers.
  EXPECT_LT(probePlace(isQuery, 0x84E2), probePlace(isFlag, kFlagDot3Combine));
  EXPECT_LT(probePlace(isQuery, 0x8824), probePlace(isFlag, kFlagDrawBuffers));
  // A query waits only for flags already decided.
  const auto rows = allRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Slots of needs that are not used hold kNoFlag and are skipped.
    for (GlFeatureFlag need : rows[i]->needs) {
      if (need == kNoFlag) continue;
      SCOPED_TRACE(rows[i]->glName);
      const int at = probePlace(isFlag, static_cast<std::uint32_t>(need));
      // An absent flag gives -1, which would pass the comparison below and then index rows out of
      // range, so the test stops here.
      ASSERT_GE(at, 0);
      EXPECT_LT(at, static_cast<int>(i));
      // The awaited flag must belong to the Limits step. A row that waited for a Version or Never
      // flag would fail here even if that flag stood earlier in the table.
      EXPECT_EQ(rows[static_cast<std::size_t>(at)]->condition.step, GlFlagStep::Limits);
    }
  }
}

TEST(GlCapabilityTable, ProbeDecidesTheFlagsInItsOrder) {
  // Flags are pushed in table order, so the comparisons below fix the sequence inside each step as
  // well as the membership. The three lists hold 33, 7 and 8 flags, which together are the numbers
  // 0 to 47, each once. Moving a row within its step means changing the list here too.
  std::vector<int> limitsStep, versionStep, never;
  for (const GlCapabilityRow* r : allRows()) {
    if (r->kind != GlCapKind::Flag) continue;
    if (r->condition.step == GlFlagStep::Limits) limitsStep.push_back(r->flag);
    if (r->condition.step == GlFlagStep::Version) versionStep.push_back(r->flag);
    if (r->condition.step == GlFlagStep::Never) never.push_back(r->flag);
  }
  EXPECT_EQ(limitsStep, (std::vector<int>{41, 5, 2, 13, 6, 7, 3, 19, 25, 17, 14, 8, 38, 9, 24, 26,
                                          20, 10, 11, 39, 15, 21, 22, 33, 32, 30, 31, 29, 36, 37,
                                          27, 18, 28}));
  EXPECT_EQ(versionStep, (std::vector<int>{23, 42, 43, 44, 45, 46, 47}));
  EXPECT_EQ(never, (std::vector<int>{0, 1, 4, 12, 16, 34, 35, 40}));
}

TEST(GlCapabilityTable, EachConsumerHasDistinctPlacesAndItsTexts) {
  std::set<int> info, report, validation;
  // Page places are kept per section, so the same place number may occur in two sections but not
  // twice in one.
  std::map<int, std::set<int>> page;
  for (const GlCapabilityRow* r : allRows()) {
    SCOPED_TRACE(r->glName);
    // Place 0 means that the consumer does not show the row; the texts are required just for rows
    // that have a place.
    if (r->infoPlace != 0) {
      EXPECT_TRUE(info.insert(r->infoPlace).second);
      // Must hold before strncmp reads the key.
      ASSERT_NE(r->infoKey, nullptr);
      EXPECT_EQ(std::strncmp(r->infoKey, "gl.", 3), 0);
    }
    if (r->reportPlace != 0) {
      EXPECT_TRUE(report.insert(r->reportPlace).second);
      // A report row needs both texts, the label for the text report and the attribute name for
      // the XML report.
      EXPECT_NE(r->reportLabel, nullptr);
      EXPECT_NE(r->xmlAttribute, nullptr);
    }
    if (r->pageSection != GlPageSection::None) {
      EXPECT_NE(r->pagePlace, 0);
      EXPECT_TRUE(page[static_cast<int>(r->pageSection)].insert(r->pagePlace).second);
    }
    // Validation values are numbered from 1 to 21, with 0 for rows that are not recorded, and a
    // flag row may not have one.
    if (r->validationValue != 0) {
      EXPECT_TRUE(validation.insert(r->validationValue).second);
      EXPECT_GE(r->validationValue, 1);
      EXPECT_LE(r->validationValue, 21);
      EXPECT_NE(r->kind, GlCapKind::Flag);
    }
  }
  // The sets were filled from the whole table, so equal counts show that the consumer lists
  // neither drop a placed row nor add one without a place.
  EXPECT_EQ(GlRowsFor(GlConsumer::Info).count, info.size());
  EXPECT_EQ(GlRowsFor(GlConsumer::Report).count, report.size());
  // The consumer lists come sorted by place.
  const GlRowList r = GlRowsFor(GlConsumer::Report);
  // Starting at 1 and comparing with the row before keeps the loop empty for a list of no rows or
  // one row. Strict less-than also excludes equal places.
  for (std::size_t i = 1; i < r.count; ++i) EXPECT_LT(r.rows[i - 1]->reportPlace, r.rows[i]->reportPlace);
  const GlRowList misc = GlPageRows(GlPageSection::Misc);
  for (std::size_t i = 1; i < misc.count; ++i) EXPECT_LT(misc.rows[i - 1]->pagePlace, misc.rows[i]->pagePlace);
  EXPECT_EQ(GlPageRows(GlPageSection::None).count, 0u);
}

// Finds a query row by its enum. A missing row fails the test but still yields the table's first
// row, so callers need no null check. The reference outlives the temporary vector because it names
// the table's own row.
const GlCapabilityRow& rowOf(std::uint32_t glEnum) {
  for (const GlCapabilityRow* r : allRows()) {
    if (r->kind != GlCapKind::Flag && r->glEnum == glEnum) return *r;
  }
  ADD_FAILURE() << "no row for " << glEnum;
  return *allRows().front();
}

TEST(GlCapabilityTable, RowsFormatTheirValuesForEachConsumer) {
  OpenGLCaps gl;
  gl.maxTextureSize = 8192;
  // Chosen so that rounding and cutting differ: one decimal gives 16.0, the integer part gives 15.
  // In the same way 63.375 becomes 63.4 on the next field's line.
  gl.maxAnisotropy = 15.96f;
  gl.maxPointSize = 63.375f;
  // 134217728 / 1048576 = 128, the MTexels figure the page adds in brackets.
  gl.maxTextureBufferSize = 134217728;
  gl.maxVertexUniformComponents = 4096;
  // The one flag set here; the S3TC and instancing cases below show the negative texts from flags
  // left at their defaults.
  gl.featureFlags[kFlagFramebufferObject] = 1;
  struct Case {
    std::string got, expected;
  };
  const Case cases[] = {
      {GlReportTextLine(rowOf(0x0D33), gl), "- Max Texture Size: 8192x8192"},
      {GlReportXmlAttribute(rowOf(0x0D33), gl), "\n\t\t\tmax_texture_size=\"8192\""},
      {GlReportTextLine(rowOf(0x84FF), gl), "- Max Anisotropic Filtering Value: X16.0"},
      // A float attribute holds the integer part.
      {GlReportXmlAttribute(rowOf(0x84FF), gl), "\n\t\t\tanisotropy=\"15\""},
      {GlReportTextLine(rowOf(0x8127), gl), "- Max Point Sprite Size: 63.4"},
      {GlReportTextLine(*GlFlagRow(kFlagFramebufferObject), gl),
       "- Frame Buffer Objects (FBO) Support:[yes]"},
      {GlReportXmlAttribute(*GlFlagRow(kFlagS3tcCompression), gl), "\n\t\t\ts3tc=\"no\""},
      {GlPageLine(rowOf(0x8C2B), gl), "GL_MAX_TEXTURE_BUFFER_SIZE: 134217728 (128 MTexels)"},
      {GlPageLine(rowOf(0x8B4A), gl), "GL_MAX_VERTEX_UNIFORM_COMPONENTS: 4096"},
      {GlPageLine(rowOf(0x84FF), gl), "GL_MAX_TEXTURE_MAX_ANISOTROPY: 16.0"},
      {GlPageLine(*GlFlagRow(kFlagDrawInstanced), gl), "Hw Geometry Instancing: NO"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // The viewport's default stands until the probe reads a value above 0.
  EXPECT_EQ(GlCapabilityValue(rowOf(0x0D3A), gl), 1024.0);
  EXPECT_TRUE(GlCapabilityIsFloat(rowOf(0x8127)));
  EXPECT_FALSE(GlCapabilityIsFloat(rowOf(0x0D33)));
}

}  // namespace
