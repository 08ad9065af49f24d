// The demo table: every entry complete, the catalogue's texts, order and
// "Start |>" refusals byte-equal to those recorded in demo_table_golden.txt
// (written from the catalogue as it was before the entries were split by
// family), and the refusal rules of each requirement form.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orvanta/demos/demo_catalogue.h"
#include "orvanta/demos/demo_entries.h"
#include "orvanta/demos/demo_requirements.h"
#include "orvanta/demos/launcher/launch_rules.h"

namespace {

// The entries as the unit tests see them: a compile-time copy without the
// routine (the demo threads are not part of the native builds).
constexpr DemoEntry WithoutRoutine(const DemoEntry& e) {
  return {e.title, e.description, e.benchmarkPath, e.requirement, nullptr};
}
template <std::size_t... I>
constexpr std::array<DemoEntry, sizeof...(I)> GlEntries(std::index_sequence<I...>) {
  return {{WithoutRoutine(demo_entries::Gl(I))...}};
}
template <std::size_t... I>
constexpr std::array<DemoEntry, sizeof...(I)> ClEntries(std::index_sequence<I...>) {
  return {{WithoutRoutine(demo_entries::Cl(I))...}};
}
constexpr std::array<DemoEntry, kGlDemoCount> kGlEntries =
    GlEntries(std::make_index_sequence<kGlDemoCount>());
constexpr std::array<DemoEntry, kClDemoCount> kClEntries =
    ClEntries(std::make_index_sequence<kClDemoCount>());

std::string Escaped(const char* s) {
  std::string out;
  for (; *s; ++s) {
    switch (*s) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default: out += *s;
    }
  }
  return out;
}

// The probe of a refusal case: flags 20, 24, 25 and 29 by the bits of gMask.
int gMask = 0;
bool MaskedFeature(std::int32_t flag) {
  const std::int32_t bits[4] = {20, 24, 25, 29};
  for (int b = 0; b < 4; ++b) {
    if ((gMask >> b & 1) && bits[b] == flag) return true;
  }
  return false;
}

// The catalogue and the refusals in the golden file's line format.
std::vector<std::string> DumpTable() {
  std::vector<std::string> lines;
  char line[1024];
  for (std::size_t i = 0; i < kDemoCatalogueSize; ++i) {
    const DemoDescriptor& d = DemoCatalogue[i];
    lines.push_back("entry " + std::to_string(i) + " title \"" + Escaped(d.title) + "\"");
    lines.push_back("entry " + std::to_string(i) + " description \"" + Escaped(d.description) + "\"");
    lines.push_back("entry " + std::to_string(i) + " benchmark \"" + Escaped(d.benchmarkUrl) + "\"");
  }
  for (std::size_t i = 0; i < kClDemoCount; ++i) {
    std::snprintf(line, sizeof line, "cl %zu device %d", i, ClDemoDeviceType(i));
    lines.push_back(line);
  }
  for (std::size_t i = 0; i <= kGlDemoCount; ++i) {
    for (gMask = 0; gMask < 16; ++gMask) {
      for (int buffers = 0; buffers <= 2; ++buffers) {
        for (int units = 0; units <= 1; ++units) {
          const GlDemoCaps caps{MaskedFeature, buffers, units};
          const char* r = GlDemoRefusal(i, caps);
          std::snprintf(line, sizeof line, "refusal %zu flags %d buffers %d vtu %d \"%s\"", i, gMask,
                        buffers, units, r ? Escaped(r).c_str() : "(none)");
          lines.push_back(line);
        }
      }
    }
  }
  return lines;
}

TEST(DemoTable, CatalogueAndRefusalsMatchTheRecordedOnes) {
  std::ifstream in(ORVANTA_SOURCE_DIR "/tests/host/demo_table_golden.txt", std::ios::binary);
  ASSERT_TRUE(in) << "golden file missing";
  std::vector<std::string> expected;
  for (std::string l; std::getline(in, l);) expected.push_back(l);
  const std::vector<std::string> got = DumpTable();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i], expected[i]) << "line " << i + 1;
  }
}

