// Texts of the OpenGL page and its two extension dialogs.
#include "orvanta/app/opengl_page_texts.h"

#include <cstdarg>

#include "karvex/safe_text.h"
#include "orvanta/app/extension_database.h"
#include "orvanta/app/version.h"
#include "orvanta/resources/opengl_page_ids.h"

// Turns a snapshot of OpenGL limits into the finished strings of the OpenGL page and its two
// extension dialogs, without touching a window. OpenGlPageFillFor is the main path: it pairs
// control ids with texts, sets the enabled state of the tessellation field and takes its list rows
// from CapabilityLines. The functions for the list and detail dialogs need no snapshot; those with
// a char output write into a buffer whose size the caller passes.
const char kMakerExtensionsPagePath[] = "/opengl-extensions/";

namespace {

// The braces zero the whole record before the text goes in, and sizeof f.text bounds the copy, so
// a long renderer or version string is cut to the field's own array.
FieldText field(std::int32_t control, const char *text) {
  FieldText f{};
  f.control = control;
  Karvexnm::copyTruncated(f.text, sizeof f.text, text);
  return f;
}

#if defined(__GNUC__)
// Lets GCC and Clang check the arguments against the format string: a is the position of the
// format and b that of the first variadic argument, both counted from 1.
#define OGL_PRINTF(a, b) __attribute__((format(printf, a, b)))
#else
#define OGL_PRINTF(a, b)
#endif

// Declared apart from the definition because GCC does not accept the attribute on a function
// definition.
std::string lineOf(const char *format, ...) OGL_PRINTF(1, 2);
std::string lineOf(const char *format, ...) {
  // Bounds one line at 127 characters and the terminator. The integer rows stay well below that:
  // the longest label with an 11-character negative number takes 55.
  char buffer[128];
  std::va_list args;
  va_start(args, format);
  Karvexnm::formatTruncatedV(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

FieldText numberField(std::int32_t control, const std::string &text) {
  return field(control, text.c_str());
}

// The label brings its own colon and blank: "Geometry shader: " with true gives "Geometry shader:
// YES".
std::string yesNo(const char *label, bool yes) {
  return std::string(label) + (yes ? "YES" : "NO");
}

} // namespace

void FormatTessLevel(char *out, std::size_t size, bool tessellation,
                     std::int32_t level) {
  // The level is ignored here, so a leftover value cannot show up. With tessellation a level of 64
  // becomes "64.0"; without it the text is "0", with no decimal.
  if (!tessellation) {
    Karvexnm::copyTruncated(out, size, "0");
    return;
  }
  // The limit is an integer: convert before the floating-point format.
  Karvexnm::formatTruncated(out, size, "%.1f", static_cast<double>(level));
}

std::vector<std::string> CapabilityLines(const OpenGlPageSnapshot &s) {
  // Rows are pushed in display order, with empty strings as blank separator rows. There are 28
  // fixed rows, one more per multisample mode and two more with tessellation, so three modes give
  // 31 or 33 rows. Don't address a row by a fixed index.
  std::vector<std::string> l;
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Texture units");
  l.push_back(
      lineOf("GL_MAX_TEXTURE_UNITS: %d", static_cast<int>(s.maxTextureUnits)));
  l.push_back(lineOf("GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS: %d",
                     static_cast<int>(s.maxVertexTextureUnits)));
  l.push_back(lineOf("GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS: %d",
                     static_cast<int>(s.maxTessControlTextureUnits)));
  l.push_back(lineOf("GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS: %d",
                     static_cast<int>(s.maxTessEvaluationTextureUnits)));
  l.push_back(lineOf("GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS: %d",
                     static_cast<int>(s.maxGeometryTextureUnits)));
  l.push_back(lineOf("GL_MAX_TEXTURE_IMAGE_UNITS: %d",
                     static_cast<int>(s.maxPixelTextureUnits)));
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> GLSL");
  l.push_back(lineOf("GL_MAX_VARYING_FLOATS: %d",
                     static_cast<int>(s.maxVaryingFloats)));
  l.push_back(lineOf("GL_MAX_VERTEX_ATTRIBS: %d",
                     static_cast<int>(s.maxVertexAttribs)));
  l.push_back(lineOf("GL_MAX_VERTEX_UNIFORM_COMPONENTS: %d",
                     static_cast<int>(s.maxVertexUniformComponents)));
  // Just these two uniform rows depend on the flag. The tessellation texture unit rows above are
  // listed either way, with whatever number the snapshot holds.
  if (s.tessellation) {
    l.push_back(lineOf("GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS: %d",
                       static_cast<int>(s.maxTessControlUniformComponents)));
    l.push_back(lineOf("GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS: %d",
                       static_cast<int>(s.maxTessEvaluationUniformComponents)));
  }
  l.push_back(lineOf("GL_MAX_GEOMETRY_UNIFORM_COMPONENTS: %d",
                     static_cast<int>(s.maxGeometryUniformComponents)));
  l.push_back(lineOf("GL_MAX_FRAGMENT_UNIFORM_COMPONENTS: %d",
                     static_cast<int>(s.maxFragmentUniformComponents)));
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Anti Aliasing");
  // With no multisample modes the heading is followed directly by the blank row.
  for (std::int32_t samples : s.msaaSamples)
    l.push_back(lineOf("- AA: %dX MSAA", static_cast<int>(samples)));
  l.push_back("");
  l.push_back(">>>>>>>>>>>>>>>>>>>>>>>>> Misc caps");
  l.push_back(
      lineOf("GL_MAX_TEXTURE_SIZE: %d", static_cast<int>(s.maxTextureSize)));
  l.push_back(lineOf("GL_MAX_TEXTURE_MAX_ANISOTROPY: %.1f",
                     static_cast<double>(s.maxAnisotropy)));
  l.push_back(lineOf("GL_MAX_LIGHTS: %d", static_cast<int>(s.maxLights)));
  l.push_back(lineOf("GL_POINT_SIZE_MAX (point sprite): %.1f",
                     static_cast<double>(s.maxPointSize)));
  l.push_back(lineOf("GL_MAX_ARRAY_TEXTURE_LAYERS: %d",
                     static_cast<int>(s.maxArrayTextureLayers)));
  {
    char buffer[128];
    // The shift divides by 1048576 and rounds down: 134217728 texels show as 128 MTexels, while
    // 65536 show as 0.
    Karvexnm::formatTruncated(buffer, sizeof buffer,
                              "GL_MAX_TEXTURE_BUFFER_SIZE: %d (%d MTexels)",
                              static_cast<int>(s.maxTextureBufferSize),
                              static_cast<int>(s.maxTextureBufferSize >> 20));
    l.push_back(buffer);
  }
  l.push_back(yesNo("Hw Geometry Instancing: ", s.instancing));
  l.push_back(yesNo("Geometry shader: ", s.geometryShader));
  l.push_back(yesNo("GLSL - Shader Model 4.0: ", s.shaderModel4));
  l.push_back(yesNo("GLSL - Shader Model 5.0: ", s.shaderModel5));
  return l;
}

OpenGlPageFill OpenGlPageFillFor(const OpenGlPageSnapshot &s) {
  OpenGlPageFill f;
  f.texts.push_back(field(IDC_OGL_RENDERER, s.renderer.c_str()));
  f.texts.push_back(field(IDC_OGL_VERSION, s.versionText.c_str()));
  f.texts.push_back(field(IDC_OGL_GLSL_VERSION, s.glslVersionText.c_str()));
  f.texts.push_back(numberField(
      IDC_OGL_TEXTURE_SIZE, lineOf("%d", static_cast<int>(s.maxTextureSize))));
  f.texts.push_back(numberField(
      IDC_OGL_VIEWPORT, lineOf("%d", static_cast<int>(s.maxViewportWidth))));
  f.texts.push_back(numberField(
      IDC_OGL_NUM_MRT, lineOf("%d", static_cast<int>(s.maxDrawBuffers))));
  // Formatted straight into the record's own array, so this field needs no temporary string. The
  // same flag picks the "0" text and the enabled state below, which keeps the two in step.
  FieldText tess{};
  tess.control = IDC_OGL_TESS_LEVEL;
  FormatTessLevel(tess.text, sizeof tess.text, s.tessellation,
                  s.maxTessGenLevel);
  f.texts.push_back(tess);
  f.tessLevelEnabled = s.tessellation;
  f.texts.push_back(numberField(
      IDC_OGL_EXTENSIONS, lineOf("%d", static_cast<int>(s.extensionCount))));
  f.texts.push_back(numberField(
      IDC_OGL_GL_EXT_LABEL,
      lineOf("# of GL extensions: %d", static_cast<int>(s.glExtensionCount))));
  f.texts.push_back(numberField(IDC_OGL_WGL_EXT_LABEL,
                                lineOf("# of WGL extensions: %d",
                                       static_cast<int>(s.wglExtensionCount))));
  f.capabilities = CapabilityLines(s);
  return f;
}

std::vector<std::string>
ExtensionListLines(ExtensionListMode mode,
                   const std::vector<std::string> &driverNames) {
  // Returns a copy of the driver's names; in the other mode driverNames is not looked at.
  if (mode == ExtensionListMode::Supported)
    return driverNames;
  std::vector<std::string> lines;
  // The table has no stored length: an entry with a null name ends it, and removing that entry
  // would let the loop run past the end.
  for (std::int32_t i = 0; kExtensionDatabase[i].name != nullptr; ++i)
    lines.emplace_back(kExtensionDatabase[i].name);
  return lines;
}

void FormatExtensionCount(char *out, std::size_t size, std::int32_t lines) {
  Karvexnm::formatTruncated(out, size, "Number of Extensions: %d",
                            static_cast<int>(lines));
}

void FormatExtensionListTitle(char *out, std::size_t size) {
  Karvexnm::formatTruncated(out, size, "%s OpenGL Extensions List",
                            kProgramName);
}

void FormatDriversVersion(char *out, std::size_t size, const char *driverText) {
  // A null pointer must not reach %s, so it is replaced by an empty string and the label stands
  // alone.
  Karvexnm::formatTruncated(out, size, "Drivers Version: %s",
                            driverText != nullptr ? driverText : "");
}

void CopySelectedExtension(char *out, std::size_t size, const char *text) {
  // Two limits apply, the caller's buffer size and 127 characters of text; null is treated as an
  // empty line.
  Karvexnm::copyTruncatedN(out, size, text != nullptr ? text : "", 127);
}

void FormatExtensionDetailTitle(char *out, std::size_t size) {
  Karvexnm::formatTruncated(out, size, "%s OpenGL Extension", kProgramName);
}

std::string MakerExtensionsPageAddress(const std::string &host) {
  // The path starts with its own slash, so a host that ends in one would give a double slash.
  return "http://" + host + kMakerExtensionsPagePath;
}
