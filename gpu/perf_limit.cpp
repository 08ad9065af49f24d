/*
 * Turns a bit mask of limit reasons into names through one table, then joins those names into a
 * single text.
 */
#include "gpu/perf_limit.h"

#include "karvex/gpu_backend.h"

namespace Brontide {

namespace {

struct PerfLimitName {
  std::uint32_t bit;
  const char* name;
};

constexpr PerfLimitName kPerfLimitNames[] = {
    {Karvexnm::kPerfLimitThermal, "thermal"},
    {Karvexnm::kPerfLimitPower, "power"},
    {Karvexnm::kPerfLimitAcPower, "AC power"},
    {Karvexnm::kPerfLimitPowerSupply, "insufficient power supply"},
    {Karvexnm::kPerfLimitApi, "application"},
};

}  // namespace

std::vector<std::string> perfLimitNames(std::uint32_t reasons) {
  std::vector<std::string> out;
  std::uint32_t known = 0;
  for (const PerfLimitName& n : kPerfLimitNames) {
    // Collected from the table itself, so a new row also stops its bit from counting as unknown.
    known |= n.bit;
    if ((reasons & n.bit) != 0) out.push_back(n.name);
  }
  // With the thermal bit and two unlisted bits set, the result is "thermal", "unknown".
  if ((reasons & ~known) != 0) out.push_back("unknown");
  return out;
}

std::string perfLimitText(std::uint32_t reasons) {
  const std::vector<std::string> names = perfLimitNames(reasons);
  if (names.empty()) return "none";
  std::string out;
  for (const std::string& n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace Brontide
