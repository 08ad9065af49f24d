// Texts of the OpenGL page and its two extension dialogs.
#include "orvanta/app/pages/opengl_page_texts.h"

#include <cstdarg>

#include "karvex/opengl_capability_table.h"
#include "karvex/safe_text.h"
#include "orvanta/app/pages/extension_database.h"
#include "orvanta/app/version.h"
#include "orvanta/resources/opengl_page_ids.h"

// Turns an OpenGL snapshot into the strings of the page without touching a window.
// OpenGlPageFillFor is the main path: it formats the fields and takes the list from
// CapabilityLines, which puts fixed headings between rows of the capability table. The remaining
// functions make the lines, captions and web address for the extension dialogs. Results go into a
// FieldText, a string or a caller's buffer whose size is passed along.
const char kMakerExtensionsPagePath[] = "/opengl-extensions/";

namespace {

// The text is copied into the fixed array inside FieldText, so a longer one is cut and the source
// need not outlive the call.
FieldText field(std::int32_t control, const char* text) {
  FieldText f{};
  f.control = control;
  Karvexnm::copyTruncated(f.text, sizeof f.text, text);
  return f;
}

#if defined(__GNUC__)
// Lets GCC and Clang check arguments against the format string: a is the position of the format, b
// that of the first variable argument. Elsewhere the macro is empty.
#define OGL_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define OGL_PRINTF(a, b)
#endif

// Declared separately because GCC does not accept an attribute in this position on a function
// definition.
std::string lineOf(const char* format, ...) OGL_PRINTF(1, 2);
std::string lineOf(const char* format, ...) {
  // A longer result would be cut to this buffer; the formats used here are a short text with one
  // integer.
  char buffer[128];
  std::va_list args;
  va_start(args, format);
  Karvexnm::formatTruncatedV(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

FieldText numberField(std::int32_t control, const std::string& text) {
  return field(control, text.c_str());
}

}  // namespace

// Without tessellation the text is "0" whatever level holds; with it, a level of 64 gives "64.0".
void FormatTessLevel(char* out, std::size_t size, bool tessellation, std::int32_t level) {
  if (!tessellation) {
    Karvexnm::copyTruncated(out, size, "0");
    return;
  }
  // The limit is an integer: convert before the floating-point format.
  Karvexnm::formatTruncated(out, size, "%.1f", static_cast<double>(level));
}

namespace {

// One section of the capability list: the table's page rows of it in order,
// a row bound to a flag only when the flag is set.
void appendSection(std::vector<std::string>& l, const OpenGlPageSnapshot& s,
                   Karvexnm::GlPageSection section) {
  const Karvexnm::GlRowList rows = Karvexnm::GlPageRows(section);
  for (std::size_t i = 0; i < rows.count; ++i) {
    const Karvexnm::GlCapabilityRow& row = *rows.rows[i];
    // kNoFlag marks a row that is shown unconditionally. It has to be tested first, so that it is
    // not used as an index into featureFlags.
    if (row.pageOnlyWith != Karvexnm::kNoFlag && s.gl.featureFlags[row.pageOnlyWith] == 0) continue;
    l.push_back(Karvexnm::GlPageLine(row, s.gl));
  }
}

}  // namespace

std::vector<std::string> CapabilityLines(const OpenGlPageSnapshot& s) {
  using Karvexnm::GlPageSection;
  std::vector<std::string> l;
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Texture units");
  appendSection(l, s, GlPageSection::TextureUnits);
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> GLSL");
  appendSection(l, s, GlPageSection::Glsl);
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Anti Aliasing");
  // One line per entry in the snapshot's order, so 4 gives "- AA: 4X MSAA"; with no entries the
  // heading is followed directly by the blank line.
  for (std::int32_t samples : s.msaaSamples)
    l.push_back(lineOf("- AA: %dX MSAA", static_cast<int>(samples)));
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Misc caps");
  appendSection(l, s, GlPageSection::Misc);
  return l;
}

OpenGlPageFill OpenGlPageFillFor(const OpenGlPageSnapshot& s) {
  OpenGlPageFill f;
  f.texts.push_back(field(IDC_OGL_RENDERER, s.renderer.c_str()));
  f.texts.push_back(field(IDC_OGL_VERSION, s.versionText.c_str()));
  f.texts.push_back(field(IDC_OGL_GLSL_VERSION, s.glslVersionText.c_str()));
  f.texts.push_back(
      numberField(IDC_OGL_TEXTURE_SIZE, lineOf("%d", static_cast<int>(s.gl.maxTextureSize))));
  f.texts.push_back(
      numberField(IDC_OGL_VIEWPORT, lineOf("%d", static_cast<int>(s.gl.maxViewportWidth))));
  f.texts.push_back(
      numberField(IDC_OGL_NUM_MRT, lineOf("%d", static_cast<int>(s.gl.maxDrawBuffers))));
  // This one flag decides both the text and the enabled state, so a "0" for missing tessellation
  // goes with a disabled field.
  const bool tessellation = s.gl.featureFlags[Karvexnm::kFlagTessellationShader] != 0;
  FieldText tess{};
  tess.control = IDC_OGL_TESS_LEVEL;
  FormatTessLevel(tess.text, sizeof tess.text, tessellation, s.gl.maxTessGenLevel);
  f.texts.push_back(tess);
  f.tessLevelEnabled = tessellation;
  f.texts.push_back(
      numberField(IDC_OGL_EXTENSIONS, lineOf("%d", static_cast<int>(s.extensionCount))));
  f.texts.push_back(
      numberField(IDC_OGL_GL_EXT_LABEL,
                  lineOf("# of GL extensions: %d", static_cast<int>(s.glExtensionCount))));
  f.texts.push_back(
      numberField(IDC_OGL_WGL_EXT_LABEL,
                  lineOf("# of WGL extensions: %d", static_cast<int>(s.wglExtensionCount))));
  f.capabilities = CapabilityLines(s);
  return f;
}

std::vector<std::string> ExtensionListLines(ExtensionListMode mode,
                                            const std::vector<std::string>& driverNames) {
  // Supported mode returns a copy of the driver's names in their order; otherwise driverNames is
  // ignored and the built-in database is listed.
  if (mode == ExtensionListMode::Supported) return driverNames;
  std::vector<std::string> lines;
  // The database has no count: an entry with a null name ends it and must stay last, or the loop
  // would run past the table.
  for (std::int32_t i = 0; kExtensionDatabase[i].name != nullptr; ++i)
    lines.emplace_back(kExtensionDatabase[i].name);
  return lines;
}

void FormatExtensionCount(char* out, std::size_t size, std::int32_t lines) {
  Karvexnm::formatTruncated(out, size, "Number of Extensions: %d", static_cast<int>(lines));
}

void FormatExtensionListTitle(char* out, std::size_t size) {
  Karvexnm::formatTruncated(out, size, "%s OpenGL Extensions List", kProgramName);
}

// A null driver text leaves just the label, since passing null to "%s" is undefined.
void FormatDriversVersion(char* out, std::size_t size, const char* driverText) {
  Karvexnm::formatTruncated(out, size, "Drivers Version: %s",
                            driverText != nullptr ? driverText : "");
}

void CopySelectedExtension(char* out, std::size_t size, const char* text) {
  // Two limits are passed, the size of the buffer and 127 characters; a null text is replaced by
  // an empty one first.
  Karvexnm::copyTruncatedN(out, size, text != nullptr ? text : "", 127);
}

void FormatExtensionDetailTitle(char* out, std::size_t size) {
  Karvexnm::formatTruncated(out, size, "%s OpenGL Extension", kProgramName);
}

std::string MakerExtensionsPageAddress(const std::string& host) {
  // The path constant begins with a slash and the scheme is added here, so host must have neither
  // a scheme nor a trailing slash.
  return "http://" + host + kMakerExtensionsPagePath;
}
