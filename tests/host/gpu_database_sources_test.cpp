// The GPU database's later sources: the current-chip rows and the PCI ID
// repository's display devices, in lookup order after the vendor sub-tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "karvex/gpu_database.h"
#include "karvex/gpu_database_pci_ids.h"
#include "karvex/gpu_record.h"

using namespace Karvexnm;

namespace {

const char kInstalledPciIds[] = "/usr/share/misc/pci.ids";

TEST(GpuDatabaseSources, LookupOrderSubTableThenCurrentChipsThenRepository) {
  struct Case {
    std::int32_t vendor, device;
    GpuDbSource source;
    const char* name;
    const char* codename;
    std::int32_t unified, rops, tdp;
  };
  const Case cases[] = {
      // Listed in a sub-table and in the repository: the sub-table's row.
      {0x10DE, 0x05E1, GpuDbSource::ChipTable, "NVIDIA GeForce GTX 280", "GT200", 240, 32, 236},
      {0x1002, 0x6898, GpuDbSource::ChipTable, "ATI Radeon HD 5870", "Cypress", 1600, 32, 188},
      // A current chip, also in the repository: the current-chip row.
      {0x10DE, 0x2684, GpuDbSource::CurrentChips, "NVIDIA GeForce RTX 4090", "AD102", 16384, 176,
       450},
      {0x8086, 0x56A0, GpuDbSource::CurrentChips, "Intel Arc A770", "DG2", 4096, 128, 225},
      // Only in the repository: its name and codename, no counts.
      {0x10DE, 0x26B1, GpuDbSource::Repository, "L6000 / RTX 6000 Ada Generation", "AD102GL", 0,
       -1, 0},
      {0x1002, 0x7480, GpuDbSource::Repository, "Radeon RX 7700S/7600S", "Navi 33", 0, -1, 0},
      // A maker without a sub-table, a repository line without brackets.
      {0x102B, 0x0525, GpuDbSource::Repository, "MGA G400/G450", "n.a.", 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.vendor) + ":" + std::to_string(c.device));
    const std::int32_t row = GpuDatabase::findRow(c.vendor, c.device);
    ASSERT_GE(row, 0);
    EXPECT_EQ(GpuDatabase::source(c.vendor, row), c.source);
    EXPECT_STREQ(GpuDatabase::fullName(c.vendor, row), c.name);
    EXPECT_STREQ(GpuDatabase::codename(c.vendor, row), c.codename);
    EXPECT_EQ(GpuDatabase::value(c.vendor, row, GpuDbField::UnifiedShaders), c.unified);
    EXPECT_EQ(GpuDatabase::value(c.vendor, row, GpuDbField::VertexShaders), 0);
    EXPECT_EQ(GpuDatabase::value(c.vendor, row, GpuDbField::PixelShaders), 0);
    EXPECT_EQ(GpuDatabase::value(c.vendor, row, GpuDbField::Rops), c.rops);
    EXPECT_EQ(GpuDatabase::value(c.vendor, row, GpuDbField::TdpWatts), c.tdp);
    const bool counted = c.source != GpuDbSource::Repository;
    EXPECT_EQ(GpuDatabase::row(c.vendor, row) != nullptr, counted);
  }
  // A sub-table row keeps the index it always had.
  EXPECT_LT(GpuDatabase::findRow(0x10DE, 0x05E1), GpuDatabase::table(0x10DE)->rowCount);
  // A maker the database does not cover, and IDs no source lists.
  EXPECT_EQ(GpuDatabase::findRow(0x1039, 0x6330), -1);
  EXPECT_EQ(GpuDatabase::findRow(0x102B, 0x7FF3), -1);
  EXPECT_EQ(GpuDatabase::findRow(0x10DE, 0x7FF3), -1);
  EXPECT_EQ(GpuDatabase::findRow(0x10DE, 0x12684), -1);
  EXPECT_EQ(GpuDatabase::findRow(0x8086, 0), -1);
}

