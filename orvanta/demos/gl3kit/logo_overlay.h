// LogoOverlay: the program's logo drawn additively into the lower right
// 128 x 128 corner of every own-kit demo frame.
#pragma once

#include "orvanta/demos/gl3kit/glsl_program.h"
#include "orvanta/demos/gl3kit/image_texture.h"
#include "orvanta/demos/gl3kit/kit_shaders.h"
#include "orvanta/demos/gl3kit/vertex_mesh.h"

// Resource name of the embedded logo (RCDATA, a 256 x 256 JPEG).
#define ORVANTA_LOGO_RESOURCE "ORVANTA_LOGO"

class LogoOverlay {
 public:
  // Loads the logo from the program's resources and builds the quad and
  // the texture program; false (with the program's log) when a shader fails.
  // A logo that cannot be decoded leaves texture name 0 and still succeeds.
  bool Create(GlslVariant variant);
  void Draw(int windowWidth);
  void Release();
  const char* LastLog() const { return program_.LastLog(); }

 private:
  ImageTexture texture_;
  VertexMesh quad_;
  GlslProgram program_;
  Mat4 projection_{};
  int positionLocation_ = -1;
  int uvLocation_ = -1;
};
