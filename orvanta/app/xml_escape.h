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
// and every character below 0x20 other than tab, line feed and carriage
// return left out.
void AppendXmlValue(std::string& out, const char* value, XmlValueKind kind);
std::string XmlValue(const char* value, XmlValueKind kind);
