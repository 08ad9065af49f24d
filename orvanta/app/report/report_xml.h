// The XML export file: the declaration, the header comment and the report's
// body inside the root element, with the line ends a text-mode file gets.
#pragma once

#include <string>

// The document as written, before line-end conversion: declaration, header
// comment (program, maker's notice, home page), "\n<gpu_viewer>", the body,
// "\n\n</gpu_viewer>".
std::string XmlExportDocument(const std::string& body, const std::string& homePageAddress);

// Every line feed written as CR LF, as a file opened in text mode does.
std::string WithCrLf(const std::string& text);

// The file's bytes: WithCrLf(XmlExportDocument(...)).
std::string XmlExportFileBytes(const std::string& body, const std::string& homePageAddress);

// Save dialog of "XML Export".
extern const char kXmlExportFilterName[];     // "XML data File (*.xml)"
extern const char kXmlExportFilterPattern[];  // "*.xml"
extern const char kXmlExportDefaultName[];    // "orvanta_report.xml"
extern const char kXmlExportDialogTitle[];    // "Export Info to XML File (*.xml)"
