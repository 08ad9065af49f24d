/*
 * Decides each numbered feature flag from a GlFeatureInputs value, without calling OpenGL.
 * featureFlagSet holds all the rules; the two functions after it only choose which numbers to
 * evaluate and store. Extension rules draw on two sources: the driverExposes callback, and the
 * name list for the extensions tested with listed(). The caller must fill in the inputs a rule
 * reads before asking for that flag.
 */
#include "karvex/opengl_feature_flags.h"

#include "karvex/opengl_extension_list.h"

namespace Karvexnm {

namespace {

// A higher major version passes whatever its minor: 2.0 meets 1.4, while 1.3 does not.
bool atLeast(const GlFeatureInputs& in, std::int32_t major, std::int32_t minor) {
  return in.glMajor > major || (in.glMajor == major && in.glMinor >= minor);
}

bool exposes(const GlFeatureInputs& in, const char* name) {
  // Calling an empty std::function would throw, so inputs without a callback count as exposing
  // nothing.
  return in.driverExposes && in.driverExposes(name);
}

bool listed(const GlFeatureInputs& in, const char* name) {
  return in.listed != nullptr && extensionListed(*in.listed, name);
}

}  // namespace

bool featureFlagSet(std::int32_t index, const GlFeatureInputs& in) {
  switch (index) {
    case 2: return exposes(in, "GL_EXT_texture_filter_anisotropic");
    case 3: return exposes(in, "GL_EXT_separate_specular_color");
    case 5: return exposes(in, "GL_ARB_multitexture");
    case 6: return atLeast(in, 1, 3);
    case 7:
      // Both combine extensions are required, along with three texture units; with two units the
      // flag stays clear.
      return exposes(in, "GL_ARB_texture_env_combine") && exposes(in, "GL_ARB_texture_env_dot3") &&
             in.maxTextureUnits >= 3;
    case 8: return exposes(in, "GL_EXT_stencil_two_side");
    case 9: return exposes(in, "GL_NV_depth_clamp");
    case 10: return exposes(in, "GL_ARB_texture_compression");
    case 11: return exposes(in, "GL_EXT_texture_compression_s3tc");
    case 13: return atLeast(in, 1, 4);
    case 14: return exposes(in, "GL_EXT_stencil_wrap");
    case 15: return exposes(in, "GL_ARB_texture_non_power_of_two");
    case 17: return exposes(in, "GL_ARB_shading_language_100");
    case 18: return exposes(in, "GL_ARB_occlusion_query");
    case 19: return exposes(in, "GL_ARB_vertex_buffer_object");
    case 20: return exposes(in, "GL_EXT_framebuffer_object");
    case 21:
      return exposes(in, "GL_NV_texture_rectangle") || exposes(in, "GL_ARB_texture_rectangle");
    case 22:
      return exposes(in, "GL_ARB_texture_float") || exposes(in, "GL_ATI_texture_float") ||
             exposes(in, "GL_NV_float_buffer");
    case 23: return in.glMajor >= 2;
    case 24: return exposes(in, "GL_ARB_point_sprite");
    case 25: return atLeast(in, 2, 0);
    case 26: return exposes(in, "GL_ARB_pixel_buffer_object");
    case 27:
      // The extension alone is not enough: a limit of 1 or a missing glDrawBuffers entry point
      // leaves this clear.
      return exposes(in, "GL_ARB_draw_buffers") && in.maxDrawBuffers > 1 &&
             in.drawBuffersEntryLoaded;
    case 28:
      // Either route is sufficient: the occlusion and EXT timer query pair from the loader, or the
      // ARB timer query from the name list.
      return (exposes(in, "GL_ARB_occlusion_query") && exposes(in, "GL_EXT_timer_query")) ||
             listed(in, "GL_ARB_timer_query");
    case 29: return exposes(in, "GL_EXT_draw_instanced") || exposes(in, "GL_ARB_draw_instanced");
    case 30: return exposes(in, "GL_EXT_texture_array");
    case 31: return exposes(in, "GL_EXT_texture_buffer_object");
    case 32: return exposes(in, "GL_EXT_geometry_shader4");
    case 33: return exposes(in, "GL_EXT_bindable_uniform");
    case 36: return exposes(in, "GL_EXT_gpu_shader4");
    case 37: return listed(in, "GL_ARB_gpu_shader5");
    case 38: return exposes(in, "GL_ATI_separate_stencil");
    case 39: return listed(in, "GL_ATI_texture_compression_3dc");
    case 41: return listed(in, "GL_ARB_tessellation_shader");
    case 42: return in.glMajor >= 3;
    // 43 to 45 compare the minor number of whatever major version the
    // context has: a 4.0 context has 42 but not 43.
    case 43: return in.glMajor >= 3 && in.glMinor >= 1;
    // Minor numbers are compared on their own here: 3.2 and 4.2 pass, 4.1 does not.
    case 44: return in.glMajor >= 3 && in.glMinor >= 2;
    case 45: return in.glMajor >= 3 && in.glMinor >= 3;
    case 46: return in.glMajor >= 4;
    case 47: return in.glMajor >= 4 && in.glMinor >= 1;
    default: return false;  // 0, 1, 4, 12, 16, 34, 35 and 40 are never set
  }
}

void computeFeatureFlags(const GlFeatureInputs& in, std::uint8_t (&flags)[kFeatureFlagCount]) {
  // Evaluates every number against one set of inputs, so the limits and extension sources must all
  // be filled in beforehand. Numbers without a rule are written as 0.
  for (std::int32_t i = 0; i < kFeatureFlagCount; ++i) flags[i] = featureFlagSet(i, in) ? 1 : 0;
}

void setVersionFlags(std::int32_t glMajor, std::int32_t glMinor,
                     std::uint8_t (&flags)[kFeatureFlagCount]) {
  // Leaving the extension inputs at their defaults is enough, because the rules for the numbers
  // below read only the version.
  GlFeatureInputs in;
  in.glMajor = glMajor;
  in.glMinor = glMinor;
  const std::int32_t versionFlags[] = {23, 42, 43, 44, 45, 46, 47};
  // Only these seven entries are written, to 1 or to 0; the rest of the array keeps its contents.
  // For 3.3 the result is 23, 42, 43, 44 and 45 set, 46 and 47 clear.
  for (std::int32_t i : versionFlags) flags[i] = featureFlagSet(i, in) ? 1 : 0;
}

}  // namespace Karvexnm
