// The built-in extension database against the documented rows and its CSV
// source, and the lookups of the detail dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "orvanta/app/pages/extension_database.h"
#include "tests/host/extension_rows_documented.h"

namespace {

// Checks the built-in extension table against the documented lists and against the CSV file, then
// checks the lookups that read it. splitList cuts the documented texts into names for the first
// two tests, and csvFields cuts CSV lines into fields for the third. Both keep blanks at the end
// of a name, because some table names end in one; trimmed removes them only where a name serves as
// a map key. The tests only read the table, so their order does not matter.
std::vector<std::string> splitList(const char *list) {
  std::vector<std::string> out;
  std::string s(list);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = s.find(", ", start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos
                                                             : comma - start));
    // The text after the last separator is stored before the loop ends, so "a, b" gives two
    // entries and an empty list gives one empty entry.
    if (comma == std::string::npos)
      break;
    // Skips just the comma and one blank. A blank before the comma stays with its name: "A , B"
    // gives "A " and "B".
    start = comma + 2;
  }
  return out;
}

// Works on its own copy, so the caller's string keeps its blanks.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}

// One CSV record (quoted fields may hold commas and blanks).
std::vector<std::string> csvFields(const std::string &line) {
  // Starts with one empty field so that back() is valid from the first character on.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes means one literal quote. This test has to come before the
      // closing-quote test, which would otherwise end the field early.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      // Opens the next field even if nothing follows, so "1,x,," gives four fields, the last two
      // empty.
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(ExtensionDatabaseTable, HasEveryDocumentedNameInOrder) {
  const std::vector<std::string> names = splitList(kDocumentedNames);
  // Both counts must hold before the loop, which uses the documented count to index the table.
  ASSERT_EQ(names.size(), 305u);
  ASSERT_EQ(ExtensionDatabaseSize(), 305);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_STREQ(kExtensionDatabase[i].name, names[i].c_str())
        << "row " << i + 1;
  // One entry with a null name follows the last row and is not part of the size.
  EXPECT_EQ(kExtensionDatabase[305].name, nullptr);
}

TEST(ExtensionDatabaseTable, CarriesEveryDocumentedRequirementOnTheRightRows) {
  // Expected text per row: a name listed under a text takes it at its k-th
  // occurrence in the table when it is the k-th text listed for that name.
  const std::vector<std::string> names = splitList(kDocumentedNames);
  // Keeps the texts of a name in the order they are listed, because a repeated name is matched to
  // them by position.
  std::map<std::string, std::vector<std::string>> textsByName;
  for (const DocumentedRequirement &r : kDocumentedRequirements)
    for (const std::string &n : splitList(r.names))
      textsByName[n].push_back(r.text);
  std::map<std::string, std::size_t> seen;
  int empty = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string key = trimmed(names[i]);
    // k counts the earlier rows with this name. With two texts listed, the first row expects text
    // 0, the second text 1 and a third would expect an empty one.
    const std::size_t k = seen[key]++;
    const auto it = textsByName.find(key);
    const std::string expected =
        it != textsByName.end() && k < it->second.size() ? it->second[k] : "";
    EXPECT_STREQ(kExtensionDatabase[i].requirement, expected.c_str())
        << "row " << i + 1 << " " << names[i];
    if (expected.empty())
      ++empty;
  }
  // The other 163 rows carry a requirement text.
  EXPECT_EQ(empty, 142);
  // Every documented name is a row of the table.
  for (const auto &entry : textsByName)
    EXPECT_GE(FindExtensionRow(entry.first.c_str()), 0) << entry.first;
}

TEST(ExtensionDatabaseTable, AddressesOnAllButTheSevenDocumentedRows) {
  const std::vector<std::string> noAddress = {
      "GL_ATI_shader_texture_lod", "GL_ATI_texture_compression_3dc",
      "GL_EXT_texgen_reflection",  "GL_EXT_texture_cube_map",
      "GL_EXT_texture_rectangle",  "GL_SGIS_multitexture"};
  int empty = 0;
  for (std::int32_t i = 0; i < 305; ++i) {
    const ExtensionRow &row = kExtensionDatabase[i];
    if (row.specification[0] == '\0') {
      ++empty;
      // Row 293 is recognised by index because its name also stands at row 291, which has an
      // address; listing the name would let both rows be empty.
      const bool listed =
          i == 293 || // the second WGL_EXT_pixel_format_packed_float
          std::find(noAddress.begin(), noAddress.end(),
                    std::string(row.name)) != noAddress.end();
      EXPECT_TRUE(listed) << row.name;
    } else {
      EXPECT_EQ(std::strncmp(row.specification,
                             "https://registry.khronos.org/OpenGL/extensions/",
                             47),
                0)
          << row.name;
    }
  }
  // The loop only proves that empty rows are listed ones. The count also catches a listed row that
  // has gained an address.
  EXPECT_EQ(empty, 7);
  EXPECT_STREQ(kExtensionDatabase[293].name,
               "WGL_EXT_pixel_format_packed_float");
}