TEST(GpuDatabaseSources, RepositoryLinesSplitIntoCodenameAndName) {
  struct Case {
    std::int32_t vendor, device;
    const char* codename;
    const char* name;
  };
  const Case cases[] = {
      {0x10DE, 0x2684, "AD102", "GeForce RTX 4090"},                 // AD102 [GeForce RTX 4090]
      {0x1002, 0x744C, "Navi 31", "Radeon RX 7900 XT/7900 XTX"},     // several models stay joint
      {0x1002, 0x4C66, "RV250/M9 GL", "Mobility FireGL 9000/Radeon 9000"},  // slashes both sides
      {0x1002, 0x4171, "RV350", "Radeon 9600 (Secondary)"},          // text after the bracket
      {0x8086, 0x1616, "", "HD Graphics 5500"},                      // no brackets
      {0x8086, 0x0BD5, "Ponte Vecchio XT (2 Tile)", "Data Center GPU Max 1550"},
      {0x5333, 0x8A22, "", "Savage 4"},
  };
  for (const Case& c : cases) {
    const std::int32_t at = PciIdsTable::find(c.vendor, c.device);
    ASSERT_GE(at, 0) << c.name;
    EXPECT_STREQ(PciIdsTable::codename(at), c.codename);
    EXPECT_STREQ(PciIdsTable::name(at), c.name);
  }
  // Companion functions of the GPU makers are not display devices.
  EXPECT_LT(PciIdsTable::find(0x1002, 0xAB20), 0);  // Vega 20 HDMI Audio [Radeon VII]
  EXPECT_LT(PciIdsTable::find(0x10DE, 0x0FBC), 0);  // GM107 High Definition Audio Controller
  EXPECT_LT(PciIdsTable::find(0x10DE, 0x0752), 0);  // MCP78S [GeForce 8200] SMBus
  EXPECT_LT(PciIdsTable::find(0x8086, 0x2A41), 0);  // ... PCI Express Graphics Port
  EXPECT_GE(PciIdsTable::find(0x8086, 0x0162), 0);  // IvyBridge GT2 [HD Graphics 4000]
}

TEST(GpuDatabaseSources, RevisionTellsApartModelsSharingADeviceId) {
  struct Case {
    std::int32_t device, revision;
    const char* name;
    std::int32_t unified, tdp;
  };
  const Case cases[] = {
      {0x744C, 0xC8, "AMD Radeon RX 7900 XTX", 6144, 355},
      {0x744C, 0xCC, "AMD Radeon RX 7900 XT", 5376, 315},
      {0x744C, 0xCE, "AMD Radeon RX 7900 GRE", 5120, 260},
      {0x744C, 0xC0, "AMD Radeon RX 7900 XT/7900 XTX", 0, 0},  // no row of its own: joint
      {0x744C, -1, "AMD Radeon RX 7900 XT/7900 XTX", 0, 0},    // revision unknown: joint
      {0x67DF, 0xE7, "AMD Radeon RX 580", 2304, 185},
      {0x67DF, 0xC7, "AMD Radeon RX 480", 2304, 150},
      {0x67DF, 0xEF, "AMD Radeon RX 570", 2048, 150},
      {0x73BF, 0xC3, "AMD Radeon RX 6800", 3840, 250},
      {0x7550, 0xC0, "AMD Radeon RX 9070 XT", 4096, 304},
      {0x7550, 0xC3, "AMD Radeon RX 9070", 3584, 220},
      // A device with one row for every revision.
      {0x66AF, 0xC1, "AMD Radeon VII", 3840, 300},
  };
  for (const Case& c : cases) {
    const std::int32_t row = GpuDatabase::findRow(0x1002, c.device, c.revision);
    ASSERT_GE(row, 0) << c.name;
    EXPECT_STREQ(GpuDatabase::fullName(0x1002, row), c.name) << c.revision;
    EXPECT_EQ(GpuDatabase::value(0x1002, row, GpuDbField::UnifiedShaders), c.unified) << c.name;
    EXPECT_EQ(GpuDatabase::value(0x1002, row, GpuDbField::TdpWatts), c.tdp) << c.name;
  }
  // A revision without a row, on a device without a joint row: the
  // repository's name for all its models, not one model's row.
  const std::int32_t navi33 = GpuDatabase::findRow(0x1002, 0x7480, 0xC1);
  EXPECT_EQ(GpuDatabase::source(0x1002, navi33), GpuDbSource::Repository);
  EXPECT_STREQ(GpuDatabase::fullName(0x1002, navi33), "Radeon RX 7700S/7600S");
  EXPECT_EQ(GpuDatabase::findRow(0x1002, 0x7480, -1), navi33);
  EXPECT_STREQ(GpuDatabase::fullName(0x1002, GpuDatabase::findRow(0x1002, 0x7480, 0xCF)),
               "AMD Radeon RX 7600");
  // The revision never changes what a sub-table row gives.
  EXPECT_EQ(GpuDatabase::findRow(0x10DE, 0x0291, 0xA1), GpuDatabase::findRow(0x10DE, 0x0291));
}

