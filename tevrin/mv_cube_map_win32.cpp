/*
 * Builds an OpenGL cube map from an RGBE cross picture on the context that is current. Loading
 * runs as a chain of read, decode, cut into faces and upload, and a failure at any step returns
 * null with its reason. Texture work starts only once the six faces exist in memory. The manager's
 * list holds each loaded map until it is killed.
 */
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "tevrin/mv_cube_map.h"
#include "tevrin/mv_rgbe.h"

namespace Maravel_nsp {

namespace {

constexpr GLenum kCubeMap = 0x8513;
constexpr GLenum kCubeMapPositiveX = 0x8515;
constexpr GLenum kRgb16f = 0x881B;
constexpr GLenum kClampToEdge = 0x812F;
constexpr GLenum kTextureBindingCubeMap = 0x8514;
constexpr std::size_t kMaxFileBytes = 64u << 20;

}  // namespace

void mvCubeMap::bind() const { glBindTexture(kCubeMap, id_); }

mvCubeMapMgr* mvCubeMapMgr::getInstance() {
  static mvCubeMapMgr instance;
  return &instance;
}

mvCubeMap* mvCubeMapMgr::loadHdrCross(const char* name, const char* path, std::string* error) {
  auto fail = [&](const std::string& why) -> mvCubeMap* {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  if (wglGetCurrentContext() == nullptr) return fail("no current OpenGL context");
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!mvReadFileBytes(path, kMaxFileBytes, bytes, &why)) return fail("cannot read the picture file: " + why);
  mvHdrImage image;
  if (!mvDecodeRgbe(bytes.data(), bytes.size(), image, &why)) return fail(why);
  mvCubeFaces faces;
  if (!mvCrossToCubeFaces(image, faces)) return fail("the picture is not a vertical cross");
  // Errors left by earlier calls would be mistaken for a failed upload below, so they are drained
  // first. The limit of 16 keeps a driver that reports errors without end from hanging the load.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLint previous = 0;
  glGetIntegerv(kTextureBindingCubeMap, &previous);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(kCubeMap, id);
  glTexParameteri(kCubeMap, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(kCubeMap, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(kCubeMap, GL_TEXTURE_WRAP_S, static_cast<GLint>(kClampToEdge));
  glTexParameteri(kCubeMap, GL_TEXTURE_WRAP_T, static_cast<GLint>(kClampToEdge));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int f = 0; f < 6; ++f) {
    // The six face targets have consecutive values, so face f goes to 0x8515 + f; f = 5 gives
    // 0x851A, negative Z.
    glTexImage2D(kCubeMapPositiveX + static_cast<GLenum>(f), 0, static_cast<GLint>(kRgb16f),
                 faces.size, faces.size, 0, GL_RGB, GL_FLOAT, faces.faces[f].data());
  }
  // OpenGL keeps an error flag until it is read, so this one check covers every call since the
  // drain.
  const GLenum glError = glGetError();
  glBindTexture(kCubeMap, static_cast<GLuint>(previous));
  if (glError != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    return fail("the driver refused the cube map (OpenGL error " + std::to_string(glError) + ")");
  }
  auto* c = new mvCubeMap();
  c->name_ = name != nullptr ? name : "";
  c->id_ = id;
  c->size_ = faces.size;
  cubeMaps_.push_back(c);
  return c;
}

void mvCubeMapMgr::killCubeMap(mvCubeMap* cubeMap) {
  if (cubeMap == nullptr) return;
  for (std::size_t i = 0; i < cubeMaps_.size(); ++i) {
    // Compares pointers only, so one that is not in the list is ignored without being
    // dereferenced.
    if (cubeMaps_[i] == cubeMap) {
      cubeMaps_.erase(i);
      if (wglGetCurrentContext() != nullptr) glDeleteTextures(1, &cubeMap->id_);
      delete cubeMap;
      return;
    }
  }
}

}  // namespace Maravel_nsp
