// Values written into the XML report: entity references for the markup
// characters, and no control characters the document could not hold.
#pragma once

#include <string>

enum class XmlValueKind {
  Attribute,  // inside a quoted attribute: the quotation mark is escaped too
  Text        // element content
};

// Appends `value` (null counts as empty) to `out` with "&", "<", ">" (and,
// for an attribute, the quotation mark) replaced by their entity references,
// every character below 0x20 other than tab, line feed and carriage
// return left out, and the code page's characters 0x80 to 0x9F (Windows-1252:
// the euro sign, typographic quotes, ...) written as character references
// ("&#x20AC;"), since the document is declared ISO-8859-1, where these bytes
// are control characters; the five bytes the code page leaves undefined
// there are left out.
void AppendXmlValue(std::string& out, const char* value, XmlValueKind kind);
std::string XmlValue(const char* value, XmlValueKind kind);
