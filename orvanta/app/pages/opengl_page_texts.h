// Texts of the "OpenGL" page (dialog 131), the extension list window (134)
// and the extension detail dialog (136), computed from a snapshot of the
// library's OpenGL answers; the Win32 side only puts them into controls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "karvex/opengl_caps.h"
#include "orvanta/app/pages/compute_texts.h"

// What the OpenGL page shows, read once from the library.
struct OpenGlPageSnapshot {
  std::string renderer, versionText, glslVersionText;
  std::int32_t extensionCount = 0, glExtensionCount = 0, wglExtensionCount = 0;
  std::vector<std::int32_t> msaaSamples;  // one entry per multisample mode, probe order
  // The limits and flags (the capability table's rows read from it).
  Karvexnm::OpenGLCaps gl;
};

// Everything the page's one fill puts into its controls.
struct OpenGlPageFill {
  std::vector<FieldText> texts;
  bool tessLevelEnabled = true;           // field 1028
  std::vector<std::string> capabilities;  // list box 1239, in order
};

OpenGlPageFill OpenGlPageFillFor(const OpenGlPageSnapshot& s);
std::vector<std::string> CapabilityLines(const OpenGlPageSnapshot& s);
// Field 1028: "%.1f" of the integer level, or "0" without tessellation.
void FormatTessLevel(char* out, std::size_t size, bool tessellation, std::int32_t level);

// ---- Extension list window (134) ----
enum class ExtensionListMode { Supported, Database };
// Lines of list box 1047: the driver's names as given, or every database name
// in table order (duplicates and trailing blanks kept).
std::vector<std::string> ExtensionListLines(ExtensionListMode mode,
                                            const std::vector<std::string>& driverNames);
void FormatExtensionCount(char* out, std::size_t size, std::int32_t lines);
void FormatExtensionListTitle(char* out, std::size_t size);
void FormatDriversVersion(char* out, std::size_t size, const char* driverText);
// The selected line as the detail dialog keeps it: at most 127 characters.
void CopySelectedExtension(char* out, std::size_t size, const char* line);

// ---- Extension detail dialog (136) ----
void FormatExtensionDetailTitle(char* out, std::size_t size);

extern const char kMakerExtensionsPagePath[];  // path on the maker's site behind button 1142
// "http://<host>/opengl-extensions/": the maker's extensions page.
std::string MakerExtensionsPageAddress(const std::string& host);