// An entry's texts and requirement, whatever its list.
void ExpectTextsComplete(const DemoEntry& e, const std::string& where) {
  ASSERT_NE(e.title, nullptr) << where;
  ASSERT_NE(e.description, nullptr) << where;
  ASSERT_NE(e.benchmarkPath, nullptr) << where;
  EXPECT_GT(std::strlen(e.title), 0u) << where;
  EXPECT_LT(std::strlen(e.title), sizeof(DemoDescriptor{}.title)) << where;
  EXPECT_GT(std::strlen(e.description), 0u) << where;
  EXPECT_LT(std::strlen(e.description), sizeof(DemoDescriptor{}.description)) << where;
  const std::string path = e.benchmarkPath;
  if (!path.empty()) {
    // A path on the web host: the address is "http://" + host + path.
    EXPECT_EQ(path.front(), '/') << where;
    EXPECT_EQ(path.find("://"), std::string::npos) << where;
  }
}

TEST(DemoTable, EveryOpenGlEntryIsComplete) {
  std::set<std::string> titles;
  for (std::size_t i = 0; i < kGlDemoCount; ++i) {
    const DemoEntry& e = kGlEntries[i];
    const std::string where = "OpenGL entry " + std::to_string(i);
    ExpectTextsComplete(e, where);
    EXPECT_TRUE(titles.insert(e.title).second) << where << ": title used twice";
    const DemoRequirement& r = e.requirement;
    EXPECT_EQ(r.api, DemoApi::OpenGl) << where;
    EXPECT_EQ(r.clDeviceType, 0) << where;
    ASSERT_LE(r.flagCount, kMaxDemoFlags) << where;
    for (std::size_t f = 0; f < r.flagCount; ++f) {
      EXPECT_GE(r.flags[f], 0) << where;
      EXPECT_LT(r.flags[f], 48) << where;
    }
    // Something required exactly when there is a text to refuse with.
    const bool requires = r.flagCount > 0 || r.needsTwoDrawBuffers || r.needsVertexTextureUnit;
    EXPECT_EQ(requires, r.refusal != nullptr) << where;
    if (r.refusal) {
      EXPECT_EQ(std::string(r.refusal).rfind("This demo requires the support of OpenGL ", 0), 0u)
          << where;
    }
    // What the launcher reads is this entry.
    EXPECT_STREQ(GlDemoList()[i].title, e.title) << where;
    ASSERT_NE(GlDemoRequirement(i), nullptr) << where;
    EXPECT_STREQ(GlDemoRequirement(i)->refusal, r.refusal) << where;
  }
  EXPECT_EQ(GlDemoRequirement(kGlDemoCount), nullptr);
}