TEST(GpuDatabaseSources, NamesARecordFromEachSource) {
  GpuRecord current;
  current.vendorId = 0x1002;
  current.deviceId = 0x73BF;
  EXPECT_TRUE(nameGpuRecordFromDatabase(current));
  EXPECT_STREQ(current.name, "AMD Radeon RX 6800/6800 XT / 6900 XT");
  EXPECT_STREQ(current.codename, "Navi 21");

  GpuRecord repo;
  repo.vendorId = 0x10DE;
  repo.deviceId = 0x26B1;
  EXPECT_TRUE(nameGpuRecordFromDatabase(repo));
  EXPECT_STREQ(repo.name, "L6000 / RTX 6000 Ada Generation");
  EXPECT_STREQ(repo.codename, "AD102GL");

  // A repository line without a codename keeps the record's.
  GpuRecord plain;
  plain.vendorId = 0x8086;
  plain.deviceId = 0x1626;
  EXPECT_TRUE(nameGpuRecordFromDatabase(plain));
  EXPECT_STREQ(plain.name, "HD Graphics 6000");
  EXPECT_STREQ(plain.codename, "unknown");
}

TEST(GpuDatabaseSources, BoardsNameTheirMakerAndModel) {
  const char* maker = nullptr;
  const char* model = nullptr;
  ASSERT_TRUE(PciIdsTable::board(0x1002, 0x744C, 0x1DA2, 0xE471, maker, model));
  EXPECT_STREQ(maker, "Sapphire Technology Limited");
  EXPECT_STREQ(model, "NITRO+ RX 7900 XTX Vapor-X");
  EXPECT_FALSE(PciIdsTable::board(0x1002, 0x744C, 0x1DA2, 0xE472, maker, model));
  EXPECT_STREQ(model, "");
  EXPECT_FALSE(PciIdsTable::board(0x1002, 0x744C, -1, -1, maker, model));
  EXPECT_FALSE(PciIdsTable::board(0x1039, 0x6330, 0x1DA2, 0xE471, maker, model));
}

