/*
 * Copies, formats and appends text in fixed-size buffers, cutting whatever does not fit. Each
 * function returns the number of characters now in the buffer, without the terminator. A null or
 * zero-sized destination is left alone and gives 0.
 */
#include "karvex/safe_text.h"

#include <cstdio>
#include <cstring>

namespace Karvexnm {

std::size_t copyTruncatedN(char* dst, std::size_t size, const char* src, std::size_t maxChars) {
  if (dst == nullptr || size == 0) return 0;
  std::size_t n = 0;
  if (src != nullptr) {
    // One byte is kept for the terminator: a size of 8 allows 7 characters.
    const std::size_t limit = (size - 1 < maxChars) ? size - 1 : maxChars;
    while (n < limit && src[n] != '\0') ++n;
    // memmove: callers sometimes copy a text onto a later part of itself.
    std::memmove(dst, src, n);
  }
  dst[n] = '\0';
  return n;
}

std::size_t copyTruncated(char* dst, std::size_t size, const char* src) {
  // The cast gives the largest size_t, so only the buffer size limits the copy.
  return copyTruncatedN(dst, size, src, static_cast<std::size_t>(-1));
}

std::size_t formatTruncatedV(char* dst, std::size_t size, const char* fmt, std::va_list args) {
  if (dst == nullptr || size == 0) return 0;
  if (fmt == nullptr) {
    dst[0] = '\0';
    return 0;
  }
  const int written = std::vsnprintf(dst, size, fmt, args);
  if (written < 0) {
    dst[0] = '\0';
    return 0;
  }
  dst[size - 1] = '\0';
  const std::size_t w = static_cast<std::size_t>(written);
  // vsnprintf returns the length the full text would need: 12 characters for a size of 8 are
  // reported as the 7 stored.
  return w < size ? w : size - 1;
}

std::size_t formatTruncated(char* dst, std::size_t size, const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  const std::size_t n = formatTruncatedV(dst, size, fmt, args);
  va_end(args);
  return n;
}

std::size_t appendTruncated(char* dst, std::size_t size, const char* src) {
  if (dst == nullptr || size == 0) return 0;
  std::size_t used = 0;
  while (used < size - 1 && dst[used] != '\0') ++used;
  // With size 8 and "abcde" present, 3 bytes remain, so at most 2 characters are added.
  return used + copyTruncated(dst + used, size - used, src);
}

}  // namespace Karvexnm