TEST(DemoTable, EveryOpenClEntryIsComplete) {
  std::set<std::string> titles;
  for (std::size_t i = 0; i < kClDemoCount; ++i) {
    const DemoEntry& e = kClEntries[i];
    const std::string where = "OpenCL entry " + std::to_string(i);
    ExpectTextsComplete(e, where);
    EXPECT_TRUE(titles.insert(e.title).second) << where << ": title used twice";
    const DemoRequirement& r = e.requirement;
    EXPECT_EQ(r.api, DemoApi::OpenCl) << where;
    EXPECT_EQ(r.flagCount, 0u) << where;
    EXPECT_TRUE(r.clDeviceType == kOpenClDeviceGpu || r.clDeviceType == kOpenClDeviceCpu) << where;
    ASSERT_NE(r.refusal, nullptr) << where;
    EXPECT_STREQ(r.refusal, OpenClDeviceMissingText(r.clDeviceType)) << where;
    // The entry's kind and device type lead back to it (slot and list index).
    EXPECT_EQ(ClDemoListIndex(r.clKind, r.clDeviceType), static_cast<int>(i)) << where;
    EXPECT_EQ(ClDemoKindOfIndex(i), r.clKind) << where;
    EXPECT_STREQ(ClDemoList()[i].title, e.title) << where;
    // An OpenCL requirement is not one "Start |>" of the OpenGL list accepts.
    gMask = 15;
    const GlDemoCaps caps{MaskedFeature, 8, 4};
    EXPECT_STREQ(GlDemoRefusal(r, caps), "This demo is not available.") << where;
  }
  // Every demo kind has its GPU and its CPU entry.
  for (int k = 0; k < static_cast<int>(kClDemoKindCount); ++k) {
    const auto kind = static_cast<ClDemoKind>(k);
    EXPECT_GE(ClDemoListIndex(kind, kOpenClDeviceGpu), 0) << k;
    EXPECT_GE(ClDemoListIndex(kind, kOpenClDeviceCpu), 0) << k;
  }
  EXPECT_EQ(ClDemoRequirement(kClDemoCount), nullptr);
  EXPECT_EQ(ClDemoDeviceType(kClDemoCount), 0);
}

// The rules of each requirement form, on requirements of their own.
struct FormCase {
  DemoRequirement requirement;
  int mask;  // bits: flags 20, 24, 25, 29
  std::int32_t drawBuffers;
  std::int32_t vertexTextureUnits;
  bool refused;
};

TEST(DemoTable, RequirementFormsRefuseWhatIsMissing) {
  const char kText[] = "refused";
  const FormCase cases[] = {
      {GlNoRequirement(), 0, 0, 0, false},
      {GlRequires(Karvexnm::kFlagGl20, kText), 0, 8, 4, true},
      {GlRequires(Karvexnm::kFlagGl20, kText), 4, 0, 0, false},
      // Two flags: both needed.
      {GlRequires(Karvexnm::kFlagGl20, Karvexnm::kFlagFramebufferObject, kText), 4, 8, 4, true},
      {GlRequires(Karvexnm::kFlagGl20, Karvexnm::kFlagFramebufferObject, kText), 1, 8, 4, true},
      {GlRequires(Karvexnm::kFlagGl20, Karvexnm::kFlagFramebufferObject, kText), 5, 0, 0, false},
      // More than one draw buffer, and the flag.
      {GlRequiresTwoDrawBuffers(Karvexnm::kFlagGl20, kText), 4, 1, 0, true},
      {GlRequiresTwoDrawBuffers(Karvexnm::kFlagGl20, kText), 4, 2, 0, false},
      {GlRequiresTwoDrawBuffers(Karvexnm::kFlagGl20, kText), 0, 8, 0, true},
      // A vertex texture unit count other than 0, and the flag.
      {GlRequiresVertexTextureUnit(Karvexnm::kFlagGl20, kText), 4, 0, 0, true},
      {GlRequiresVertexTextureUnit(Karvexnm::kFlagGl20, kText), 4, 0, 1, false},
      {GlRequiresVertexTextureUnit(Karvexnm::kFlagGl20, kText), 0, 0, 16, true},
  };
  for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const FormCase& c = cases[i];
    gMask = c.mask;
    const GlDemoCaps caps{MaskedFeature, c.drawBuffers, c.vertexTextureUnits};
    const char* got = GlDemoRefusal(c.requirement, caps);
    if (c.refused) {
      EXPECT_EQ(got, c.requirement.refusal) << "case " << i;
    } else {
      EXPECT_EQ(got, nullptr) << "case " << i;
    }
  }
  // No feature query: every flag counts as missing.
  const GlDemoCaps none{nullptr, 8, 4};
  EXPECT_EQ(GlDemoRefusal(GlRequires(Karvexnm::kFlagDrawInstanced, kText), none), kText);
  EXPECT_EQ(GlDemoRefusal(GlNoRequirement(), none), nullptr);
}

}  // namespace
