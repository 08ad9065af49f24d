/*
 * Loads a whole file into a string: the size is found by seeking to the end and checked before
 * memory is reserved, and one read must then deliver exactly that many bytes.
 */
#include "orvanta/demos/opencl/cl_kernel_source.h"

#include <cstdio>

bool ReadKernelFile(const char* path, std::string& text) {
  text.clear();
  if (path == nullptr || path[0] == '\0') return false;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool ok = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long length = std::ftell(file);
    // ftell() reports failure as -1, which the first test rejects.
    if (length > 0 && static_cast<unsigned long>(length) <= kMaxKernelFileBytes &&
        std::fseek(file, 0, SEEK_SET) == 0) {
      text.resize(static_cast<std::size_t>(length));
      const std::size_t got = std::fread(&text[0], 1, text.size(), file);
      ok = got == text.size();
    }
  }
  std::fclose(file);
  if (!ok) text.clear();
  return ok;
}
