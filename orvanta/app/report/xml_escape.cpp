#include "orvanta/app/report/xml_escape.h"

#include <cstdio>

namespace {

// Windows-1252's characters at 0x80 to 0x9F (ISO-8859-1 has C1 control
// characters there); 0 where the code page defines none.
constexpr unsigned short kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

void AppendXmlValue(std::string& out, const char* value, XmlValueKind kind) {
  if (value == nullptr) return;
  for (const char* p = value; *p != '\0'; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        if (kind == XmlValueKind::Attribute) {
          out += "&quot;";
        } else {
          out += '"';
        }
        break;
      default:
        if (c >= 0x80 && c <= 0x9F) {
          // The document says ISO-8859-1: these go as character references.
          const unsigned code = kCp1252High[c - 0x80];
          if (code != 0) {
            char reference[12];
            std::snprintf(reference, sizeof reference, "&#x%X;", code);
            out += reference;
          }
          break;
        }
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;  // not allowed in XML 1.0
        out += static_cast<char>(c);
        break;
    }
  }
}

std::string XmlValue(const char* value, XmlValueKind kind) {
  std::string out;
  AppendXmlValue(out, value, kind);
  return out;
}
