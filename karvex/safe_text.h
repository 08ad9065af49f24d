// Bounded, always NUL-terminated copies and formatting into fixed buffers.
// Every fixed-size text in both programs is filled through these helpers.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace Karvexnm {

// Copies at most size-1 characters of src (null counts as empty) and terminates.
// Returns the number of characters written. Does nothing when size is 0.
std::size_t copyTruncated(char* dst, std::size_t size, const char* src);

// Copies at most maxChars characters of src, also bounded by the buffer size.
std::size_t copyTruncatedN(char* dst, std::size_t size, const char* src, std::size_t maxChars);

// printf-style formatting that truncates instead of overflowing; returns the
// number of characters written (never more than size-1). A formatting error
// leaves an empty text.
std::size_t formatTruncated(char* dst, std::size_t size, const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
std::size_t formatTruncatedV(char* dst, std::size_t size, const char* fmt, std::va_list args);

// Appends to the text already in dst, truncating at the buffer's end.
std::size_t appendTruncated(char* dst, std::size_t size, const char* src);

template <std::size_t N>
inline std::size_t copyTruncated(char (&dst)[N], const char* src) {
  return copyTruncated(dst, N, src);
}

template <std::size_t N>
inline std::size_t appendTruncated(char (&dst)[N], const char* src) {
  return appendTruncated(dst, N, src);
}

}  // namespace Karvexnm
