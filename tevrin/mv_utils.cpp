#include "tevrin/mv_utils.h"

#include <cstring>

namespace Maravel_nsp {

namespace {

void copyPart(char* dst, std::size_t size, const char* src, std::size_t len) {
  if (!dst || size == 0) return;
  if (len > size - 1) len = size - 1;
  if (len) std::memcpy(dst, src, len);
  dst[len] = '\0';
}

}  // namespace

void mvUtils::SplitPath(const char* path, char* drive, std::size_t driveSize, char* dir,
                        std::size_t dirSize, char* fname, std::size_t fnameSize, char* ext,
                        std::size_t extSize) {
  if (!path) path = "";
  const std::size_t len = std::strlen(path);
  std::size_t pos = 0;
  if (len >= 2 && path[1] == ':') pos = 2;
  copyPart(drive, driveSize, path, pos);

  // The folder runs up to and including the last separator.
  std::size_t nameStart = pos;
  for (std::size_t i = pos; i < len; ++i) {
    if (path[i] == '\\' || path[i] == '/') nameStart = i + 1;
  }
  copyPart(dir, dirSize, path + pos, nameStart - pos);

  // The extension starts at the last dot of the file name.
  std::size_t extStart = len;
  for (std::size_t i = len; i > nameStart; --i) {
    if (path[i - 1] == '.') {
      extStart = i - 1;
      break;
    }
  }
  copyPart(fname, fnameSize, path + nameStart, extStart - nameStart);
  copyPart(ext, extSize, path + extStart, len - extStart);
}

}  // namespace Maravel_nsp
