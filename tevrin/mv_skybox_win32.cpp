#include <windows.h>

#include <GL/gl.h>

#include "tevrin/mv_cube_map.h"
#include "tevrin/mv_scene.h"
#include "tevrin/mv_skybox.h"

namespace Maravel_nsp {

namespace {
// Corners of each face, seen from inside the cube: lower left, lower right,
// upper right, upper left (unit cube).
const float kCorners[MV_SKYBOX_FACE_COUNT][4][3] = {
    {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},       // right: looking at +x
    {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}},   // left: looking at -x
    {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},       // top: looking up
    {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}},   // bottom: looking down
    {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},   // front: looking at -z
    {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},       // back: looking at +z
};
// The texture coordinates of corner c (quad order above) among a face's
// four pairs, which come in triangle-strip order.
constexpr int kStripIndexOfCorner[4] = {0, 1, 3, 2};
constexpr GLenum kClampToEdge = 0x812F;
constexpr GLenum kTextureCubeMap = 0x8513;
}  // namespace

mvSkyBox::mvSkyBox(float halfSize) : half_(halfSize > 0 ? halfSize : 1.0f) {
  const float uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  for (auto& face : uv_) {
    for (int i = 0; i < 8; ++i) face[i] = uv[i];
  }
}

bool mvSkyBox::setFace(int face, mvTexture* texture) {
  if (face < 0 || face >= MV_SKYBOX_FACE_COUNT) return false;
  faces_[face] = texture;
  return true;
}

mvTexture* mvSkyBox::getFace(int face) const {
  return face >= 0 && face < MV_SKYBOX_FACE_COUNT ? faces_[face] : nullptr;
}

bool mvSkyBox::setFaceTexCoords(int face, const float uv[8]) {
  if (face < 0 || face >= MV_SKYBOX_FACE_COUNT || uv == nullptr) return false;
  for (int i = 0; i < 8; ++i) uv_[face][i] = uv[i];
  return true;
}

void mvSkyBox::setPosition(float x, float y, float z) {
  position_[0] = x;
  position_[1] = y;
  position_[2] = z;
}

void mvSkyBox::render() const {
  glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glTranslatef(position_[0], position_[1], position_[2]);
  glColor4f(1, 1, 1, 1);
  if (cubeMap_ != nullptr) {
    // Each corner looks the cube map up along its own direction.
    glDisable(GL_TEXTURE_2D);
    glEnable(kTextureCubeMap);
    cubeMap_->bind();
    glBegin(GL_QUADS);
    for (const auto& face : kCorners) {
      for (const auto& c : face) {
        glTexCoord3f(c[0], c[1], c[2]);
        glVertex3f(c[0] * half_, c[1] * half_, c[2] * half_);
      }
    }
    glEnd();
    glBindTexture(kTextureCubeMap, 0);
    glDisable(kTextureCubeMap);
  }
  for (int f = 0; cubeMap_ == nullptr && f < MV_SKYBOX_FACE_COUNT; ++f) {
    if (faces_[f] == nullptr) continue;
    faces_[f]->bind();
    // No seams at the edges of the faces.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(kClampToEdge));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(kClampToEdge));
    glBegin(GL_QUADS);
    for (int c = 0; c < 4; ++c) {
      const int k = kStripIndexOfCorner[c];
      glTexCoord2f(uv_[f][2 * k], uv_[f][2 * k + 1]);
      glVertex3f(kCorners[f][c][0] * half_, kCorners[f][c][1] * half_, kCorners[f][c][2] * half_);
    }
    glEnd();
  }
  glPopMatrix();
  glPopAttrib();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

}  // namespace Maravel_nsp
