// Point sprites from client arrays.
#include <windows.h>

#include <GL/gl.h>

#include "tevrin/mv_point_sprites.h"
#include "tevrin/mv_scene.h"

namespace Maravel_nsp {

namespace {
constexpr GLenum kPointSprite = 0x8861;
constexpr GLenum kCoordReplace = 0x8862;
constexpr GLenum kVertexProgramPointSize = 0x8642;
constexpr GLenum kTexture0 = 0x84C0;
using ActiveTextureFn = void(WINAPI*)(GLenum);
using ClientActiveTextureFn = void(WINAPI*)(GLenum);

template <typename Fn>
Fn entry(const char* name) {
  // wglGetProcAddress needs a current context and gives null for a function the driver lacks,
  // which the callers test for.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}
}  // namespace

void mvDrawPointSprites(const float* positions, const float* velocityAges, const float* colours,
                        std::size_t count, const mvTexture* texture) {
  if (count == 0 || positions == nullptr || velocityAges == nullptr || colours == nullptr) return;
  // Both selectors must name unit 0: the first steers the texture binding and environment, the
  // second steers glTexCoordPointer.
  if (auto active = entry<ActiveTextureFn>("glActiveTexture")) active(kTexture0);
  if (auto clientActive = entry<ClientActiveTextureFn>("glClientActiveTexture")) clientActive(kTexture0);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  if (texture != nullptr) texture->bind();
  // Without depth writes the sprites do not hide one another, so their additive sum does not
  // depend on draw order.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(kPointSprite);
  // The fragment stage now gets the position across the sprite as coordinate 0, while the vertex
  // stage still reads velocity and age from it.
  glTexEnvi(kPointSprite, kCoordReplace, GL_TRUE);
  glEnable(kVertexProgramPointSize);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(4, GL_FLOAT, 0, positions);
  glColorPointer(4, GL_FLOAT, 0, colours);
  glTexCoordPointer(4, GL_FLOAT, 0, velocityAges);
  // The client arrays are read during this call, so they must stay alive and unchanged until it
  // returns.
  glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(kVertexProgramPointSize);
  glTexEnvi(kPointSprite, kCoordReplace, GL_FALSE);
  glDisable(kPointSprite);
  // These states go to fixed values, not to what the caller had; lighting stays off and the blend
  // function stays set.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_TEXTURE_2D);
}

}  // namespace Maravel_nsp
