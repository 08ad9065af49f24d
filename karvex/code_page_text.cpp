/*
 * Converts Windows-1252 text to UTF-8 byte by byte, mapping each byte to a code point and then
 * encoding that.
 */
#include "karvex/code_page_text.h"

namespace Karvexnm {

namespace {

// Windows-1252's characters at 0x80 to 0x9F (ISO-8859-1 has C1 control
// characters there); 0 where the code page defines none.
constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

std::uint32_t cp1252CodePoint(unsigned char byte) {
  // The range test keeps the index inside the 32 entries: 0x9F reads entry 31.
  return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : byte;
}

void appendUtf8(std::string& s, std::uint32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Three-byte form: U+20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string cp1252ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const std::uint32_t cp = cp1252CodePoint(c);
    // Zero marks an undefined byte, so 0x81 is encoded as U+0081 (C2 81). A real zero byte also
    // lands here and stays zero.
    appendUtf8(out, cp != 0 ? cp : c);
  }
  return out;
}

}  // namespace Karvexnm
