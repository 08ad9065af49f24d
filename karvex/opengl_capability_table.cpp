/*
 * Keeps the OpenGL limits and feature flags as one static table and turns its rows into the text
 * that the consumers print. Chained builders describe a row in one place; on first use the rows
 * are copied into plain records with an index from flag number to row, and the pointers handed out
 * lead into that single copy. A consumer asks for its rows, which come sorted by its own place
 * numbers, then passes each with an OpenGLCaps record to a formatting function. Table order is
 * separate from those places and matters by itself, because some flag conditions read limits that
 * earlier rows fill.
 */
#include "karvex/opengl_capability_table.h"

#include <algorithm>
#include <cstdarg>

#include "karvex/opengl_extension_list.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

using C = OpenGLCaps;

// ---- Conditions of the flags that are more than one test ----

bool exposes(const GlFeatureInputs& in, const char* name) {
  // The callback is tested before it is called, so inputs without one expose nothing instead of
  // failing.
  return in.driverExposes && in.driverExposes(name);
}
bool listed(const GlFeatureInputs& in, const char* name) {
  // A null list counts as an empty one. This asks the library's own list and not the driver
  // callback, so a name can pass here and fail in exposes, or the reverse.
  return in.listed != nullptr && extensionListed(*in.listed, name);
}
// All three parts are needed together: a driver that exposes both extensions but has 2 texture
// units leaves the flag unset. The unit count is itself a row of the table, so that row has to
// stay ahead of this flag's row.
bool dot3Combine(const GlFeatureInputs& in) {
  return exposes(in, "GL_ARB_texture_env_combine") && exposes(in, "GL_ARB_texture_env_dot3") &&
         in.maxTextureUnits >= 3;
}
bool drawBuffers(const GlFeatureInputs& in) {
  // A limit of 1 is no gain over ordinary single-target rendering, so 8 passes and 1 does not. The
  // entry point is checked as well, because an exposed name alone gives no function to call.
  return exposes(in, "GL_ARB_draw_buffers") && in.maxDrawBuffers > 1 && in.drawBuffersEntryLoaded;
}
bool timerQuery(const GlFeatureInputs& in) {
  // The two alternatives ask different sources: the first needs both names from the driver
  // callback, the second is satisfied by one name in the library's list, even when the callback
  // exposes nothing.
  return (exposes(in, "GL_ARB_occlusion_query") && exposes(in, "GL_EXT_timer_query")) ||
         listed(in, "GL_ARB_timer_query");
}

// ---- Row builders: a limit or a flag, then what each consumer needs ----

struct Row {
  // The only state of a builder. The methods below are const and return a changed copy, so they
  // can be chained on a temporary in any order, and a call whose result is dropped changes
  // nothing.
  GlCapabilityRow r;

  // Places start at 1, since sortedRows skips a row whose place is 0. Only their relative order
  // counts, so a gap in the numbers is harmless.
  Row info(const char* key, std::int32_t place) const {
    Row b = *this;
    b.r.infoKey = key;
    b.r.infoPlace = place;
    return b;
  }
  // The label goes to the text report and the xml name to the attribute; a null one is written as
  // empty text. The show style affects the text form alone, so a Square row still has a single
  // number in its attribute.
  Row report(std::int32_t place, const char* label, const char* xml,
             GlReportShow show = GlReportShow::Plain) const {
    Row b = *this;
    b.r.reportPlace = place;
    b.r.reportLabel = label;
    b.r.xmlAttribute = xml;
    b.r.reportShow = show;
    return b;
  }
  // Places are counted per section, which is why TextureUnits, Glsl and Misc can each have a row
  // with place 1.
  Row page(GlPageSection section, std::int32_t place, const char* label = nullptr,
           GlPageShow show = GlPageShow::Plain) const {
    Row b = *this;
    b.r.pageSection = section;
    b.r.pagePlace = place;
    b.r.pageLabel = label;
    b.r.pageShow = show;
    return b;
  }
  // GlPageRows and GlPageLine do not look at this flag: they list and format the row either way,
  // so whoever draws the page has to test it before showing the line.
  Row onlyWith(GlFeatureFlag flag) const {
    Row b = *this;
    b.r.pageOnlyWith = flag;
    return b;
  }
  // These numbers are independent of the table order: the viewport row comes before the texture
  // units row but is value 17, while the latter is value 4.
  Row validation(std::int32_t value) const {
    Row b = *this;
    b.r.validationValue = value;
    return b;
  }
  // This only records the effect in the row; nothing here calls OpenGL.
  Row then(GlProbeEffect effect) const {
    Row b = *this;
    b.r.effect = effect;
    return b;
  }
};

