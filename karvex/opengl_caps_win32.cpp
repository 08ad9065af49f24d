// Reads OpenGLCaps on the library's current context: the extension list, the
// version, vendor and renderer, every limit and the feature flags.
#include <GL/glew.h>
#include <GL/wglew.h>

#include <cstring>

#include "karvex/gl_error_drain_win32.h"
#include "karvex/opengl_capability_table.h"
#include "karvex/opengl_extension_list.h"
#include "karvex/opengl_feature_flags.h"
#include "karvex/opengl_probe_win32.h"
#include "karvex/opengl_version.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

// glGetString gives null on an error or without a current context, so callers must allow for a
// null result.
const char* glText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

// The value starts at 0 because glGetIntegerv writes nothing when the context rejects the name. An
// unknown limit therefore reads as 0 and leaves a GL error queued.
std::int32_t getInt(GLenum name) {
  GLint v = 0;
  glGetIntegerv(name, &v);
  return v;
}

float getFloat(GLenum name) {
  GLfloat v = 0.0f;
  glGetFloatv(name, &v);
  return v;
}

// The extensions whose flags follow what the extension loader reports.
struct LoaderExtension {
  const char* name;
  // Points at the loader's own variable instead of copying it, because GLEW fills these variables
  // at run time, after this table has been set up.
  const GLboolean* reported;
};

// Builds the name and the variable from one token, so the two cannot drift apart: ARB_multitexture
// becomes "GL_ARB_multitexture" and &__GLEW_ARB_multitexture.
#define KARVEX_GLEW_EXTENSION(ext) {"GL_" #ext, &__GLEW_##ext}
const LoaderExtension kLoaderExtensions[] = {
    KARVEX_GLEW_EXTENSION(EXT_texture_filter_anisotropic),
    KARVEX_GLEW_EXTENSION(EXT_separate_specular_color),
    KARVEX_GLEW_EXTENSION(ARB_multitexture),
    KARVEX_GLEW_EXTENSION(ARB_texture_env_combine),
    KARVEX_GLEW_EXTENSION(ARB_texture_env_dot3),
    KARVEX_GLEW_EXTENSION(EXT_stencil_two_side),
    KARVEX_GLEW_EXTENSION(NV_depth_clamp),
    KARVEX_GLEW_EXTENSION(ARB_texture_compression),
    KARVEX_GLEW_EXTENSION(EXT_texture_compression_s3tc),
    KARVEX_GLEW_EXTENSION(EXT_stencil_wrap),
    KARVEX_GLEW_EXTENSION(ARB_texture_non_power_of_two),
    KARVEX_GLEW_EXTENSION(ARB_shading_language_100),
    KARVEX_GLEW_EXTENSION(ARB_occlusion_query),
    KARVEX_GLEW_EXTENSION(ARB_vertex_buffer_object),
    KARVEX_GLEW_EXTENSION(EXT_framebuffer_object),
    KARVEX_GLEW_EXTENSION(NV_texture_rectangle),
    KARVEX_GLEW_EXTENSION(ARB_texture_rectangle),
    KARVEX_GLEW_EXTENSION(ARB_texture_float),
    KARVEX_GLEW_EXTENSION(ATI_texture_float),
    KARVEX_GLEW_EXTENSION(NV_float_buffer),
    KARVEX_GLEW_EXTENSION(ARB_point_sprite),
    KARVEX_GLEW_EXTENSION(ARB_pixel_buffer_object),
    KARVEX_GLEW_EXTENSION(ARB_draw_buffers),
    KARVEX_GLEW_EXTENSION(EXT_timer_query),
    KARVEX_GLEW_EXTENSION(EXT_draw_instanced),
    KARVEX_GLEW_EXTENSION(ARB_draw_instanced),
    KARVEX_GLEW_EXTENSION(EXT_texture_array),
    KARVEX_GLEW_EXTENSION(EXT_texture_buffer_object),
    KARVEX_GLEW_EXTENSION(EXT_geometry_shader4),
    KARVEX_GLEW_EXTENSION(EXT_bindable_uniform),
    KARVEX_GLEW_EXTENSION(EXT_gpu_shader4),
    KARVEX_GLEW_EXTENSION(ATI_separate_stencil),
};
#undef KARVEX_GLEW_EXTENSION

