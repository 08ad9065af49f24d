// DirectX runtime version: its number and text forms, and the version found
// from the file versions of the DirectX system libraries. PhysX processor
// selection rule.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Karvexnm {

struct DirectXVersion {
  std::int32_t major = 0;
  std::int32_t minor = 0;
  char letter = ' ';  // space when there is none
};

// (major x 256 + minor) x 256 + n, n being 1..26 for a lower-case letter a..z
// and 0 otherwise: 9.0c gives 0x90003.
std::uint32_t encodeDirectXVersion(const DirectXVersion& v);

// "%d.%d", or "%d.%d%c" with the letter in lower case when there is one.
void formatDirectXVersion(char* out, std::size_t outSize, const DirectXVersion& v);

// A file version as the 64-bit pair of its most and least significant words:
// fileVersion(4, 8, 1, 881) is 4.08.0001.0881.
constexpr std::uint64_t fileVersion(std::uint16_t a, std::uint16_t b, std::uint16_t c,
                                    std::uint16_t d) {
  return (static_cast<std::uint64_t>(a) << 48) | (static_cast<std::uint64_t>(b) << 32) |
         (static_cast<std::uint64_t>(c) << 16) | d;
}

// The versions of the DirectX files in the system folder; 0 for a file that
// is missing or has no version information.
struct DirectXFiles {
  std::uint64_t ddraw = 0;     // ddraw.dll
  std::uint64_t d3drg8x = 0;   // d3drg8x.dll
  std::uint64_t dplayx = 0;    // dplayx.dll
  std::uint64_t dinput = 0;    // dinput.dll
  std::uint64_t d3d8 = 0;      // d3d8.dll
  std::uint64_t mpg2splt = 0;  // mpg2splt.ax
  std::uint64_t dpnet = 0;     // dpnet.dll
  bool d3d9Present = false;    // d3d9.dll exists
  bool windowsMe = false;      // Windows version 4.90
};

// The file names the scan looks at, in the system folder.
extern const char* const kDirectXScanFiles[8];

// The version the files show: the table's rows are tried in order and each
// that matches overwrites the result. Returns whether any row matched; the
// result is 0.0 when none did.
bool directXVersionFromFiles(const DirectXFiles& files, DirectXVersion& out);

// PhysX: the "HwSelection" value selects the GPU when its first four bytes
// are "GPU" and its terminating zero.
bool physXSelectionIsGpu(const std::uint8_t* data, std::size_t length);

}  // namespace Karvexnm