// Value-initialisation leaves null pointers and zeros, but 0 is a valid flag number. Without the
// explicit kNoFlag values a plain limit would seem to wait for flag 0 and to be shown only when
// that flag is set.
GlCapabilityRow blank() {
  GlCapabilityRow r{};
  r.flag = kNoFlag;
  r.needs[0] = kNoFlag;
  r.needs[1] = kNoFlag;
  r.pageOnlyWith = kNoFlag;
  return r;
}

// Common part of the limit builders. It leaves i32, f32 and text null; the calling builder must
// set the one that matches the kind, because GlCapabilityValue picks the pointer by kind and
// yields 0 for a null one.
Row limit(GlCapKind kind, std::uint32_t glEnum, const char* glName, GlFeatureFlag need1,
          GlFeatureFlag need2) {
  Row b{blank()};
  b.r.kind = kind;
  b.r.glEnum = glEnum;
  b.r.glName = glName;
  b.r.needs[0] = need1;
  b.r.needs[1] = need2;
  return b;
}
// The field is a pointer to member, so the table can be built before any OpenGLCaps exists and the
// same row can read every such record.
Row I(std::uint32_t glEnum, const char* glName, std::int32_t C::*field,
      GlFeatureFlag need1 = kNoFlag, GlFeatureFlag need2 = kNoFlag) {
  Row b = limit(GlCapKind::Int, glEnum, glName, need1, need2);
  b.r.i32 = field;
  return b;
}
// Built as an Int row and then given its own kind, so the value still sits in i32 and is read like
// any other integer. The kind has to differ because GL_MAX_VIEWPORT_DIMS returns two integers, and
// a query straight into one int32 field would write past it.
Row Pair(std::uint32_t glEnum, const char* glName, std::int32_t C::*field) {
  Row b = I(glEnum, glName, field);
  b.r.kind = GlCapKind::FirstOfPair;
  return b;
}
Row F(std::uint32_t glEnum, const char* glName, float C::*field, GlFeatureFlag need) {
  Row b = limit(GlCapKind::Float, glEnum, glName, need, kNoFlag);
  b.r.f32 = field;
  return b;
}
// The parameter type accepts only arrays of exactly 256 characters, so a field of another size,
// such as glVersionText with 128, does not compile here.
Row G(std::uint32_t glEnum, const char* glName, char (C::*field)[256]) {
  Row b = limit(GlCapKind::Text, glEnum, glName, kNoFlag, kNoFlag);
  b.r.text = field;
  return b;
}