// A name that is not in the table reads as not reported. An extension that featureFlagSet newly
// asks for through driverExposes therefore needs a table entry too, or its flag stays 0.
bool loaderReports(const char* name) {
  for (const LoaderExtension& e : kLoaderExtensions) {
    if (std::strcmp(e.name, name) == 0) return *e.reported != GL_FALSE;
  }
  return false;
}

// Reads the SIMD count of the first GPU id only. Each early return leaves amdSimdCount as it was,
// and the name check relies on buildExtensionList having filled the list.
void readAmdSimdCount(OpenGLCaps& gl) {
  if (!extensionListed(gl.extensionNames, "WGL_AMD_gpu_association")) return;
  using GetGpuIdsFn = UINT(WINAPI*)(UINT, UINT*);
  using GetGpuInfoFn = INT(WINAPI*)(UINT, INT, GLenum, UINT, void*);
  auto getIds = reinterpret_cast<GetGpuIdsFn>(
      reinterpret_cast<void*>(wglGetProcAddress("wglGetGPUIDsAMD")));
  auto getInfo = reinterpret_cast<GetGpuInfoFn>(
      reinterpret_cast<void*>(wglGetProcAddress("wglGetGPUInfoAMD")));
  if (getIds == nullptr || getInfo == nullptr) return;
  // Called with no buffer, the function returns how many GPU ids there are.
  const UINT count = getIds(0, nullptr);
  if (count < 1) return;
  UINT ids[16] = {};
  // The request is capped at the array's size: with 20 GPUs it asks for 16, so ids cannot be
  // overrun.
  const UINT fetched = getIds(count < 16 ? count : 16, ids);
  if (fetched < 1) return;
  GLuint simd = 0;
  // The call returns the number of values it wrote, or a negative number on failure, so simd is
  // used only when at least one value arrived.
  if (getInfo(ids[0], WGL_GPU_NUM_SIMD_AMD, GL_UNSIGNED_INT, 1, &simd) >= 1) gl.amdSimdCount = simd;
}

}  // namespace

