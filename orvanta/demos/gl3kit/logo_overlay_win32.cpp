/*
 * Draws the logo as a textured quad added onto the finished frame. Create loads the picture from
 * the module's resources, builds the unit quad and prepares the texture program; Draw then only
 * sets GL state and draws. Both need a current GL context with its entry points loaded, and Create
 * has to succeed before Draw.
 */
#include "orvanta/demos/gl3kit/logo_overlay.h"

#include <cstring>

#include "orvanta/demos/gl3kit/gl_entry_points.h"

namespace {
constexpr int kLogoSide = 128;
}

bool LogoOverlay::Create(GlslVariant variant) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, ORVANTA_LOGO_RESOURCE, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = found ? SizeofResource(module, found) : 0;
  if (texture_.LoadFromMemory(bytes, size)) {
    texture_.Upload();
  } else {
    texture_.Upload();  // texture name without contents: adds nothing visible
  }
  quad_.BuildQuad();
  projection_ = Mat4::Ortho(0, 1, 0, 1, -1, 1);
  const char* vs = TextureVertexSource(variant);
  const char* fs = TextureFragmentSource(variant);
  // The + 1 counts the terminating zero, as SetVertexSource expects.
  if (!program_.SetVertexSource(vs, std::strlen(vs) + 1)) return false;
  if (!program_.SetPixelSource(fs, std::strlen(fs) + 1)) return false;
  // Bind links the program, and attribute locations exist only after linking; the uniforms below
  // also need it bound.
  if (!program_.Bind()) return false;
  positionLocation_ = program_.AttribLocation("In_Position");
  uvLocation_ = program_.AttribLocation("In_UV");
  quad_.SetPositionLocation(positionLocation_);
  quad_.SetTexCoordLocation(uvLocation_);
  // The texture shader has no normal or colour input, hence -1 for both.
  quad_.SetNormalLocation(-1);
  quad_.SetColorLocation(-1);
  // The program keeps its uniforms: set once here, not every frame.
  program_.SetMat4("WorldViewProjectionMatrix", projection_);
  program_.SetInt("colorMap", 0);
  program_.Unbind();
  return true;
}

void LogoOverlay::Draw(int windowWidth) {
  // A window 800 wide gives x = 672. The old viewport is not put back here, so the next scene pass
  // must set its own.
  glViewport(windowWidth - kLogoSide, 0, kLogoSide, kLogoSide);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Source plus destination: black logo pixels leave the frame unchanged.
  glBlendFunc(GL_ONE, GL_ONE);
  gGl.glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_.texture());
  program_.Bind();  // its matrix and sampler unit were set in Create
  DrawSwitches switches{};
  switches.useTexCoords = 1;
  quad_.Draw(switches);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void LogoOverlay::Release() {
  texture_.Release(false);
  program_.Release();
  quad_.Release();
}