// Flag rows have no query: glEnum stays 0 and the field pointers stay null. The builders below add
// what their rule compares against.
Row flagRow(GlFeatureFlag flag, const char* name, GlFlagStep step, GlFlagRule rule) {
  Row b{blank()};
  b.r.kind = GlCapKind::Flag;
  b.r.flag = flag;
  b.r.glName = name;
  b.r.condition.step = step;
  b.r.condition.rule = rule;
  return b;
}
// A flag the probe sets with the limits when the driver exposes one of the extensions.
Row Exposed(GlFeatureFlag flag, const char* name, const char* a, const char* b = nullptr,
            const char* c = nullptr) {
  // The names are alternatives, and unused ones stay null. Texture rectangle support, for example,
  // is set by either the NV or the ARB name.
  Row r = flagRow(flag, name, GlFlagStep::Limits, GlFlagRule::ExposedAny);
  r.r.condition.names[0] = a;
  r.r.condition.names[1] = b;
  r.r.condition.names[2] = c;
  return r;
}
// ... when the library's own extension list holds the name.
Row Listed(GlFeatureFlag flag, const char* name, const char* extension) {
  Row r = flagRow(flag, name, GlFlagStep::Limits, GlFlagRule::Listed);
  r.r.condition.names[0] = extension;
  return r;
}
// ... when the version is at least major.minor.
Row AtLeast(GlFeatureFlag flag, const char* name, std::int32_t major, std::int32_t minor) {
  // Major and minor are compared as one version, so 2.0 satisfies 1.4 although its minor number is
  // lower.
  Row r = flagRow(flag, name, GlFlagStep::Limits, GlFlagRule::AtLeast);
  r.r.condition.major = major;
  r.r.condition.minor = minor;
  return r;
}
Row Custom(GlFeatureFlag flag, const char* name, bool (*test)(const GlFeatureInputs&),
           const char* needs) {
  // Here names[0] is a description in words, so code that looks names up as extensions has to
  // check the rule first.
  Row r = flagRow(flag, name, GlFlagStep::Limits, GlFlagRule::Custom);
  r.r.condition.custom = test;
  r.r.condition.names[0] = needs;
  return r;
}
// Set by the version read: the major version at least `major` and, for a
// minor above 0, the minor number of whatever major version at least `minor`.
Row Version(GlFeatureFlag flag, const char* name, std::int32_t major, std::int32_t minor) {
  // A minor of 0 needs no test of its own, so (3, 0) becomes a check of the major version only.
  // With (3, 1) both numbers are compared separately: 3.3 and 4.2 pass, 4.0 does not because 0 is
  // below 1.
  Row r = flagRow(flag, name, GlFlagStep::Version,
                  minor == 0 ? GlFlagRule::MajorAtLeast : GlFlagRule::MajorAndMinor);
  r.r.condition.major = major;
  r.r.condition.minor = minor;
  return r;
}
// The row exists so that GlFlagRow can still give a name for a flag number that has no condition.
Row Never(GlFeatureFlag flag, const char* name) {
  return flagRow(flag, name, GlFlagStep::Never, GlFlagRule::None);
}

using S = GlPageSection;

