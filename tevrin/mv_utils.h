// mvUtils: small path and text helpers of the engine.
#pragma once

#include <cstddef>

namespace Maravel_nsp {

class mvUtils {
 public:
  // Splits a path into drive ("C:"), folder (with its trailing separator),
  // file name without extension and extension (with its dot). Either
  // separator, '\\' or '/', is accepted. Every output may be null; each is
  // given with its buffer size and filled by a truncating copy.
  static void SplitPath(const char* path, char* drive, std::size_t driveSize, char* dir,
                        std::size_t dirSize, char* fname, std::size_t fnameSize, char* ext,
                        std::size_t extSize);
};

}  // namespace Maravel_nsp
