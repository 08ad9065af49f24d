/*
 * Looks up a PCI subsystem vendor ID by linear search in a constant table and returns a string
 * literal, so callers must not free it.
 */
#include "gpu/board_maker_table.h"

namespace Brontide {

namespace {

struct BoardMakerRow {
  std::uint32_t subVendorId;
  const char* name;
};

constexpr BoardMakerRow kBoardMakerTable[] = {
    {0x10DE, "NVIDIA"},  {0x1002, "AMD/ATI"},     {0x3842, "EVGA"},    {0x8086, "Intel"},
    {0x5333, "S3 Graphics"}, {0x1462, "MSI"},     {0x105B, "Foxconn"}, {0x107D, "Leadtek"},
    {0x19DA, "Zotac"},   {0x1043, "ASUS"},        {0x1458, "Gigabyte"}, {0x1569, "Palit"},
};

}  // namespace

const char* boardMakerName(std::uint32_t subVendorId) {
  // The first match wins: a second row with the same ID would never be reached.
  for (const BoardMakerRow& row : kBoardMakerTable) {
    if (row.subVendorId == subVendorId) return row.name;
  }
  return "Unknown";
}

}  // namespace Brontide