// In the probe's order (see the header); the version flags and the flags
// that are never set last.
const Row kRows[] = {
    Listed(kFlagTessellationShader, "kFlagTessellationShader", "GL_ARB_tessellation_shader"),
    I(0x8E81, "GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS", &C::maxTessControlTextureUnits,
      kFlagTessellationShader)
        .info("gl.max_tess_control_texture_units", 21)
        .page(S::TextureUnits, 3),
    I(0x8E82, "GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS", &C::maxTessEvaluationTextureUnits,
      kFlagTessellationShader)
        .info("gl.max_tess_evaluation_texture_units", 22)
        .page(S::TextureUnits, 4),
    I(0x8E7E, "GL_MAX_TESS_GEN_LEVEL", &C::maxTessGenLevel, kFlagTessellationShader)
        .info("gl.max_tess_gen_level", 23),
    I(0x8E7F, "GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS", &C::maxTessControlUniformComponents,
      kFlagTessellationShader)
        .info("gl.max_tess_control_uniform_components", 24)
        .page(S::Glsl, 4)
        .onlyWith(kFlagTessellationShader),
    I(0x8E80, "GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS", &C::maxTessEvaluationUniformComponents,
      kFlagTessellationShader)
        .info("gl.max_tess_evaluation_uniform_components", 25)
        .page(S::Glsl, 5)
        .onlyWith(kFlagTessellationShader),
    Pair(0x0D3A, "GL_MAX_VIEWPORT_DIMS", &C::maxViewportWidth)
        .info("gl.max_viewport_width", 15)
        .report(9, "Max Viewport Size", "max_viewport_size", GlReportShow::Square)
        .validation(17),
    Exposed(kFlagMultitexture, "kFlagMultitexture", "GL_ARB_multitexture"),
    I(0x84E2, "GL_MAX_TEXTURE_UNITS", &C::maxTextureUnits)
        .info("gl.max_texture_units", 1)
        .report(1, "ARB Texture Units", "arb_texture_units")
        .page(S::TextureUnits, 1)
        .validation(4),
    I(0x0D33, "GL_MAX_TEXTURE_SIZE", &C::maxTextureSize)
        .info("gl.max_texture_size", 2)
        .report(5, "Max Texture Size", "max_texture_size", GlReportShow::Square)
        .page(S::Misc, 1)
        .validation(16),
    I(0x8B4C, "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS", &C::maxVertexTextureImageUnits)
        .info("gl.max_vertex_texture_units", 3)
        .report(2, "Vertex Shader Texture Units", "vertex_texture_units")
        .page(S::TextureUnits, 2)
        .validation(5),
    I(0x8872, "GL_MAX_TEXTURE_IMAGE_UNITS", &C::maxTextureImageUnits)
        .info("gl.max_pixel_texture_units", 4)
        .report(3, "Pixel Shader Texture Units", "pixel_texture_units")
        .page(S::TextureUnits, 6)
        .validation(6),
    Exposed(kFlagAnisotropicFiltering, "kFlagAnisotropicFiltering",
            "GL_EXT_texture_filter_anisotropic"),
    F(0x84FF, "GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT", &C::maxAnisotropy, kFlagAnisotropicFiltering)
        .info("gl.max_anisotropy", 6)
        .report(6, "Max Anisotropic Filtering Value", "anisotropy", GlReportShow::Times)
        .page(S::Misc, 2, "GL_MAX_TEXTURE_MAX_ANISOTROPY"),
    AtLeast(kFlagGl14, "kFlagGl14", 1, 4),
    AtLeast(kFlagGl13, "kFlagGl13", 1, 3),
    Custom(kFlagDot3Combine, "kFlagDot3Combine", dot3Combine,
           "GL_ARB_texture_env_combine, GL_ARB_texture_env_dot3, 3 texture units"),
    Exposed(kFlagSeparateSpecularColor, "kFlagSeparateSpecularColor",
            "GL_EXT_separate_specular_color")
        .then(GlProbeEffect::SeparateSpecularLighting),
    Exposed(kFlagVertexBufferObject, "kFlagVertexBufferObject", "GL_ARB_vertex_buffer_object"),
    AtLeast(kFlagGl20, "kFlagGl20", 2, 0),
    Exposed(kFlagShadingLanguage100, "kFlagShadingLanguage100", "GL_ARB_shading_language_100"),
    I(0x8B4A, "GL_MAX_VERTEX_UNIFORM_COMPONENTS", &C::maxVertexUniformComponents,
      kFlagShadingLanguage100, kFlagGl20)
        .info("gl.max_vertex_uniform_components", 8)
        .report(10, "Max Vertex Uniform Components", "max_vertex_uniform_components")
        .page(S::Glsl, 3)
        .validation(19),
    I(0x8B49, "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS", &C::maxFragmentUniformComponents,
      kFlagShadingLanguage100, kFlagGl20)
        .info("gl.max_fragment_uniform_components", 9)
        .report(11, "Max Fragment Uniform Components", "max_fragment_uniform_components")
        .page(S::Glsl, 7)
        .validation(20),
    I(0x8DDF, "GL_MAX_GEOMETRY_UNIFORM_COMPONENTS", &C::maxGeometryUniformComponents,
      kFlagShadingLanguage100, kFlagGl20)
        .info("gl.max_geometry_uniform_components", 10)
        .report(12, "Max Geometry Uniform Components", "max_geometry_uniform_components")
        .page(S::Glsl, 6)
        .validation(21),
    I(0x8B4B, "GL_MAX_VARYING_FLOATS", &C::maxVaryingFloats, kFlagShadingLanguage100, kFlagGl20)
        .info("gl.max_varying_floats", 11)
        .report(13, "Max Varying Float", "max_varying_float")
        .page(S::Glsl, 1),
    I(0x8869, "GL_MAX_VERTEX_ATTRIBS", &C::maxVertexAttribs, kFlagShadingLanguage100, kFlagGl20)
        .info("gl.max_vertex_attribs", 12)
        .page(S::Glsl, 2),
    G(0x8B8C, "GL_SHADING_LANGUAGE_VERSION", &C::glslVersionText),
    Exposed(kFlagStencilWrap, "kFlagStencilWrap", "GL_EXT_stencil_wrap"),
    Exposed(kFlagStencilTwoSide, "kFlagStencilTwoSide", "GL_EXT_stencil_two_side"),
    Exposed(kFlagSeparateStencil, "kFlagSeparateStencil", "GL_ATI_separate_stencil"),
    Exposed(kFlagDepthClamp, "kFlagDepthClamp", "GL_NV_depth_clamp"),
    Exposed(kFlagPointSprite, "kFlagPointSprite", "GL_ARB_point_sprite"),
    F(0x8127, "GL_POINT_SIZE_MAX", &C::maxPointSize, kFlagPointSprite)
        .then(GlProbeEffect::PointSizeRange)
        .info("gl.max_point_size", 13)
        .report(7, "Max Point Sprite Size", "point_sprite_size")
        .page(S::Misc, 4, "GL_POINT_SIZE_MAX (point sprite)"),
    Exposed(kFlagPixelBufferObject, "kFlagPixelBufferObject", "GL_ARB_pixel_buffer_object")
        .report(19, "Pixel Buffer Objects (PBO) Support", "pbo"),
    Exposed(kFlagFramebufferObject, "kFlagFramebufferObject", "GL_EXT_framebuffer_object")
        .report(17, "Frame Buffer Objects (FBO) Support", "fbo"),
    Exposed(kFlagTextureCompression, "kFlagTextureCompression", "GL_ARB_texture_compression"),
    Exposed(kFlagS3tcCompression, "kFlagS3tcCompression", "GL_EXT_texture_compression_s3tc")
        .report(20, "S3TC Texture Compression Support", "s3tc"),
    Listed(kFlag3dcCompression, "kFlag3dcCompression", "GL_ATI_texture_compression_3dc")
        .report(21, "ATI 3Dc Texture Compression Support", "ati_3dc"),
    Exposed(kFlagNonPowerOfTwoTextures, "kFlagNonPowerOfTwoTextures",
            "GL_ARB_texture_non_power_of_two"),
    Exposed(kFlagTextureRectangle, "kFlagTextureRectangle", "GL_NV_texture_rectangle",
            "GL_ARB_texture_rectangle")
        .report(22, "Texture Rectangle Support", "texture_rectangle"),
    Exposed(kFlagFloatTextures, "kFlagFloatTextures", "GL_ARB_texture_float",
            "GL_ATI_texture_float", "GL_NV_float_buffer")
        .report(23, "Floating Point Textures Support", "floating_texture"),
    Exposed(kFlagBindableUniform, "kFlagBindableUniform", "GL_EXT_bindable_uniform"),
    I(0x8DE2, "GL_MAX_VERTEX_BINDABLE_UNIFORMS_EXT", &C::maxVertexBindableUniforms,
      kFlagBindableUniform)
        .info("gl.max_vertex_bindable_uniforms", 18)
        .report(14, "Max Vertex Bindable Uniforms", "max_vertex_bindable_uniforms"),
    I(0x8DE3, "GL_MAX_FRAGMENT_BINDABLE_UNIFORMS_EXT", &C::maxFragmentBindableUniforms,
      kFlagBindableUniform)
        .info("gl.max_fragment_bindable_uniforms", 19)
        .report(15, "Max Fragment Bindable Uniforms", "max_fragment_bindable_uniforms"),
    I(0x8DE4, "GL_MAX_GEOMETRY_BINDABLE_UNIFORMS_EXT", &C::maxGeometryBindableUniforms,
      kFlagBindableUniform)
        .info("gl.max_geometry_bindable_uniforms", 20)
        .report(16, "Max Geometry Bindable Uniforms", "max_geometry_bindable_uniforms"),
    Exposed(kFlagGeometryShader4, "kFlagGeometryShader4", "GL_EXT_geometry_shader4")
        .page(S::Misc, 8, "Geometry shader"),
    I(0x8C29, "GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS_EXT", &C::maxGeometryTextureImageUnits,
      kFlagGeometryShader4)
        .info("gl.max_geometry_texture_units", 5)
        .report(4, "Geometry Shader Texture Units", "geometry_texture_units")
        .page(S::TextureUnits, 5, "GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS")
        .validation(7),
    Exposed(kFlagArrayTextures, "kFlagArrayTextures", "GL_EXT_texture_array"),
    I(0x88FF, "GL_MAX_ARRAY_TEXTURE_LAYERS_EXT", &C::maxArrayTextureLayers, kFlagArrayTextures)
        .info("gl.max_array_texture_layers", 16)
        .page(S::Misc, 5, "GL_MAX_ARRAY_TEXTURE_LAYERS"),
    Exposed(kFlagBufferTextures, "kFlagBufferTextures", "GL_EXT_texture_buffer_object"),
    I(0x8C2B, "GL_MAX_TEXTURE_BUFFER_SIZE_EXT", &C::maxTextureBufferSize, kFlagBufferTextures)
        .info("gl.max_texture_buffer_size", 17)
        .page(S::Misc, 6, "GL_MAX_TEXTURE_BUFFER_SIZE", GlPageShow::MTexels),
    Exposed(kFlagDrawInstanced, "kFlagDrawInstanced", "GL_EXT_draw_instanced",
            "GL_ARB_draw_instanced")
        .page(S::Misc, 7, "Hw Geometry Instancing"),
    Exposed(kFlagGpuShader4, "kFlagGpuShader4", "GL_EXT_gpu_shader4")
        .page(S::Misc, 9, "GLSL - Shader Model 4.0"),
    Listed(kFlagGpuShader5, "kFlagGpuShader5", "GL_ARB_gpu_shader5")
        .page(S::Misc, 10, "GLSL - Shader Model 5.0"),
    I(0x8824, "GL_MAX_DRAW_BUFFERS", &C::maxDrawBuffers)
        .info("gl.max_draw_buffers", 7)
        .report(18, "Multiple Render Targets / Max draw buffers", "max_mrt_draw_buffers")
        .validation(18),
    Custom(kFlagDrawBuffers, "kFlagDrawBuffers", drawBuffers,
           "GL_ARB_draw_buffers, more than 1 draw buffer, glDrawBuffers"),
    Exposed(kFlagOcclusionQuery, "kFlagOcclusionQuery", "GL_ARB_occlusion_query"),
    Custom(kFlagTimerQuery, "kFlagTimerQuery", timerQuery,
           "GL_ARB_occlusion_query and GL_EXT_timer_query, or GL_ARB_timer_query listed"),
    I(0x0D31, "GL_MAX_LIGHTS", &C::maxLights)
        .info("gl.max_lights", 14)
        .report(8, "Max Dynamic Lights", "num_dynamic_lights")
        .page(S::Misc, 3),

    Version(kFlagMajor2, "kFlagMajor2", 2, 0),
    Version(kFlagMajor3, "kFlagMajor3", 3, 0),
    Version(kFlagMajor3Minor1, "kFlagMajor3Minor1", 3, 1),
    Version(kFlagMajor3Minor2, "kFlagMajor3Minor2", 3, 2),
    Version(kFlagMajor3Minor3, "kFlagMajor3Minor3", 3, 3),
    Version(kFlagMajor4, "kFlagMajor4", 4, 0),
    Version(kFlagMajor4Minor1, "kFlagMajor4Minor1", 4, 1),
    Never(kFlagUnused0, "kFlagUnused0"),
    Never(kFlagUnused1, "kFlagUnused1"),
    Never(kFlagUnused4, "kFlagUnused4"),
    Never(kFlagUnused12, "kFlagUnused12"),
    Never(kFlagUnused16, "kFlagUnused16"),
    Never(kFlagUnused34, "kFlagUnused34"),
    Never(kFlagUnused35, "kFlagUnused35"),
    Never(kFlagUnused40, "kFlagUnused40"),
};