TEST(ExtensionDatabaseTable, MatchesTheCsvFile) {
  std::ifstream in(ORVANTA_SOURCE_DIR "/orvanta/data/extension-database.csv");
  ASSERT_TRUE(in.good());
  std::string line;
  // The header is consumed here, so the loop starts at the first record.
  std::getline(in, line);
  EXPECT_EQ(line, "row,name,requirement,specification");
  std::int32_t row = 0;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = csvFields(line);
    // Stops on a malformed line before f[1] to f[3] are read.
    ASSERT_EQ(f.size(), 4u) << line;
    ASSERT_LT(row, ExtensionDatabaseSize());
    // The file numbers rows from 1, the table from 0.
    EXPECT_EQ(std::stoi(f[0]), row + 1);
    EXPECT_STREQ(kExtensionDatabase[row].name, f[1].c_str());
    EXPECT_STREQ(kExtensionDatabase[row].requirement, f[2].c_str());
    EXPECT_STREQ(kExtensionDatabase[row].specification, f[3].c_str());
    ++row;
  }
  // A file that ends too early would pass the loop, so the count is checked as well.
  EXPECT_EQ(row, 305);
}

TEST(ExtensionLookup, TakesTheFirstRowOfARepeatedName) {
  struct Case {
    const char *name;
    std::int32_t row; // 0-based
    const char *requirement;
  };
  // The cases include both ends of the table, 0 and 304, and a name that stands at 291 and 293,
  // where the lookup must return 291.
  const Case cases[] = {
      {"GL_ARB_instanced_arrays", 21, "OpenGL 3.3"},
      {"GL_ATI_element_array", 100, "Requires OpenGL 1.2.1"},
      {"WGL_EXT_pixel_format_packed_float", 291, "OpenGL 2.0"},
      {"GL_3DFX_texture_compression_FXT1", 0, kRequirementNotAvailable},
      {"WGL_NV_video_out", 304, kRequirementNotAvailable},
      {"GL_SGIS_multitexture", 265, "See GL_ARB_multitexture"},
  };
  for (const Case &c : cases) {
    const ExtensionDetail d = ExtensionDetailFor(c.name);
    EXPECT_EQ(d.index, c.row) << c.name;
    EXPECT_STREQ(d.requirement, c.requirement) << c.name;
  }
  EXPECT_TRUE(ExtensionDetailFor("GL_ARB_instanced_arrays").canJump);
  EXPECT_STREQ(ExtensionDetailFor("GL_ARB_instanced_arrays").specification,
               "https://registry.khronos.org/OpenGL/extensions/ARB/"
               "ARB_instanced_arrays.txt");
}

TEST(ExtensionLookup, IgnoresTrailingBlanksOnEitherSide) {
  // The four listed names that end with a blank match the driver's spelling.
  const char *const driverNames[] = {
      "GL_EXT_shared_texture_palette", "GL_NV_point_sprite",
      "GL_NV_register_combiners", "GL_SGIX_depth_texture"};
  for (const char *name : driverNames) {
    const ExtensionDetail d = ExtensionDetailFor(name);
    // Must stop on -1, because the index is used on the table next.
    ASSERT_GE(d.index, 0) << name;
    // Shows that the table still holds the blank, so the match comes from the comparison and not
    // from a cleaned-up row.
    EXPECT_EQ(std::string(kExtensionDatabase[d.index].name),
              std::string(name) + " ");
    EXPECT_TRUE(d.canJump) << name;
  }
  // The list's own text (with the blank) finds the same row.
  EXPECT_EQ(FindExtensionRow("GL_NV_point_sprite "),
            FindExtensionRow("GL_NV_point_sprite"));
  // A prefix or a longer name is not a match.
  EXPECT_EQ(FindExtensionRow("GL_NV_point_sprit"), -1);
  EXPECT_EQ(FindExtensionRow("GL_NV_register_combiners2x"), -1);
  EXPECT_NE(FindExtensionRow("GL_NV_register_combiners"),
            FindExtensionRow("GL_NV_register_combiners2"));
}

TEST(ExtensionLookup, AbsentOrAddresslessNamesCannotJump) {
  // A name that is not in the table still gets a requirement text, so it can be displayed without
  // looking at the index.
  const ExtensionDetail absent =
      ExtensionDetailFor("GL_ARB_direct_state_access");
  EXPECT_EQ(absent.index, -1);
  EXPECT_STREQ(absent.requirement, "Requires: N.A.");
  EXPECT_FALSE(absent.canJump);
  const ExtensionDetail none = ExtensionDetailFor(nullptr);
  EXPECT_EQ(none.index, -1);
  EXPECT_FALSE(none.canJump);
  // A row without an address: found, its requirement shown, no jump.
  const ExtensionDetail cube = ExtensionDetailFor("GL_EXT_texture_cube_map");
  // Finding a row is not enough for a jump; the row must also have an address.
  EXPECT_GE(cube.index, 0);
  EXPECT_STREQ(cube.requirement, "See GL_ARB_texture_cube_map");
  EXPECT_FALSE(cube.canJump);
  // Comparison stops after 127 characters, as in the dialog's buffer.
  std::string longName =
      std::string("GL_ARB_multitexture") + std::string(200, 'x');
  // The name has 219 characters. Cut to 127 it is still longer than the 19 of GL_ARB_multitexture,
  // so the cut must not turn it into a match.
  EXPECT_EQ(FindExtensionRow(longName.c_str()), -1);
}

} // namespace
