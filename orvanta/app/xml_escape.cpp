/*
 * Escapes a text byte by byte for the XML report, appending to the caller's string so that a value
 * can be written in place.
 */
#include "orvanta/app/xml_escape.h"

void AppendXmlValue(std::string& out, const char* value, XmlValueKind kind) {
  if (value == nullptr) return;
  for (const char* p = value; *p != '\0'; ++p) {
    // Without the cast, a UTF-8 byte such as 0xC3 would be -61 where char is signed, and the test
    // against 0x20 would drop it.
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