// Taken from the array itself, so a new row is counted without further changes.
constexpr std::size_t kRowCount = sizeof kRows / sizeof kRows[0];
// sortedRows drops rows that do not fit its list without reporting it. This check stops the build
// before the table can grow large enough for that to happen.
static_assert(kRowCount <= sizeof(GlRowList::rows) / sizeof(GlRowList::rows[0]),
              "a consumer's row list holds every row");

// The plain rows, and the flag rows by number.
struct Tables {
  // The index below points into this array, so a copied Tables would still refer to the original's
  // rows. Use the one object that tables() returns by reference.
  GlCapabilityRow rows[kRowCount];
  // An entry stays null when no row describes that flag number.
  const GlCapabilityRow* byFlag[kFeatureFlagCount] = {};
  Tables() {
    for (std::size_t i = 0; i < kRowCount; ++i) {
      rows[i] = kRows[i].r;
      // The kind is tested first because limit rows carry kNoFlag, and the range test keeps the
      // write inside byFlag. If two rows named the same flag, the later one would win.
      if (rows[i].kind == GlCapKind::Flag && rows[i].flag >= 0 && rows[i].flag < kFeatureFlagCount) {
        byFlag[rows[i].flag] = &rows[i];
      }
    }
  }
};

const Tables& tables() {
  // Built on the first call, with concurrent first calls waiting for it, as the language
  // guarantees for local statics. It lasts until the program exits, so row pointers can be kept
  // without owning them.
  static const Tables t;
  return t;
}