// The order matters here. GL names go in first and are counted before any WGL name is added,
// because the WGL count is found by subtraction.
void buildExtensionList(OpenGLCaps& gl, HDC dc) {
  std::vector<ExtensionName>& list = gl.extensionNames;
  // Starting from an empty list keeps a second run from doubling the names and counts.
  list.clear();
  // The indexed query is preferred because core profiles reject glGetString(GL_EXTENSIONS). The
  // single string serves when the driver offers no glGetStringi.
  if (glGetStringi != nullptr) {
    const std::int32_t count = getInt(GL_NUM_EXTENSIONS);
    for (std::int32_t i = 0; i < count; ++i) {
      const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
      if (name != nullptr) appendExtensionName(list, name);
    }
  } else {
    appendExtensionString(list, glText(GL_EXTENSIONS));
  }
  gl.glExtensionCount = static_cast<std::int32_t>(list.size());

  using GetExtensionsStringExtFn = const char*(WINAPI*)();
  auto getExt = reinterpret_cast<GetExtensionsStringExtFn>(
      reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringEXT")));
  // Both WGL queries may report the same names. The append skips names already listed, and a null
  // string adds nothing.
  if (getExt != nullptr) appendWglExtensionString(list, getExt());
  const WglEntryPoints& wgl = wglEntryPoints();
  if (wgl.getExtensionsString != nullptr && dc != nullptr) {
    appendWglExtensionString(list, wgl.getExtensionsString(dc));
  }
  // With 300 GL names, 20 names from the first WGL string and 5 new ones from the second, this
  // gives 325 - 300 = 25.
  gl.wglExtensionCount = static_cast<std::int32_t>(list.size()) - gl.glExtensionCount;
  gl.nvxGpuMemoryInfoListed = extensionListed(list, "GL_NVX_gpu_memory_info");
}

// Must run before readLimitsAndFlags, which copies glMajor and glMinor into its flag inputs. The
// flags that depend on the version alone through setVersionFlags are stored here and not touched
// again there.
void readGlVersion(OpenGLCaps& gl) {
  const char* text = glText(GL_VERSION);
  copyTruncated(gl.glVersionText, text);
  std::int32_t queriedMajor = 0, queriedMinor = 0;
  // The integer queries exist from OpenGL 3.0 on, so they are made only when the text calls for
  // them; otherwise the parser receives zeros.
  if (glVersionNeedsIntegerQuery(text)) {
    queriedMajor = getInt(GL_MAJOR_VERSION);
    queriedMinor = getInt(GL_MINOR_VERSION);
  }
  parseGlVersion(text, queriedMajor, queriedMinor, gl.glMajor, gl.glMinor);
  setVersionFlags(gl.glMajor, gl.glMinor, gl.featureFlags);
}

void readVendorAndRenderer(HardwareContext& hw) {
  OpenGLCaps& gl = hw.gl;
  const char* vendor = glText(GL_VENDOR);
  // Without a vendor string the renderer is not asked for, and mainVendorKind keeps its value.
  if (vendor == nullptr) {
    copyTruncated(gl.glVendor, "n.a.");
    copyTruncated(gl.glRenderer, "n.a.");
    return;
  }
  copyTruncated(gl.glVendor, vendor);
  // A vendor kind that is already set wins; the GL vendor text only fills the gap.
  if (hw.mainVendorKind == kVendorNone) hw.mainVendorKind = vendorKindFromGlVendor(vendor);
  const char* renderer = glText(GL_RENDERER);
  copyTruncated(gl.glRenderer, renderer != nullptr ? renderer : "n.a.");
}

namespace {

bool flagsAllow(const GlCapabilityRow& row, const OpenGLCaps& gl) {
  for (GlFeatureFlag need : row.needs) {
    if (need != kNoFlag && gl.featureFlags[need] == 0) return false;
  }
  return true;
}

void runEffect(GlProbeEffect effect, const OpenGLCaps& gl) {
  switch (effect) {
    case GlProbeEffect::None: break;
    case GlProbeEffect::SeparateSpecularLighting:
      glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
      glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
      break;
    case GlProbeEffect::PointSizeRange:
      if (glPointParameterf != nullptr) {
        glPointParameterf(GL_POINT_SIZE_MIN, 1.0f);
        glPointParameterf(GL_POINT_SIZE_MAX, gl.maxPointSize);
      }
      break;
  }
}

}  // namespace

// The table's rows in its order: each flag decided from the limits read
// before it, each limit read when the flags it waits for are set (else its
// field keeps its default).
void readLimitsAndFlags(OpenGLCaps& gl) {
  GlFeatureInputs in;
  in.glMajor = gl.glMajor;
  in.glMinor = gl.glMinor;
  in.driverExposes = loaderReports;
  in.listed = &gl.extensionNames;
  in.drawBuffersEntryLoaded = glDrawBuffers != nullptr;

  std::size_t count = 0;
  const GlCapabilityRow* rows = GlCapabilityRows(&count);
  for (std::size_t i = 0; i < count; ++i) {
    const GlCapabilityRow& row = rows[i];
    bool done = false;
    switch (row.kind) {
      case GlCapKind::Flag:
        if (row.condition.step != GlFlagStep::Limits) break;
        in.maxTextureUnits = gl.maxTextureUnits;
        in.maxDrawBuffers = gl.maxDrawBuffers;
        gl.featureFlags[row.flag] = featureFlagSet(row.flag, in) ? 1 : 0;
        done = gl.featureFlags[row.flag] != 0;
        break;
      case GlCapKind::Int:
        if (!flagsAllow(row, gl)) break;
        gl.*row.i32 = getInt(row.glEnum);
        done = true;
        break;
      case GlCapKind::FirstOfPair: {
        if (!flagsAllow(row, gl)) break;
        GLint pair[2] = {0, 0};
        glGetIntegerv(row.glEnum, pair);
        if (pair[0] > 0) gl.*row.i32 = pair[0];
        done = true;
        break;
      }
      case GlCapKind::Float:
        if (!flagsAllow(row, gl)) break;
        gl.*row.f32 = getFloat(row.glEnum);
        done = true;
        break;
      case GlCapKind::Text: {
        const char* text = glText(row.glEnum);
        copyTruncated(gl.*row.text, text != nullptr ? text : "n.a.");
        done = true;
        break;
      }
    }
    if (done) runEffect(row.effect, gl);
  }
  readAmdSimdCount(gl);

  // Limits a context does not know leave errors behind; do not hand them on.
  drainGlErrors();
}

}  // namespace Karvexnm
