// ATI/AMD-specific data: the ADL adapters behind the GPU records, with their
// Overdrive levels in ADL's own units (engine and memory clock in 10 kHz, mV).

#include "karvex/Karvex.h"
#include "karvex/safe_text.h"
#include "tools/karvexinfo/info_print.h"

namespace karvexinfo {

// Each adapter's levels are read before its record is fetched, so the count and clocks printed
// come after that read.
void printAtiSection(Karvexnm::Karvex& k) {
  printInt("ati.physical_adapters", k.getAtiPhysicalAdapterCount());
  printInt("ati.linked_gpus", k.getAtiLinkedGpuCount());
  // There is no separate query here: ADL counts as loaded when a record exists at index 0.
  printBool("ati.adl_loaded", k.getAdlAdapterRecord(0) != nullptr);
  const int count = k.getAdlAdapterCount();
  printInt("ati.adl_adapters", count);
  char label[96];
  char value[96];
  for (int i = 0; i < count; ++i) {
    k.readAdlAdapterPerfLevels(i);
    const Karvexnm::AdlAdapterRecord* r = k.getAdlAdapterRecord(i);
    // A null record ends the whole list, not just this entry.
    if (r == nullptr) break;
    Karvexnm::formatTruncated(label, sizeof label, "ati.adl.%d.adapter_index", i);
    printInt(label, r->adapterIndex);
    Karvexnm::formatTruncated(label, sizeof label, "ati.adl.%d.temperature", i);
    printFloat(label, k.readAdlAdapterTemperature(i));
    Karvexnm::formatTruncated(label, sizeof label, "ati.adl.%d.perf_levels", i);
    printInt(label, r->perfLevelCount);
    // perfLevels is flat, three values per level, so level j sits at j * 3 to j * 3 + 2. The
    // second test guards the vector's end: with a count of 3 but 7 values, level 2 would need 9,
    // so only levels 0 and 1 are printed.
    for (int j = 0; j < r->perfLevelCount && (j + 1) * 3 <= static_cast<int>(r->perfLevels.size());
         ++j) {
      Karvexnm::formatTruncated(label, sizeof label, "ati.adl.%d.level.%d", i, j);
      Karvexnm::formatTruncated(value, sizeof value, "engine=%d memory=%d vddc=%d", r->perfLevels[j * 3],
                    r->perfLevels[j * 3 + 1], r->perfLevels[j * 3 + 2]);
      printText(label, value);
    }
  }
}

}  // namespace karvexinfo
