/*
 * Works out a DirectX version from file versions gathered by the caller, and turns such a version
 * into a packed number or text. The scan runs two tables in order, from old releases to new, and a
 * later match overwrites an earlier one. The Windows Me rule sits between the tables so that
 * DirectX 8 files can still override it, and the d3d9.dll check comes last and overrides
 * everything. Nothing here calls the system or keeps state between calls.
 */
#include "karvex/directx_version.h"

#include <cstring>

#include "karvex/safe_text.h"

namespace Karvexnm {

// An upper-case letter counts as none here, unlike in the text form. Version 8.1b gives (8 x 256 +
// 1) x 256 + 2 = 0x80102.
std::uint32_t encodeDirectXVersion(const DirectXVersion& v) {
  const std::uint32_t n =
      (v.letter >= 'a' && v.letter <= 'z') ? static_cast<std::uint32_t>(v.letter - 'a' + 1) : 0u;
  return ((static_cast<std::uint32_t>(v.major) * 256u + static_cast<std::uint32_t>(v.minor)) *
          256u) + n;
}

void formatDirectXVersion(char* out, std::size_t outSize, const DirectXVersion& v) {
  char letter = v.letter;
  // Folded to lower case first, so 8.1 with 'B' prints as "8.1b"; a space or other character
  // prints no letter.
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter >= 'a' && letter <= 'z') {
    formatTruncated(out, outSize, "%d.%d%c", static_cast<int>(v.major), static_cast<int>(v.minor),
                    letter);
  } else {
    formatTruncated(out, outSize, "%d.%d", static_cast<int>(v.major), static_cast<int>(v.minor));
  }
}

const char* const kDirectXScanFiles[8] = {"ddraw.dll",  "d3drg8x.dll",  "dplayx.dll",
                                          "dinput.dll", "d3d8.dll",     "mpg2splt.ax",
                                          "dpnet.dll",  "d3d9.dll"};

namespace {

// One rule of the scan: if the chosen file is at least this version, the result becomes
// major.minor and letter. The member pointer lets neighbouring rows test different files.
struct ScanRow {
  std::uint64_t DirectXFiles::*file;
  std::uint16_t majorWord;  // the file's first version number must be this; 0 for any
  std::uint64_t atLeast;
  std::int32_t major;
  std::int32_t minor;
  char letter;
};

using F = DirectXFiles;

// Up to DirectX 7.0a.
const ScanRow kEarlyRows[] = {
    {&F::ddraw, 0, fileVersion(4, 2, 0, 95), 1, 0, ' '},
    {&F::ddraw, 0, fileVersion(4, 3, 0, 1096), 2, 0, ' '},
    {&F::ddraw, 0, fileVersion(4, 4, 0, 68), 3, 0, ' '},
    {&F::d3drg8x, 0, fileVersion(4, 4, 0, 70), 3, 0, 'a'},
    {&F::ddraw, 0, fileVersion(4, 5, 0, 155), 5, 0, ' '},
    {&F::ddraw, 0, fileVersion(4, 6, 0, 318), 6, 0, ' '},
    {&F::ddraw, 0, fileVersion(4, 6, 0, 436), 6, 1, ' '},
    {&F::dplayx, 0, fileVersion(4, 6, 3, 518), 6, 1, 'a'},
    {&F::ddraw, 0, fileVersion(4, 7, 0, 700), 7, 0, ' '},
    {&F::dinput, 0, fileVersion(4, 7, 0, 716), 7, 0, 'a'},
};

// DirectX 8.0 to 8.2; from DirectX 8 on, Windows 2000 and later number their
// files from 5.
const ScanRow kLateRows[] = {
    {&F::ddraw, 4, fileVersion(4, 8, 0, 400), 8, 0, ' '},
    {&F::ddraw, 5, fileVersion(5, 1, 2258, 400), 8, 0, ' '},
    {&F::d3d8, 4, fileVersion(4, 8, 1, 881), 8, 1, ' '},
    {&F::d3d8, 5, fileVersion(5, 1, 2600, 881), 8, 1, ' '},
    {&F::d3d8, 4, fileVersion(4, 8, 1, 901), 8, 1, 'a'},
    {&F::d3d8, 5, fileVersion(5, 1, 2600, 901), 8, 1, 'a'},
    {&F::mpg2splt, 0, fileVersion(6, 3, 1, 885), 8, 1, 'b'},
    {&F::dpnet, 4, fileVersion(4, 9, 0, 134), 8, 2, ' '},
    {&F::dpnet, 5, fileVersion(5, 2, 3677, 390), 8, 2, ' '},
};

bool applyRows(const DirectXFiles& files, const ScanRow* rows, std::size_t count,
               DirectXVersion& out) {
  bool matched = false;
  for (std::size_t i = 0; i < count; ++i) {
    const ScanRow& r = rows[i];
    const std::uint64_t version = files.*(r.file);
    if (version == 0) continue;  // missing, or no version information
    // The top 16 bits are the first version number. Without this test a 5.x file would pass every
    // 4.x minimum, as 5.1.2258.400 is numerically above 4.9.0.134.
    if (r.majorWord != 0 && (version >> 48) != r.majorWord) continue;
    if (version < r.atLeast) continue;
    out.major = r.major;
    out.minor = r.minor;
    out.letter = r.letter;
    matched = true;
  }
  return matched;
}

}  // namespace

bool directXVersionFromFiles(const DirectXFiles& files, DirectXVersion& out) {
  out = DirectXVersion{};
  bool matched = applyRows(files, kEarlyRows, sizeof kEarlyRows / sizeof kEarlyRows[0], out);
  if (files.windowsMe) {
    // Windows Me ships DirectX 7.1.
    out.minor = 1;
    out.letter = ' ';
    matched = true;
  }
  // The call must stay left of the ||, or an earlier match would skip the late rows.
  matched = applyRows(files, kLateRows, sizeof kLateRows / sizeof kLateRows[0], out) || matched;
  if (files.d3d9Present) {
    out.major = 9;
    out.minor = 0;
    out.letter = ' ';
    matched = true;
  }
  return matched;
}

bool physXSelectionIsGpu(const std::uint8_t* data, std::size_t length) {
  // The fourth byte compared is the literal's terminating zero, so "GPU1" does not match.
  return data != nullptr && length >= 4 && std::memcmp(data, "GPU", 4) == 0;
}

}  // namespace Karvexnm
