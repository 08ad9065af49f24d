/*
 * Wraps a finished report body in an XML document and turns the result into the bytes of the
 * export file. The header is built with bare line feeds, and line ends are converted once, at the
 * end, over header and body together. The body goes in as it stands, so its values must already be
 * escaped.
 */
#include "orvanta/app/report/report_xml.h"

#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/version.h"

const char kXmlExportFilterName[] = "XML data File (*.xml)";
const char kXmlExportFilterPattern[] = "*.xml";
const char kXmlExportDefaultName[] = "orvanta_report.xml";
const char kXmlExportDialogTitle[] = "Export Info to XML File (*.xml)";

namespace {

// A comment may not hold "--": a text put into one gets "- -" instead.
std::string commentSafe(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  // XML forbids a comment that ends in "--->", so a closing hyphen gets a space as well: "x-"
  // becomes "x- ", and "a--b" became "a- -b" above.
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

}  // namespace

std::string XmlExportDocument(const std::string& body, const std::string& homePageAddress) {
  std::string d;
  d += "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n";
  d += "<!--" + std::string(58, '*') + "\n";
  d += std::string("* ") + kProgramName + " v" + std::to_string(kVersionMajor) + "." +
       std::to_string(kVersionMinor) + "." + std::to_string(kVersionPatch) + "\n";
  d += "* " +
       commentSafe(std::string("Report written by ") + kProgramName + ", free software from " +
                   kMakerSiteName + ". All rights reserved.") +
       "\n";
  d += "* " + commentSafe(homePageAddress) + "\n";
  d += std::string(59, '*') + "-->\n";
  d += "\n<gpu_viewer>";
  d += body;
  d += "\n\n</gpu_viewer>";
  return d;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    // A CR already in the text is kept, so CR LF input comes out as CR CR LF; the text should hold
    // bare line feeds.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string XmlExportFileBytes(const std::string& body, const std::string& homePageAddress) {
  return WithCrLf(XmlExportDocument(body, homePageAddress));
}
