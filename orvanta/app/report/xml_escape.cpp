/*
 * Copies a value byte by byte into the report's XML, replacing or dropping what the document
 * cannot hold; XmlValue is the same pass into a fresh string.
 */
#include "orvanta/app/report/xml_escape.h"

#include <cstdio>

#include "karvex/code_page_text.h"

void AppendXmlValue(std::string& out, const char* value, XmlValueKind kind) {
  if (value == nullptr) return;
  for (const char* p = value; *p != '\0'; ++p) {
    // Where char is signed, bytes from 0x80 up would be negative without this cast and would be
    // dropped by the test against 0x20.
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
          const std::uint32_t code = Karvexnm::cp1252CodePoint(c);
          if (code != 0) {
            char reference[16];
            std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(code));
            out += reference;
          }
          // Reached with or without a reference, so a byte whose code is 0 is dropped, not copied
          // raw.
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
