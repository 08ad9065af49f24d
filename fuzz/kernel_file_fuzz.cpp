// The OpenCL demos' kernel files: any bytes in the file, read whole or
// refused as "missing" by the bounded reader.
//
// Each input is written to a scratch file (in TMPDIR, else in memory in
// /dev/shm where there is one, else /tmp) and read
// back. At start the reader is also given the sizes around its limit, which
// the fuzzer's inputs do not reach.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_check.h"
#include "orvanta/demos/opencl/cl_kernel_source.h"

namespace {

std::string gPath;

void removeScratch() {
  if (!gPath.empty()) std::remove(gPath.c_str());
}

void writeScratch(const char* bytes, std::size_t size) {
  std::FILE* f = std::fopen(gPath.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(size == 0 || std::fwrite(bytes, 1, size, f) == size);
  FUZZ_CHECK(std::fclose(f) == 0);
}

// The reader's answer for the scratch file now holding `bytes`.
void checkRead(const std::string& bytes) {
  writeScratch(bytes.data(), bytes.size());
  std::string text = "left over";
  const bool ok = ReadKernelFile(gPath.c_str(), text);
  FUZZ_CHECK(ok == (!bytes.empty() && bytes.size() <= kMaxKernelFileBytes));
  if (ok) {
    FUZZ_CHECK(text == bytes);
    FUZZ_CHECK(text.c_str()[text.size()] == '\0');
  } else {
    FUZZ_CHECK(text.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* dir = std::getenv("TMPDIR");
  if (dir == nullptr || dir[0] == '\0') dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string path = std::string(dir) + "/kernel_file_fuzz_XXXXXX";
  const int fd = mkstemp(&path[0]);
  FUZZ_CHECK(fd >= 0);
  close(fd);
  gPath = path;
  std::atexit(removeScratch);
  // The sizes at the limit, and the files that are "missing".
  checkRead(std::string(kMaxKernelFileBytes, 'k'));
  checkRead(std::string(kMaxKernelFileBytes + 1, 'k'));
  std::string text = "x";
  FUZZ_CHECK(!ReadKernelFile(nullptr, text) && text.empty());
  FUZZ_CHECK(!ReadKernelFile("", text));
  FUZZ_CHECK(!ReadKernelFile((gPath + ".none").c_str(), text));
  FUZZ_CHECK(!ReadKernelFile("/", text));  // a folder: opened, no size or no read
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkRead(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
