/*
 * Exercises GpuRecord, the temperature folding functions, the vendor and memory-location lookups,
 * and GpuList. The record tests carry one GpuRecord through several calls, because the array
 * growth and the minima and maxima build on what earlier calls left in it. The list tests hand
 * records over as unique_ptr, sort them by bus and read the result back through tags kept in
 * deviceId, so the order of records on the same bus can be seen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "karvex/gpu_record.h"

using namespace Karvexnm;

namespace {

std::unique_ptr<GpuRecord> record(int busId, int tag) {
  std::unique_ptr<GpuRecord> r(new GpuRecord());
  r->busId = busId;
  r->deviceId = static_cast<std::uint32_t>(tag);
  return r;
}

std::vector<int> order(const GpuList& list) {
  std::vector<int> tags;
  for (int i = 0; i < list.size(); ++i) tags.push_back(static_cast<int>(list.at(i)->deviceId));
  return tags;
}

// Capacity goes 3, 3, 4: the request for 2 leaves the array alone, and the request for 4 must
// carry entry 2 over with its 850 MHz and hand out entry 3 zeroed.
TEST(GpuRecord, PerfLevelArrayGrowsZeroedAndKeepsEntries) {
  GpuRecord r;
  r.ensurePerfLevelCapacity(3);
  ASSERT_NE(r.perfLevels, nullptr);
  for (unsigned i = 0; i < 3; ++i) {
    EXPECT_EQ(r.perfLevels[i].levelId, 0u);
    EXPECT_EQ(r.perfLevels[i].gpuMHz, 0.0f);
  }
  r.perfLevels[2].gpuMHz = 850.0f;
  r.ensurePerfLevelCapacity(2);  // never shrinks
  EXPECT_EQ(r.perfLevelCapacity(), 3u);
  r.ensurePerfLevelCapacity(4);
  EXPECT_EQ(r.perfLevelCapacity(), 4u);
  EXPECT_EQ(r.perfLevels[2].gpuMHz, 850.0f);
  EXPECT_EQ(r.perfLevels[3].volts, 0.0f);
}

// Folding starts from the record's initial minima and maxima.
TEST(GpuRecord, FoldingKeepsLowestAndHighest) {
  GpuRecord r;
  const float readings[] = {55.0f, 61.5f, 48.0f};
  for (float t : readings) {
    r.gpuTemp = t;
    // The offset gives the board sensor its own range, 45, 51.5 and 38, so a fold that mixed up
    // the two sensors would show.
    r.boardTemp = t - 10.0f;
    foldTemperatureMinima(r);
    foldTemperatureMaxima(r);
  }
  EXPECT_EQ(r.gpuTempMin, 48.0f);
  EXPECT_EQ(r.gpuTempMax, 61.5f);
  EXPECT_EQ(r.boardTempMin, 38.0f);
  EXPECT_EQ(r.boardTempMax, 51.5f);
  // A sensor never read keeps its initial bounds.
  EXPECT_EQ(r.memoryTempMin, 1000.0f);
  EXPECT_EQ(r.memoryTempMax, -1000.0f);
}

// A reading of 0 or below between good ones is no reading: it neither becomes
// the minimum nor, for a sensor that only ever read that, the maximum.
TEST(GpuRecord, FoldingSkipsReadingsAtOrBelowZero) {
  struct Case {
    std::vector<float> readings;
    float min, max;
  };
  const Case cases[] = {
      {{55.0f, 0.0f, 55.0f}, 55.0f, 55.0f},
      {{48.0f, -7.0f, 47.5f, 49.0f}, 47.5f, 49.0f},
      {{0.0f, 0.0f}, 1000.0f, -1000.0f},
      {{-3.0f}, 1000.0f, -1000.0f},
      {{0.0f, 60.0f}, 60.0f, 60.0f},
  };
  for (const Case& c : cases) {
    GpuRecord r;
    for (float t : c.readings) {
      // All four sensors get the same reading, so one expected pair per case covers each sensor's
      // own fold.
      r.gpuTemp = t;
      r.boardTemp = t;
      r.memoryTemp = t;
      r.powerSupplyTemp = t;
      foldTemperatureMinima(r);
      foldTemperatureMaxima(r);
    }
    SCOPED_TRACE(testing::PrintToString(c.readings));
    const float mins[] = {r.gpuTempMin, r.boardTempMin, r.memoryTempMin, r.powerSupplyTempMin};
    const float maxs[] = {r.gpuTempMax, r.boardTempMax, r.memoryTempMax, r.powerSupplyTempMax};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(mins[k], c.min) << "sensor " << k;
      EXPECT_EQ(maxs[k], c.max) << "sensor " << k;
    }
  }
}

TEST(GpuVendorKind, FromPciVendor) {
  EXPECT_EQ(vendorKindFromPciVendor(0x10DE), kVendorNvidia);
  EXPECT_EQ(vendorKindFromPciVendor(0x1002), kVendorAti);
  EXPECT_EQ(vendorKindFromPciVendor(0x5333), kVendorS3);
  EXPECT_EQ(vendorKindFromPciVendor(0x8086), kVendorIntel);
  EXPECT_EQ(vendorKindFromPciVendor(0x1039), kVendorOther);
  EXPECT_EQ(vendorKindFromPciVendor(0), kVendorOther);
  // -1 has a result of its own, apart from the 0 and 0x1039 that give kVendorOther.
  EXPECT_EQ(vendorKindFromPciVendor(-1), kVendorNone);
}

TEST(MemoryLocation, Texts) {
  EXPECT_STREQ(memoryLocationText(1), "GPU dedicated");
  EXPECT_STREQ(memoryLocationText(2), "Sys shared");
  EXPECT_STREQ(memoryLocationText(3), "Sys dedicated");
  EXPECT_STREQ(memoryLocationText(0), "Unknown");
  EXPECT_STREQ(memoryLocationText(7), "Unknown");
}

TEST(GpuList, EmptyListDoesNotSort) {
  GpuList list;
  EXPECT_FALSE(list.sortByBusId());
  EXPECT_EQ(list.at(0), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
}

TEST(GpuList, SortIsStableByBusId) {
  GpuList list;
  // Tags give the insertion order; buses repeat.
  const int buses[] = {3, 1, 3, 2, 1, 3, 0};
  for (int i = 0; i < 7; ++i) list.append(record(buses[i], i));
  EXPECT_TRUE(list.sortByBusId());
  // Bus 0 holds tag 6, bus 1 tags 1 and 4, bus 2 tag 3, and bus 3 tags 0, 2 and 5; within a bus
  // the tags still rise, which is what stable means here.
  EXPECT_EQ(order(list), (std::vector<int>{6, 1, 4, 3, 0, 2, 5}));
  EXPECT_EQ(list.size(), 7);
}

TEST(GpuList, SameBusKeepsInsertionOrderAndSingleRecordStays) {
  GpuList pair;
  pair.append(record(5, 10));
  pair.append(record(5, 11));
  EXPECT_TRUE(pair.sortByBusId());
  EXPECT_EQ(order(pair), (std::vector<int>{10, 11}));

  GpuList one;
  // append returns the stored record's address, so the pointer comparison shows that sorting a
  // single record neither replaces nor drops it.
  GpuRecord* only = one.append(record(9, 42));
  EXPECT_TRUE(one.sortByBusId());
  EXPECT_EQ(one.at(0), only);
}

TEST(GpuList, BadIndicesGiveNull) {
  GpuList list;
  list.append(record(0, 0));
  EXPECT_NE(list.at(0), nullptr);
  EXPECT_EQ(list.at(1), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
  // A null record is refused: null comes back and the size stays 1.
  EXPECT_EQ(list.append(nullptr), nullptr);
  EXPECT_EQ(list.size(), 1);
}

}  // namespace