// The attribute lets the compiler check the arguments against the format: argument 1 is the format
// and the values start at argument 2.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...) {
  // Room for 127 characters and the terminator. Page lines pass through here complete with their
  // label, while report lines format only the value and add the label outside this limit.
  char buffer[128];
  std::va_list args;
  va_start(args, format);
  formatTruncatedV(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace

// The count pointer is written unconditionally and must not be null. The rows belong to the static
// table, so the caller must not free them.
const GlCapabilityRow* GlCapabilityRows(std::size_t* count) {
  *count = kRowCount;
  return tables().rows;
}

const GlCapabilityRow* GlFlagRow(std::int32_t flag) {
  // Null has two causes, a number outside the range and a number without a row, so callers have to
  // check the result even for a valid flag.
  if (flag < 0 || flag >= kFeatureFlagCount) return nullptr;
  return tables().byFlag[flag];
}

namespace {

// Selects rows by one place field and sorts them by it; section None means no filter by section.
// For TextureUnits the table order gives places 3, 4, 1, 2, 6, 5, and the list comes back as 1 to
// 6, starting with GL_MAX_TEXTURE_UNITS.
GlRowList sortedRows(std::int32_t GlCapabilityRow::*place, GlPageSection section) {
  GlRowList list{};
  std::size_t count = 0;
  const GlCapabilityRow* rows = GlCapabilityRows(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (rows[i].*place == 0) continue;
    if (section != GlPageSection::None && rows[i].pageSection != section) continue;
    if (list.count < sizeof list.rows / sizeof list.rows[0]) list.rows[list.count++] = &rows[i];
  }
  // A stable sort keeps rows with equal places in table order, so the output does not vary between
  // library implementations.
  std::stable_sort(list.rows, list.rows + list.count,
                   [place](const GlCapabilityRow* a, const GlCapabilityRow* b) {
                     return a->*place < b->*place;
                   });
  return list;
}

}  // namespace

GlRowList GlRowsFor(GlConsumer consumer) {
  // Any value other than Info selects the report's order. Passing None leaves the page section out
  // of the choice.
  return sortedRows(consumer == GlConsumer::Info ? &GlCapabilityRow::infoPlace
                                                 : &GlCapabilityRow::reportPlace,
                    GlPageSection::None);
}

GlRowList GlPageRows(GlPageSection section) {
  // Answered here because sortedRows takes None as "no filter" and would mix the rows of all
  // sections, whose places overlap.
  if (section == GlPageSection::None) return GlRowList{};
  return sortedRows(&GlCapabilityRow::pagePlace, section);
}

// GlCapabilityValue returns a double for every kind, so a caller that prints the value itself
// needs this to choose between an integer and a decimal format.
bool GlCapabilityIsFloat(const GlCapabilityRow& row) { return row.kind == GlCapKind::Float; }

// One return type serves all kinds without loss: a double holds every int32 and every float
// exactly, so the casts back to int below restore the original number.
double GlCapabilityValue(const GlCapabilityRow& row, const OpenGLCaps& gl) {
  switch (row.kind) {
    case GlCapKind::Int:
    case GlCapKind::FirstOfPair: return row.i32 != nullptr ? gl.*row.i32 : 0;
    case GlCapKind::Float: return row.f32 != nullptr ? static_cast<double>(gl.*row.f32) : 0.0;
    case GlCapKind::Flag:
      // The range test comes before the array access, and the conditional applies to the whole
      // chain. Any nonzero byte is reported as 1.
      return row.flag >= 0 && row.flag < kFeatureFlagCount && gl.featureFlags[row.flag] != 0 ? 1
                                                                                            : 0;
    // Text has no numeric value and falls through to the 0 below.
    case GlCapKind::Text: break;
  }
  return 0;
}

// A texture size of 8192 gives "- Max Texture Size: 8192x8192", an anisotropy of 16 gives "- Max
// Anisotropic Filtering Value: X16.0", and a set flag gives "- S3TC Texture Compression
// Support:[yes]", with no space after the colon.
std::string GlReportTextLine(const GlCapabilityRow& row, const OpenGLCaps& gl) {
  const double v = GlCapabilityValue(row, gl);
  const std::string head = std::string("- ") + (row.reportLabel != nullptr ? row.reportLabel : "");
  if (row.kind == GlCapKind::Flag) return head + ":[" + (v != 0 ? "yes" : "no") + "]";
  if (row.kind == GlCapKind::Float) {
    return head + ": " + formatted(row.reportShow == GlReportShow::Times ? "X%.1f" : "%.1f", v);
  }
  const int n = static_cast<int>(v);
  // Square prints the same number twice, because the record keeps only one side, even for the
  // viewport.
  return head + ": " + (row.reportShow == GlReportShow::Square ? formatted("%dx%d", n, n)
                                                               : formatted("%d", n));
}

// The value is always a number, "yes" or "no", so it needs no XML escaping. A texture size of 8192
// becomes max_texture_size="8192", without the doubled form of the text report.
std::string GlReportXmlAttribute(const GlCapabilityRow& row, const OpenGLCaps& gl) {
  const double v = GlCapabilityValue(row, gl);
  // The leading line break and tabs put each attribute on its own line, so fragments can be joined
  // without a separator.
  const std::string head = std::string("\n\t\t\t") + (row.xmlAttribute != nullptr ? row.xmlAttribute : "") + "=\"";
  if (row.kind == GlCapKind::Flag) return head + (v != 0 ? "yes" : "no") + "\"";
  // A float attribute holds its integer part.
  return head + formatted("%d", static_cast<int>(v)) + "\"";
}

std::string GlPageLine(const GlCapabilityRow& row, const OpenGLCaps& gl) {
  // Without a page label the GL name is shown. For a flag row that would be the constant's name,
  // so flag rows on the page should be given a label.
  const char* label = row.pageLabel != nullptr ? row.pageLabel : row.glName;
  const double v = GlCapabilityValue(row, gl);
  if (row.kind == GlCapKind::Flag) return formatted("%s: %s", label, v != 0 ? "YES" : "NO");
  if (row.kind == GlCapKind::Float) return formatted("%s: %.1f", label, v);
  const int n = static_cast<int>(v);
  if (row.pageShow == GlPageShow::MTexels) {
    // Shifting by 20 divides by 1048576 and drops the remainder: 134217728 shows as 128 MTexels,
    // and 65536 shows as 0.
    return formatted("%s: %d (%d MTexels)", label, n, n >> 20);
  }
  return formatted("%s: %d", label, n);
}

}  // namespace Karvexnm
