// Texts of the OpenGL page, the extension list window and the detail dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "karvex/opengl_feature_flags.h"
#include "orvanta/app/pages/extension_database.h"
#include "orvanta/app/pages/opengl_page_texts.h"
#include "orvanta/resources/opengl_page_ids.h"

namespace {

// The snapshot that the page tests compare against, or change in a copy. Values in one group
// differ from each other, so that a line reading its neighbour's field shows up as a wrong number.
OpenGlPageSnapshot sample() {
  OpenGlPageSnapshot s;
  s.renderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
  s.versionText = "4.5 (Compatibility Profile) Mesa 22.3.6";
  s.glslVersionText = "4.50";
  s.gl.maxTextureSize = 16384;
  s.gl.maxViewportWidth = 16384;
  s.gl.maxDrawBuffers = 8;
  s.gl.maxTessGenLevel = 64;
  s.extensionCount = 250;
  s.glExtensionCount = 230;
  s.wglExtensionCount = 20;
  // Six texture unit limits, each with its own value: 8, then 32 to 36.
  s.gl.maxTextureUnits = 8;
  s.gl.maxVertexTextureImageUnits = 32;
  s.gl.maxTessControlTextureUnits = 33;
  s.gl.maxTessEvaluationTextureUnits = 34;
  s.gl.maxGeometryTextureImageUnits = 35;
  s.gl.maxTextureImageUnits = 36;
  s.gl.maxVaryingFloats = 128;
  s.gl.maxVertexAttribs = 16;
  // The uniform limits run from 4096 to 4100 for the same reason.
  s.gl.maxVertexUniformComponents = 4096;
  s.gl.maxTessControlUniformComponents = 4097;
  s.gl.maxTessEvaluationUniformComponents = 4098;
  s.gl.maxGeometryUniformComponents = 4099;
  s.gl.maxFragmentUniformComponents = 4100;
  // Each entry gives one "- AA: nX MSAA" line, in the order of this list.
  s.msaaSamples = {2, 4, 8};
  s.gl.maxAnisotropy = 16.0f;
  s.gl.maxPointSize = 255.5f;
  s.gl.maxLights = 8;
  s.gl.maxArrayTextureLayers = 2048;
  s.gl.maxTextureBufferSize = 134217728;
  s.gl.featureFlags[Karvexnm::kFlagTessellationShader] = true;
  // This flag and the next three alternate between true and false, as their four lines stand next
  // to each other on the page. Two swapped lines would then read differently.
  s.gl.featureFlags[Karvexnm::kFlagDrawInstanced] = true;
  s.gl.featureFlags[Karvexnm::kFlagGeometryShader4] = false;
  s.gl.featureFlags[Karvexnm::kFlagGpuShader4] = true;
  s.gl.featureFlags[Karvexnm::kFlagGpuShader5] = false;
  return s;
}

// Returns the text of the first entry for the control, or null when the fill has none. The pointer
// comes out of the fill, so the fill has to stay alive while the text is used.
const char *textOf(const OpenGlPageFill &f, std::int32_t control) {
  for (const FieldText &t : f.texts)
    if (t.control == control)
      return t.text;
  return nullptr;
}

TEST(OpenGlPageTexts, FieldsCarryTheProbeValues) {
  const OpenGlPageFill f = OpenGlPageFillFor(sample());
  struct Case {
    std::int32_t control;
    const char *text;
  };
  // The viewport field shows the width alone, so one number is expected there. The tessellation
  // level is an integer in the snapshot but appears with one decimal, 64 as "64.0".
  const Case cases[] = {
      {IDC_OGL_RENDERER, "llvmpipe (LLVM 15.0.6, 256 bits)"},
      {IDC_OGL_VERSION, "4.5 (Compatibility Profile) Mesa 22.3.6"},
      {IDC_OGL_GLSL_VERSION, "4.50"},
      {IDC_OGL_TEXTURE_SIZE, "16384"},
      {IDC_OGL_VIEWPORT, "16384"},
      {IDC_OGL_NUM_MRT, "8"},
      {IDC_OGL_TESS_LEVEL, "64.0"},
      {IDC_OGL_EXTENSIONS, "250"},
      {IDC_OGL_GL_EXT_LABEL, "# of GL extensions: 230"},
      {IDC_OGL_WGL_EXT_LABEL, "# of WGL extensions: 20"},
  };
  for (const Case &c : cases) {
    // Tells a control that got no entry apart from one with the wrong text, and names the control
    // in the failure.
    ASSERT_NE(textOf(f, c.control), nullptr) << c.control;
    EXPECT_STREQ(textOf(f, c.control), c.text) << c.control;
  }
  EXPECT_TRUE(f.tessLevelEnabled);
}

TEST(OpenGlPageTexts, TessLevelIsConvertedBeforeTheFloatFormat) {
  char out[32];
  // Passing the integer itself to "%.1f" would print garbage (often 0.0).
  FormatTessLevel(out, sizeof out, true, 64);
  EXPECT_STREQ(out, "64.0");
  FormatTessLevel(out, sizeof out, true, 1);
  EXPECT_STREQ(out, "1.0");
  // Without tessellation the level is ignored: 64 gives a plain "0", with no decimal.
  FormatTessLevel(out, sizeof out, false, 64);
  EXPECT_STREQ(out, "0");
}

TEST(OpenGlPageTexts, CapabilityListWithTessellation) {
  // The whole list is compared, so the order of sections and lines counts as well as their texts.
  // An empty string closes each section except the last; a new capability line has to be added
  // here at its exact position.
  const std::vector<std::string> expected = {
      ">>>>>>>>>>>>>>>>>>>>>>>>> Texture units",
      "GL_MAX_TEXTURE_UNITS: 8",
      "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS: 32",
      "GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS: 33",
      "GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS: 34",
      "GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS: 35",
      "GL_MAX_TEXTURE_IMAGE_UNITS: 36",
      "",
      ">>>>>>>>>>>>>>>>>>>>>>>>> GLSL",
      "GL_MAX_VARYING_FLOATS: 128",
      "GL_MAX_VERTEX_ATTRIBS: 16",
      "GL_MAX_VERTEX_UNIFORM_COMPONENTS: 4096",
      "GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS: 4097",
      "GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS: 4098",
      "GL_MAX_GEOMETRY_UNIFORM_COMPONENTS: 4099",
      "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS: 4100",
      "",
      ">>>>>>>>>>>>>>>>>>>>>>>>> Anti Aliasing",
      "- AA: 2X MSAA",
      "- AA: 4X MSAA",
      "- AA: 8X MSAA",
      "",
      ">>>>>>>>>>>>>>>>>>>>>>>>> Misc caps",
      "GL_MAX_TEXTURE_SIZE: 16384",
      "GL_MAX_TEXTURE_MAX_ANISOTROPY: 16.0",
      "GL_MAX_LIGHTS: 8",
      "GL_POINT_SIZE_MAX (point sprite): 255.5",
      "GL_MAX_ARRAY_TEXTURE_LAYERS: 2048",
      "GL_MAX_TEXTURE_BUFFER_SIZE: 134217728 (128 MTexels)",
      "Hw Geometry Instancing: YES",
      "Geometry shader: NO",
      "GLSL - Shader Model 4.0: YES",
      "GLSL - Shader Model 5.0: NO",
  };
  EXPECT_EQ(CapabilityLines(sample()), expected);
}

TEST(OpenGlPageTexts, WithoutTessellationOrMultisampling) {
  OpenGlPageSnapshot s = sample();
  // maxTessGenLevel stays 64, so the "0" expected below has to come from this flag and not from a
  // missing level.
  s.gl.featureFlags[Karvexnm::kFlagTessellationShader] = false;
  // Zeroed so that the two texture unit lines can be recognised by their value; they are expected
  // with 0 and not left out.
  s.gl.maxTessControlTextureUnits = 0;
  s.gl.maxTessEvaluationTextureUnits = 0;
  s.msaaSamples.clear();
  const OpenGlPageFill f = OpenGlPageFillFor(s);
  EXPECT_FALSE(f.tessLevelEnabled);
  EXPECT_STREQ(textOf(f, IDC_OGL_TESS_LEVEL), "0");
  const std::vector<std::string> &l = f.capabilities;
  // Texture-unit lines stay (with the probe's values); the uniform lines go.
  EXPECT_NE(std::find(l.begin(), l.end(),
                      "GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS: 0"),
            l.end());
  EXPECT_NE(std::find(l.begin(), l.end(),
                      "GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS: 0"),
            l.end());
  // rfind with position 0 looks at the start of the line alone, so a result of 0 means that the
  // line begins with the prefix. The number after it does not matter.
  for (const std::string &line : l) {
    EXPECT_NE(line.rfind("GL_MAX_TESS_CONTROL_UNIFORM", 0), 0u) << line;
    EXPECT_NE(line.rfind("GL_MAX_TESS_EVALUATION_UNIFORM", 0), 0u) << line;
  }
  // The heading is followed directly by the empty line.
  const auto heading =
      std::find(l.begin(), l.end(), ">>>>>>>>>>>>>>>>>>>>>>>>> Anti Aliasing");
  // Both iterators are checked before the line after the heading is read.
  ASSERT_NE(heading, l.end());
  ASSERT_NE(heading + 1, l.end());
  EXPECT_EQ(*(heading + 1), "");
  // The difference is the two tessellation uniform lines and the three MSAA lines. Counting from
  // the full sample also shows that nothing else disappeared, and keeps the check valid when other
  // lines are added to both.
  EXPECT_EQ(l.size(), CapabilityLines(sample()).size() - 2 - 3);
}

TEST(ExtensionListTexts, SupportedModeKeepsTheDriverOrderDatabaseModeHas305) {
  const std::vector<std::string> driver = {"GL_ARB_multitexture", "GL_EXT_bgra",
                                           "WGL_EXT_swap_control"};
  // In this mode the driver's list comes back unchanged, the WGL name included.
  EXPECT_EQ(ExtensionListLines(ExtensionListMode::Supported, driver), driver);
  const std::vector<std::string> all =
      ExtensionListLines(ExtensionListMode::Database, driver);
  // Asserted because fixed indices up to 169 are read next. The driver list passed in has three
  // names, so the 305 lines cannot have come from it.
  ASSERT_EQ(all.size(), 305u);
  EXPECT_EQ(all.front(), "GL_3DFX_texture_compression_FXT1");
  // The same name stands at 21 and again at 36. The list is not freed of duplicates; dropping one
  // would shift the later indices and change the count of 305.
  EXPECT_EQ(all[21], "GL_ARB_instanced_arrays");
  EXPECT_EQ(all[36], "GL_ARB_instanced_arrays");
  EXPECT_EQ(all[169], "GL_EXT_shared_texture_palette "); // shown as listed
  EXPECT_EQ(all.back(), "WGL_NV_video_out");
}

TEST(ExtensionListTexts, CaptionsAndCountLine) {
  char out[256];
  FormatExtensionCount(out, sizeof out, 305);
  EXPECT_STREQ(out, "Number of Extensions: 305");
  FormatExtensionListTitle(out, sizeof out);
  EXPECT_STREQ(out, "Orvanta OpenGL Extensions List");
  FormatExtensionDetailTitle(out, sizeof out);
  EXPECT_STREQ(out, "Orvanta OpenGL Extension");
  FormatDriversVersion(out, sizeof out, "31.0.15.5222");
  EXPECT_STREQ(out, "Drivers Version: 31.0.15.5222");
  // A null version leaves the label with nothing behind it.
  FormatDriversVersion(out, sizeof out, nullptr);
  EXPECT_STREQ(out, "Drivers Version: ");
  // The function is given a bare host name and adds both the scheme and the path.
  EXPECT_EQ(MakerExtensionsPageAddress("www.pelwick.example"),
            "http://www.pelwick.example/opengl-extensions/");
}

TEST(ExtensionListTexts, SelectedNameKeepsAtMost127Characters) {
  char out[128];
  // Longer than the buffer, so 127 characters and the terminator fill all 128 bytes.
  const std::string longLine(300, 'G');
  CopySelectedExtension(out, sizeof out, longLine.c_str());
  EXPECT_EQ(std::strlen(out), 127u);
  // The cut follows the size passed in, not a fixed 127: eight bytes hold "GL_ARB_" and the
  // terminator.
  char small[8];
  CopySelectedExtension(small, sizeof small, "GL_ARB_multitexture");
  EXPECT_STREQ(small, "GL_ARB_");
  // The trailing blank must survive, since some names in the database end in one and the copy has
  // to equal the listed line.
  CopySelectedExtension(out, sizeof out, "GL_NV_point_sprite ");
  EXPECT_STREQ(out, "GL_NV_point_sprite ");
}

} // namespace
