// The engine's numeric codes and what they switch. Materials and objects
// keep their settings as plain tables; the renderer turns a material table
// into OpenGL state in one place (mvApplyMaterialStates, Win32 side).
#pragma once

#include <cstdint>

namespace Maravel_nsp {

// Material rendering states.
enum MV_RENDER_STATE {
  MV_STATE_DEPTH_TEST = 2,
  MV_STATE_BACK_FACE_CULLING = 3,
  MV_STATE_SMOOTH_SHADING = 4,
  MV_STATE_TEXTURING = 8,
  MV_STATE_LIGHTING = 17,
  MV_STATE_BLENDING = 21,
  MV_STATE_COUNT = 32,
};

// Blending factor codes.
enum MV_BLEND_FACTOR {
  MV_BLEND_ZERO = 0,
  MV_BLEND_ONE = 1,
  MV_BLEND_SRC_ALPHA = 2,
  MV_BLEND_DST_ALPHA = 3,
  MV_BLEND_SRC_COLOR = 4,
  MV_BLEND_ONE_MINUS_SRC_ALPHA = 5,
};

// Object states (meshes, lights, cameras): recorded per object; the ones the
// renderer acts on are named.
enum MV_OBJECT_STATE {
  MV_OBJECT_DRAWN_BY_SCENE = 5,  // a mesh the scene's object pass draws
  MV_OBJECT_STATE_COUNT = 32,
};

// Texture addressing and filtering codes.
enum MV_TEXTURE_ADDRESS { MV_ADDRESS_CLAMP = 0, MV_ADDRESS_REPEAT = 1 };
enum MV_TEXTURE_FILTER { MV_FILTER_NEAREST = 0, MV_FILTER_LINEAR = 1 };
// The maximum anisotropy to set on a texture asked for `requested`: 1 (plain
// filtering) without the anisotropic filtering extension or for a request
// below 1 or not a number, else the request capped at the driver's maximum.
float mvAnisotropyToSet(float requested, float driverMaximum, bool hasExtension);
// Pixel formats of textures built from texels in memory.
enum MV_PIXEL_FORMAT { MV_PIXEL_RGB8 = 1, MV_PIXEL_RGBA8 = 2, MV_PIXEL_RGBA32F = 3 };
// Storage of float textures: 8 bits a channel, or 32-bit floats.
enum MV_FLOAT_STORAGE { MV_FLOAT_STORAGE_RGBA8 = 0, MV_FLOAT_STORAGE_RGBA32F = 1 };

// A material's state table: colours, on/off states, blending factors.
struct mvMaterialStates {
  float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float shininess = 0.0f;
  bool states[MV_STATE_COUNT] = {};
  int blendSource = MV_BLEND_ONE;
  int blendDestination = MV_BLEND_ZERO;
  bool filledFront = true;
  bool filledBack = true;

  mvMaterialStates() {
    states[MV_STATE_DEPTH_TEST] = true;
    states[MV_STATE_SMOOTH_SHADING] = true;
  }
  // Unknown codes are ignored (false for get).
  void set(int state, bool on) {
    if (state >= 0 && state < MV_STATE_COUNT) states[state] = on;
  }
  bool get(int state) const { return state >= 0 && state < MV_STATE_COUNT && states[state]; }
  // Transparent: drawn after the opaque materials.
  bool isTransparent() const { return get(MV_STATE_BLENDING); }
};

// OpenGL enumerant of a blending factor code; GL_ONE for an unknown code.
std::uint32_t mvBlendFactorToGl(int code);

// Polygon mode of the face selectors: 0 front and back, 1 front, 2 back.
// Selector outside 0..2 changes nothing.
void mvSetFilled(mvMaterialStates& m, int faceSelector, bool filled);

}  // namespace Maravel_nsp
