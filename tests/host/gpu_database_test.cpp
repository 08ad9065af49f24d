/*
 * Checks the GPU database's per-vendor sub-tables through its static lookup calls, and the naming
 * of GPU records built on them. A lookup goes in two steps: findRow() turns a vendor and device ID
 * into a row index, and the accessors take that index with the same vendor. A negative index means
 * not found, and the accessors answer it with fixed defaults instead of failing. Some tests also
 * walk the raw tables, to check their order, terminators and agreement with the CSV files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "karvex/gpu_database.h"
#include "karvex/gpu_record.h"

using namespace Karvexnm;

namespace {

// One expected row. Device -1 looks up the vendor's first row without an ID.
struct KnownRow {
  std::int32_t vendor;
  std::int32_t device;
  const char* codename;
  const char* fullName;
  // A rops of -1 is a stored value and must come back as such; it differs from the 0 that value()
  // gives for a bad index.
  std::int32_t uni, vs, ps, rops, tdp;
};

// Rows the database must hold exactly; for 0x0291 the earlier of two rows.
const KnownRow kKnownRows[] = {
    {0x10DE, 0x0090, "G70", "NVIDIA GeForce 7800 GTX", 0, 8, 24, 16, 81},
    {0x10DE, 0x0291, "G71", "NVIDIA GeForce 7900 GTO", 0, 8, 24, 16, 0},
    {0x10DE, 0x0191, "G80", "NVIDIA GeForce 8800 GTX", 128, 0, 0, 24, 145},
    {0x10DE, 0x05E1, "GT200", "NVIDIA GeForce GTX 280", 240, 0, 0, 32, 236},
    {0x1002, 0x4E45, "R300", "ATI RADEON 9500 PRO", 0, 4, 8, 8, 0},
    {0x1002, 0x6898, "Cypress", "ATI Radeon HD 5870", 1600, 0, 0, 32, 188},
    {0x1002, -1, "R200", "RADEON 7500", 0, 0, 2, -1, 0},
    {0x5333, 0x9042, "Chrome 440/430", "S3 Graphics Chrome 430/440 Series", 64, 0, 0, 4, 0},
    {0x8086, 0x2A02, "Crestline (GL960)", "Intel GMA X3100", 8, 0, 0, -1, 0},
};

TEST(GpuDatabase, KnownRowsComeOutExactly) {
  for (const KnownRow& k : kKnownRows) {
    SCOPED_TRACE(k.fullName);
    const std::int32_t row = GpuDatabase::findRow(k.vendor, k.device);
    // The index is asserted first, because a miss would make the accessors return their defaults
    // and blur the cause.
    ASSERT_GE(row, 0);
    EXPECT_STREQ(GpuDatabase::codename(k.vendor, row), k.codename);
    EXPECT_STREQ(GpuDatabase::fullName(k.vendor, row), k.fullName);
    EXPECT_EQ(GpuDatabase::value(k.vendor, row, GpuDbField::UnifiedShaders), k.uni);
    EXPECT_EQ(GpuDatabase::value(k.vendor, row, GpuDbField::VertexShaders), k.vs);
    EXPECT_EQ(GpuDatabase::value(k.vendor, row, GpuDbField::PixelShaders), k.ps);
    EXPECT_EQ(GpuDatabase::value(k.vendor, row, GpuDbField::Rops), k.rops);
    EXPECT_EQ(GpuDatabase::value(k.vendor, row, GpuDbField::TdpWatts), k.tdp);
  }
}

TEST(GpuDatabase, RepeatedDeviceIdResolvesToTheEarlierRow) {
  const std::int32_t row = GpuDatabase::findRow(0x10DE, 0x0291);
  ASSERT_GE(row, 0);
  // Only the order of the rows decides between the two models, so re-sorting the table would
  // change the name found.
  EXPECT_STREQ(GpuDatabase::fullName(0x10DE, row), "NVIDIA GeForce 7900 GTO");
  // The "7900 GT" row is the next one and shares the device ID.
  const GpuDatabaseRow* next = GpuDatabase::row(0x10DE, row + 1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->deviceId, 0x0291);
  EXPECT_STREQ(next->fullName, "NVIDIA GeForce 7900 GT");
  // Every lookup returns the first row that has its device ID.
  for (std::int32_t t = 0; t < GpuDatabase::kTableCount; ++t) {
    const GpuDatabaseTable& table = GpuDatabase::tableAt(t);
    for (std::int32_t i = 0; i < table.rowCount; ++i) {
      const std::int32_t found = GpuDatabase::findRow(table.vendorId, table.rows[i].deviceId);
      // A row with a repeated ID resolves to a smaller index: the second 0x0291 row at i gives i -
      // 1. Rows with ID -1 are covered too, and all lead to the first of them.
      ASSERT_LE(found, i);
      EXPECT_EQ(table.rows[found].deviceId, table.rows[i].deviceId);
    }
  }
}

TEST(GpuDatabase, UnknownVendorDeviceZeroAndBadRows) {
  EXPECT_EQ(GpuDatabase::table(0x1039), nullptr);
  EXPECT_EQ(GpuDatabase::findRow(0x1039, 0x6330), -1);
  EXPECT_EQ(GpuDatabase::findRow(0x1039, -1), -1);
  // The "Unknown" text is a non-null string, so callers can print the result of a failed lookup
  // unchecked.
  EXPECT_STREQ(GpuDatabase::fullName(0x1039, -1), "Unknown");
  EXPECT_STREQ(GpuDatabase::codename(0x1039, -1), "Unknown");
  EXPECT_STREQ(GpuDatabase::fullName(0x1039, 0), "Unknown");
  for (GpuDbField f : {GpuDbField::UnifiedShaders, GpuDbField::VertexShaders,
                       GpuDbField::PixelShaders, GpuDbField::Rops, GpuDbField::TdpWatts}) {
    EXPECT_EQ(GpuDatabase::value(0x1039, -1, f), 0);
    EXPECT_EQ(GpuDatabase::value(0x10DE, -1, f), 0);
    EXPECT_EQ(GpuDatabase::value(0x10DE, -7, f), 0);
  }
  // Device 0 is the terminator's and matches nothing.
  for (std::int32_t vendor : {0x10DE, 0x1002, 0x5333, 0x8086}) {
    // The terminator has device ID 0, so a search that compared IDs before noticing the end would
    // return it as a match.
    EXPECT_EQ(GpuDatabase::findRow(vendor, 0), -1) << vendor;
    EXPECT_EQ(GpuDatabase::findRow(vendor, 0xFFFF), -1) << vendor;
  }
  // Rows past the end of the vendor's last source do not exist; the
  // sub-table's own range ends at its row count (the terminator is the next
  // source's first row, never the terminator itself).
  const GpuDatabaseTable* nv = GpuDatabase::table(0x10DE);
  ASSERT_NE(nv, nullptr);
  EXPECT_EQ(GpuDatabase::source(0x10DE, nv->rowCount - 1), GpuDbSource::ChipTable);
  // Indices run on from one source to the next: the last sub-table row is rowCount - 1, and
  // rowCount already belongs to the following source.
  EXPECT_NE(GpuDatabase::source(0x10DE, nv->rowCount), GpuDbSource::ChipTable);
  EXPECT_NE(GpuDatabase::row(0x10DE, nv->rowCount)->fullName, nullptr);
  std::int32_t end = nv->rowCount;
  while (GpuDatabase::source(0x10DE, end) != GpuDbSource::None) ++end;
  EXPECT_EQ(GpuDatabase::row(0x10DE, end), nullptr);
  EXPECT_STREQ(GpuDatabase::fullName(0x10DE, end), "Unknown");
  // Indices beyond the end and below zero give the same defaults, not only the first one past the
  // end.
  EXPECT_STREQ(GpuDatabase::codename(0x10DE, end + 3), "Unknown");
  EXPECT_STREQ(GpuDatabase::codename(0x10DE, -2), "Unknown");
  EXPECT_EQ(GpuDatabase::value(0x10DE, end + 5, GpuDbField::Rops), 0);
}

TEST(GpuDatabase, DeviceMinusOneFindsTheFirstRowWithoutId) {
  struct Case {
    std::int32_t vendor;
    const char* fullName;
  } cases[] = {
      {0x10DE, "NVIDIA GeForce 7800 GTX 512"},
      {0x1002, "RADEON 7500"},
      {0x5333, "S3 Graphics Chrome 540 GTX"},
  };
  for (const Case& c : cases) {
    const std::int32_t row = GpuDatabase::findRow(c.vendor, -1);
    ASSERT_GE(row, 0) << c.fullName;
    EXPECT_STREQ(GpuDatabase::fullName(c.vendor, row), c.fullName);
    // Finding a row with the right name is not enough; no earlier row may lack an ID.
    for (std::int32_t i = 0; i < row; ++i) {
      EXPECT_NE(GpuDatabase::row(c.vendor, i)->deviceId, -1);
    }
  }
  EXPECT_EQ(GpuDatabase::findRow(0x8086, -1), -1);  // Intel lists every chip with an ID
}

TEST(GpuDatabase, SubTablesInLookupOrderWithTerminators) {
  const std::int32_t vendors[] = {0x10DE, 0x1002, 0x5333, 0x8086};
  // Row counts without the terminator. A row added to or removed from a sub-table needs its count
  // changed here, as well as its CSV file.
  const std::int32_t counts[] = {422, 318, 22, 43};
  for (std::int32_t t = 0; t < GpuDatabase::kTableCount; ++t) {
    const GpuDatabaseTable& table = GpuDatabase::tableAt(t);
    EXPECT_EQ(table.vendorId, vendors[t]);
    EXPECT_EQ(table.rowCount, counts[t]);
    // The addresses are compared: the lookup by vendor and the lookup by position must give the
    // same table object, not equal copies.
    EXPECT_EQ(GpuDatabase::table(vendors[t]), &table);
    // Reading at rowCount is valid because each array holds one row more than it counts.
    const GpuDatabaseRow& end = table.rows[table.rowCount];
    EXPECT_EQ(end.deviceId, 0);
    EXPECT_EQ(end.codename, nullptr);
    EXPECT_EQ(end.fullName, nullptr);
    // The OR is zero only if all five numbers are zero; a -1 in one of them would show as well.
    EXPECT_EQ(end.unifiedShaders | end.vertexShaders | end.pixelShaders | end.rops | end.tdpWatts,
              0);
    for (std::int32_t i = 0; i < table.rowCount; ++i) {
      ASSERT_NE(table.rows[i].codename, nullptr);
      ASSERT_NE(table.rows[i].fullName, nullptr);
    }
  }
}

// The compiled tables equal the CSV files they were generated from.
std::vector<std::vector<std::string>> readCsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  // A file that cannot be opened yields no rows, which the caller notices as a wrong row count.
  std::ifstream in(path);
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
      // Quotes switch comma splitting off and on and are dropped themselves: "a,b",c gives the two
      // fields a,b and c. The flag starts afresh on each line, so a quoted field cannot span
      // lines.
      if (c == '"') quoted = !quoted;
      else if (c == ',' && !quoted) {
        fields.push_back(field);
        field.clear();
      } else field += c;
    }
    // The last field has no comma after it and is added here. A blank line therefore still yields
    // a row, with one empty field.
    fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

TEST(GpuDatabaseTables, MatchTheCsvFiles) {
  // These names must follow the order of tableAt(), because the index t pairs each file with its
  // table.
  const char* files[] = {"nvidia", "ati", "s3", "intel"};
  for (std::int32_t t = 0; t < GpuDatabase::kTableCount; ++t) {
    const std::string path =
        std::string(ORVANTA_SOURCE_DIR) + "/karvex/data/gpu-database/" + files[t] + ".csv";
    const auto csv = readCsv(path);
    const GpuDatabaseTable& table = GpuDatabase::tableAt(t);
    // Equal sizes are asserted first, so that csv[i] is in range for every table row.
    ASSERT_EQ(static_cast<std::int32_t>(csv.size()), table.rowCount) << path;
    for (std::int32_t i = 0; i < table.rowCount; ++i) {
      const auto& f = csv[i];
      const GpuDatabaseRow& r = table.rows[i];
      // Nine columns are required, though only the first eight are compared with the table.
      ASSERT_EQ(f.size(), 9u) << path << " row " << i;
      SCOPED_TRACE(path + " row " + std::to_string(i));
      // Device IDs are hexadecimal and the other numbers decimal; -1 marks a row without an ID.
      EXPECT_EQ(r.deviceId, f[0] == "-1" ? -1 : std::stoi(f[0], nullptr, 16));
      // The CSV side is a std::string, so this compares the characters and not the pointers.
      EXPECT_EQ(r.codename, f[1]);
      EXPECT_EQ(r.fullName, f[2]);
      EXPECT_EQ(r.unifiedShaders, std::stoi(f[3]));
      EXPECT_EQ(r.vertexShaders, std::stoi(f[4]));
      EXPECT_EQ(r.pixelShaders, std::stoi(f[5]));
      EXPECT_EQ(r.rops, std::stoi(f[6]));
      EXPECT_EQ(r.tdpWatts, std::stoi(f[7]));
    }
  }
}

TEST(GpuDatabase, NamesANewRecord) {
  GpuRecord r;
  r.vendorId = 0x10DE;
  r.deviceId = 0x0291;
  EXPECT_TRUE(nameGpuRecordFromDatabase(r));
  EXPECT_STREQ(r.name, "NVIDIA GeForce 7900 GTO");
  EXPECT_STREQ(r.codename, "G71");

  // A second maker shows that the record's vendor ID picks the sub-table.
  GpuRecord ati;
  ati.vendorId = 0x1002;
  ati.deviceId = 0x6898;
  EXPECT_TRUE(nameGpuRecordFromDatabase(ati));
  EXPECT_STREQ(ati.name, "ATI Radeon HD 5870");
  EXPECT_STREQ(ati.codename, "Cypress");

  // Not listed: the record keeps its initial texts.
  GpuRecord missing;
  missing.vendorId = 0x1002;
  missing.deviceId = 0x0001;
  // The vendor is known here but the device is not; the next record has a vendor without any
  // table. Both end in false.
  EXPECT_FALSE(nameGpuRecordFromDatabase(missing));
  EXPECT_STREQ(missing.name, "unknown");
  EXPECT_STREQ(missing.codename, "unknown");
  GpuRecord sis;
  sis.vendorId = 0x1039;
  sis.deviceId = 0x6330;
  EXPECT_FALSE(nameGpuRecordFromDatabase(sis));
  // A record's device ID 0 matches nothing either.
  GpuRecord zero;
  // The device ID is left at its initial 0, so a record that was never given one gets no name.
  zero.vendorId = 0x10DE;
  EXPECT_FALSE(nameGpuRecordFromDatabase(zero));
}

}  // namespace
