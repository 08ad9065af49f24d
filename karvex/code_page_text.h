// The programs' texts are in the system's code page (Windows-1252 where
// nothing else is known); JSON and XML outputs need Unicode. One table of
// the code page's 0x80-0x9F characters and one UTF-8 encoder for all of them.
#pragma once

#include <cstdint>
#include <string>

namespace Karvexnm {

// The Unicode code point of a Windows-1252 byte: the byte itself outside
// 0x80-0x9F; 0 for the five bytes there that the code page leaves undefined.
std::uint32_t cp1252CodePoint(unsigned char byte);

// Appends a code point (up to U+10FFFF) as UTF-8.
void appendUtf8(std::string& out, std::uint32_t codePoint);

// A Windows-1252 text as UTF-8; an undefined byte is kept as the C1 control
// character of its value.
std::string cp1252ToUtf8(const std::string& text);

}  // namespace Karvexnm