// Every display device of NVIDIA, AMD and Intel in the installed repository
// file resolves to a name. "Display device" is decided here independently of
// the generator, by the product words of the repository's own naming.
TEST(GpuDatabaseCoverage, EveryInstalledDisplayDeviceIsNamed) {
  std::ifstream in(kInstalledPciIds);
  ASSERT_TRUE(in.good()) << kInstalledPciIds << " is missing (scripts/setup.sh installs pci.ids)";
  const std::regex product(
      R"(\[(GeForce|Quadro|TITAN|Tesla|NVS|RTX|Radeon|FirePro|FireGL|Mobility Radeon|Instinct|)"
      R"(Arc|Iris|HD Graphics|UHD Graphics)|Integrated Graphics Controller$|^(HD|UHD|Iris))");
  const std::regex companion(R"(Audio|HDMI|USB|SMBus|Bridge|Memory Controller|SATA|IDE|AHCI|RAID|Co-Processor)");
  std::string line;
  std::string version;
  std::int32_t vendor = -1;
  std::map<std::int32_t, std::int32_t> checked;
  std::map<std::int32_t, std::int32_t> subTableOnly;
  std::vector<std::string> unnamed;
  while (std::getline(in, line)) {
    if (version.empty() && line.rfind("#\tVersion: ", 0) == 0) version = line.substr(11);
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("C ", 0) == 0) break;
    if (line[0] != '\t') {
      vendor = static_cast<std::int32_t>(std::stoul(line.substr(0, 4), nullptr, 16));
      continue;
    }
    if (line.size() < 7 || line[1] == '\t') continue;
    if (vendor != 0x10DE && vendor != 0x1002 && vendor != 0x8086) continue;
    const std::string text = line.substr(7);
    if (!std::regex_search(text, product) || std::regex_search(text, companion)) continue;
    const std::int32_t device = static_cast<std::int32_t>(std::stoul(line.substr(1, 4), nullptr, 16));
    const std::int32_t row = GpuDatabase::findRow(vendor, device);
    ++checked[vendor];
    if (GpuDatabase::source(vendor, row) == GpuDbSource::ChipTable) ++subTableOnly[vendor];
    const std::string name = GpuDatabase::fullName(vendor, row);
    if (row < 0 || name == "Unknown" || name.empty()) unnamed.push_back(line);
  }
  EXPECT_EQ(version, PciIdsTable::version()) << "the table was made from another repository version";
  for (const std::string& u : unnamed) ADD_FAILURE() << "unnamed: " << u;
  EXPECT_GT(checked[0x10DE], 1000);
  EXPECT_GT(checked[0x1002], 600);
  EXPECT_GT(checked[0x8086], 100);

  // And every device the compiled table holds resolves to a name.
  std::map<std::int32_t, std::int32_t> named;
  for (std::int32_t i = 0; i < kPciIdsDeviceCount; ++i) {
    const PciIdsDevice& d = kPciIdsDevices[i];
    const std::int32_t row = GpuDatabase::findRow(d.vendorId, d.deviceId);
    ASSERT_GE(row, 0) << d.vendorId << ":" << d.deviceId;
    EXPECT_STRNE(GpuDatabase::fullName(d.vendorId, row), "Unknown");
    EXPECT_NE(GpuDatabase::fullName(d.vendorId, row)[0], '\0');
    ++named[d.vendorId];
  }
  for (const auto& [v, n] : checked) {
    std::printf("vendor 0x%04X: %d display devices checked, %d named by the sub-table alone\n", v,
                n, subTableOnly[v]);
  }
  std::printf("repository table: %d devices, %d boards, %u bytes\n", kPciIdsDeviceCount,
              kPciIdsBoardCount, PciIdsTable::sizeInBytes());
}

// The current-chip rows equal the CSV file they were generated from.
TEST(GpuDatabaseTables, CurrentChipRowsMatchTheCsvFile) {
  const std::string path = std::string(ORVANTA_SOURCE_DIR) + "/karvex/data/gpu-database/current.csv";
  std::ifstream in(path);
  ASSERT_TRUE(in.good()) << path;
  std::string line;
  std::getline(in, line);
  // Grouped by vendor in file order, as the generator writes them.
  std::map<std::int32_t, std::vector<std::vector<std::string>>> byVendor;
  std::vector<std::int32_t> vendorOrder;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::string field;
    for (char c : line) {
      if (c == ',') {
        f.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    f.push_back(field);
    ASSERT_EQ(f.size(), 11u) << line;
    const std::int32_t v = std::stoi(f[0], nullptr, 16);
    if (byVendor.find(v) == byVendor.end()) vendorOrder.push_back(v);
    byVendor[v].push_back(f);
  }
  std::vector<std::int32_t> sorted = vendorOrder;
  std::sort(sorted.begin(), sorted.end());
  std::int32_t i = 0;
  for (const std::int32_t v : sorted) {
    for (const auto& f : byVendor[v]) {
      SCOPED_TRACE(path + ": " + f[0] + " " + f[1] + " " + f[2]);
      const std::int32_t row = GpuDatabase::findRow(v, std::stoi(f[1], nullptr, 16),
                                                    f[2] == "-1" ? -1 : std::stoi(f[2], nullptr, 16));
      ASSERT_EQ(GpuDatabase::source(v, row), GpuDbSource::CurrentChips);
      const GpuDatabaseRow* r = GpuDatabase::row(v, row);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->codename, f[3]);
      EXPECT_EQ(r->fullName, f[4]);
      EXPECT_EQ(r->unifiedShaders, std::stoi(f[5]));
      EXPECT_EQ(r->vertexShaders, std::stoi(f[6]));
      EXPECT_EQ(r->pixelShaders, std::stoi(f[7]));
      EXPECT_EQ(r->rops, std::stoi(f[8]));
      EXPECT_EQ(r->tdpWatts, std::stoi(f[9]));
      ++i;
    }
  }
  EXPECT_GT(i, 100);
}

}  // namespace
