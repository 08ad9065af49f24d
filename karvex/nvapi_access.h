// Calls into NVAPI by interface identifier (internal to the library; Win32).
// Every call answers false when NVAPI is not loaded, the driver does not offer
// the entry point or the call fails; outputs are then left untouched.
#pragma once

#include <cstddef>
#include <cstdint>

#include "karvex/hardware_context.h"

namespace Karvexnm {

// Name of the NVAPI library for this build's word size.
const char* nvapiLibraryName();

// Resolves (once) the entry point of an interface identifier; null when missing.
void* nvapiEntry(NvapiState& state, std::uint32_t id);

// One 32-bit output of a GPU query (bus number, counts, codes).
bool nvQueryGpuWord(NvapiState& state, std::uint32_t id, NvHandle gpu, std::uint32_t& out);

// A versioned record of a GPU query; the record is zeroed and its version word set.
// arg >= 0 is passed between the handle and the record (sensor, cooler or level index).
bool nvQueryGpuRecord(NvapiState& state, std::uint32_t id, NvHandle gpu, std::int64_t arg,
                      std::uint32_t* words, std::size_t bytes, std::uint32_t version);

// The physical GPU handle at an index of the driver's order; 0 for a bad index.
NvHandle nvPhysicalGpuAt(const NvapiState& state, std::int32_t index);

}  // namespace Karvexnm
