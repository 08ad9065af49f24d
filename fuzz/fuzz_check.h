// Checks shared by the fuzz targets: a failed check prints what was wrong
// and aborts, which libFuzzer reports as a crash and keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

// Names of a space-separated text, split the plain way (runs of blanks make
// no empty names): what every extension-string reader must agree with.
inline std::vector<std::string> spaceSeparated(const std::string& text) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    names.push_back(text.substr(start, end - start));
    at = end;
  }
  return names;
}

// The input cut into texts at its NUL bytes (at most `count`; the last one
// takes the rest up to its own NUL, missing ones are empty).
inline std::vector<std::string> texts(const std::uint8_t* data, std::size_t size, std::size_t count) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t i = 0; i < count; ++i) {
    out.push_back(at < size ? text(data + at, size - at) : std::string());
    at += out.back().size() + 1;
  }
  return out;
}

}  // namespace fuzz
