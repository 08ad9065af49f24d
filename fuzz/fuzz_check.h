// Checks shared by the fuzz targets: a failed check prints what was wrong
// and aborts, which libFuzzer reports as a crash and keeps the input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

namespace fuzz {

// Whether a fixed buffer holds a terminated text (a NUL within its size).
inline bool terminatedWithin(const char* buffer, std::size_t size) {
  return std::memchr(buffer, '\0', size) != nullptr;
}

template <std::size_t N>
inline bool terminated(const char (&buffer)[N]) {
  return terminatedWithin(buffer, N);
}

// The input as a C text: its bytes up to the first NUL, terminated.
inline std::string text(const std::uint8_t* data, std::size_t size) {
  const char* begin = reinterpret_cast<const char*>(data);
  const void* nul = std::memchr(begin, '\0', size);
  const std::size_t n = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - begin) : size;
  return std::string(begin, n);
}

}  // namespace fuzz
