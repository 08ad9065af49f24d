// OpenGL side of the scene layer (fixed pipeline with GLSL programs where a
// material has one). Every OpenGL state change of a material is made in
// mvMaterial::apply.
#include <windows.h>

#include <GL/gl.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tevrin/maravel.h"
#include "tevrin/mv_image_decode.h"
#include "tevrin/mv_scene.h"
#include "tevrin/mv_hardware_caps.h"
#include "tevrin/mv_float_image.h"
#include "tevrin/mv_shapes.h"

namespace Maravel_nsp {

namespace {

// The GL/gl.h of Windows stops at OpenGL 1.1, so tokens from later OpenGL versions are given here
// by value.
constexpr GLenum kBgr = 0x80E0;
constexpr GLenum kBgra = 0x80E1;
constexpr GLenum kClampToEdge = 0x812F;
constexpr GLenum kTexture0 = 0x84C0;

// Meshes have no manager of their own: this count goes up in mvScene::createMesh and down in the
// scene's destructor, so it covers the meshes of all scenes together.
std::atomic<std::size_t> gLiveMeshes{0};
// Counts names handed out, not materials alive: killing a material does not lower it, so a
// generated name is not given again to a later material.
std::atomic<std::uint32_t> gUnnamedMaterials{0};

using ActiveTextureFn = void(WINAPI*)(GLenum);

// glActiveTexture of the current context (OpenGL 1.3); null on 1.2.
ActiveTextureFn activeTexture() {
  // Looked up at every call because an address from wglGetProcAddress belongs to the context it
  // was asked for; a kept one could be wrong once another context is current.
  return reinterpret_cast<ActiveTextureFn>(
      reinterpret_cast<void*>(wglGetProcAddress("glActiveTexture")));
}

// Works on the texture bound to the active unit, so bind first. An address mode other than repeat
// clamps to the edge, and a filter other than nearest is linear.
void setParameters(int addressU, int addressV, int filter) {
  const GLint u = addressU == MV_ADDRESS_REPEAT ? GL_REPEAT : static_cast<GLint>(kClampToEdge);
  const GLint v = addressV == MV_ADDRESS_REPEAT ? GL_REPEAT : static_cast<GLint>(kClampToEdge);
  const GLint f = filter == MV_FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, u);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, v);
  // OpenGL's default minifying filter reads mipmaps. Textures here get level 0 alone and would
  // count as incomplete, sampling as if texturing were off, if this were left unset.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

// Takes the first match out of the list without deleting the object. The result tells the kill
// methods whether the pointer is one of theirs: they compare addresses and do not look inside it,
// so a null, foreign or already killed pointer does no harm there.
template <typename T>
bool removeFrom(mvLinkedList<T*>& list, T* item) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == item) {
      list.erase(i);
      return true;
    }
  }
  return false;
}

void copy4(float* dst, float r, float g, float b, float a) {
  dst[0] = r;
  dst[1] = g;
  dst[2] = b;
  dst[3] = a;
}

}  // namespace

// ---- Textures ----

void mvTexture::bind() const { glBindTexture(GL_TEXTURE_2D, id_); }

float mvTexture::setAnisotropy(float level) {
  constexpr GLenum kMaxAnisotropy = 0x84FE, kMaxAnisotropyLimit = 0x84FF;
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const bool listed = mvHasExtension(extensions, "GL_EXT_texture_filter_anisotropic");
  GLfloat limit = 1.0f;
  // The limit may be queried only where the extension is listed, since the token is otherwise an
  // OpenGL error; without it the limit stays at 1.
  if (listed) glGetFloatv(kMaxAnisotropyLimit, &limit);
  const float set = mvAnisotropyToSet(level, limit, listed);
  if (set > 1.0f) {
    // glTexParameterf acts on the bound texture, so this one has to be bound first; it stays bound
    // afterwards.
    bind();
    glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, set);
  }
  return set;
}

// The manager is made at the first call, as are the other managers below. The language guards that
// first construction against races, but the methods take no lock themselves, hence the engine lock
// callers must hold.
mvTextureMgr* mvTextureMgr::getInstance() {
  static mvTextureMgr instance;
  return &instance;
}

mvTexture* mvTextureMgr::createTexture(const char* name, int width, int height, int pixelFormat,
                                       const void* texels, int addressU, int addressV,
                                       int filter) {
  return createTextureStored(name, width, height, pixelFormat, texels, addressU, addressV, filter,
                             GL_RGBA8);
}

// Shared by all the texture loaders. It picks the transfer format, uploads level 0 and adds the
// object to the list only when OpenGL reported no error, so a failure leaves nothing behind. On
// success the new texture stays bound on the active unit.
mvTexture* mvTextureMgr::createTextureStored(const char* name, int width, int height,
                                             int pixelFormat, const void* texels, int addressU,
                                             int addressV, int filter, unsigned floatInternal) {
  if (width < 1 || height < 1 || wglGetCurrentContext() == nullptr) return nullptr;
  GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE, internal = GL_RGBA8;
  switch (pixelFormat) {
    case MV_PIXEL_RGB8: format = GL_RGB; internal = GL_RGB8; break;
    case MV_PIXEL_RGBA8: break;
    // Float texels are stored with 8 bits a channel: the pictures need no
    // more and it keeps a layer at a quarter of its float size.
    case MV_PIXEL_RGBA32F: type = GL_FLOAT; internal = floatInternal; break;
    // Besides the MV_PIXEL_* codes, the two OpenGL tokens themselves are accepted here;
    // loadTextureFromMemory passes them for decoded pictures in blue-green-red order.
    case kBgr: format = kBgr; internal = GL_RGB8; break;
    case kBgra: format = kBgra; break;
    default: return nullptr;
  }
  // Earlier errors drained (bounded: a lost context may report one for ever).
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  GLuint id = 0;
  glGenTextures(1, &id);
  if (id == 0) return nullptr;
  glBindTexture(GL_TEXTURE_2D, id);
  setParameters(addressU, addressV, filter);
  // Rows are read without padding. With OpenGL's default alignment of 4, a three-pixel RGB row of
  // 9 bytes would be taken as 12 and each further row would start too late.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, type,
               texels);
  // This reads as the outcome of the upload only because older errors were drained above.
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &id);
    return nullptr;
  }
  auto* t = new mvTexture();
  t->name_ = name != nullptr ? name : "";
  t->id_ = id;
  t->width_ = width;
  t->height_ = height;
  textures_.push_back(t);
  return t;
}

mvTexture* mvTextureMgr::loadTextureFromMemory(const char* name, const void* bytes,
                                               std::size_t length, int addressU, int addressV,
                                               int filter) {
  DecodedImage image;
  if (!DecodeImage(bytes, length, image)) return nullptr;
  mvTexture* t = createTexture(name, image.width, image.height,
                               image.channels == 4 ? static_cast<int>(kBgra) : static_cast<int>(kBgr),
                               image.pixels, addressU, addressV, filter);
  // The pixels are released whether or not the texture was made; a null from createTexture is
  // passed on to the caller.
  FreeDecodedImage(image);
  return t;
}

mvTexture* mvTextureMgr::loadFloatTextureFromMemory(const char* name, const void* bytes,
                                                    std::size_t length, int addressU, int addressV,
                                                    int filter, int storage) {
  DecodedImage image;
  if (!DecodeImage(bytes, length, image)) return nullptr;
  std::vector<float> texels;
  const bool converted = mvDecodedImageToFloatRgba(image, texels);
  // The size is copied out before the image is freed, and the image is freed before the conversion
  // result is tested, so both outcomes release it.
  const int width = image.width, height = image.height;
  FreeDecodedImage(image);
  if (!converted) return nullptr;
  mvTexture* t = nullptr;
  if (storage == MV_FLOAT_STORAGE_RGBA32F) {
    constexpr unsigned kRgba32f = 0x8814;  // ARB_texture_float / OpenGL 3.0
    t = createTextureStored(name, width, height, MV_PIXEL_RGBA32F, texels.data(), addressU,
                            addressV, filter, kRgba32f);
  }
  // Without float textures the same texels go in with 8 bits a channel.
  if (t == nullptr) {
    t = createTextureStored(name, width, height, MV_PIXEL_RGBA32F, texels.data(), addressU,
                            addressV, filter, GL_RGBA8);
  }
  return t;
}

mvTexture* mvTextureMgr::loadTexture(const char* name, const char* path, int addressU,
                                     int addressV, int filter) {
  // The file is gathered in blocks of 64 KiB until a read returns nothing, then decoded from
  // memory. A null path, a file that does not open and an empty one all give null.
  if (path == nullptr) return nullptr;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return nullptr;
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  if (bytes.empty()) return nullptr;
  return loadTextureFromMemory(name, bytes.data(), bytes.size(), addressU, addressV, filter);
}

// Materials keep plain pointers to their textures and apply() follows them, so take the texture
// out of every material that uses it before killing it.
void mvTextureMgr::killTexture(mvTexture* texture) {
  if (texture == nullptr || !removeFrom(textures_, texture)) return;
  // The OpenGL name can be deleted only while a context is current, and it must be the context the
  // texture was created on, because names are numbers that another context may use for something
  // else.
  if (texture->id_ != 0 && wglGetCurrentContext() != nullptr) glDeleteTextures(1, &texture->id_);
  delete texture;
}

// ---- Materials ----

bool mvMaterial::setTextureAt(int unit, mvTexture* texture) {
  if (unit == 0) {
    texture_ = texture;
    return true;
  }
  if (unit < 1 || unit > 3) return false;
  extraTextures_[unit - 1] = texture;
  return true;
}

mvTexture* mvMaterial::getTextureAt(int unit) const {
  if (unit == 0) return texture_;
  return unit >= 1 && unit <= 3 ? extraTextures_[unit - 1] : nullptr;
}

void mvMaterial::setAmbient(float r, float g, float b, float a) { copy4(states_.ambient, r, g, b, a); }
void mvMaterial::setDiffuse(float r, float g, float b, float a) { copy4(states_.diffuse, r, g, b, a); }
void mvMaterial::setSpecular(float r, float g, float b, float a) { copy4(states_.specular, r, g, b, a); }
void mvMaterial::setBlendingFactors(int source, int destination) {
  states_.blendSource = source;
  states_.blendDestination = destination;
}

// Sets each state outright, on or off, instead of relying on what the previous draw left. Follow
// it with unapply() on the same material, with its textures and shader unchanged in between, since
// unapply() reads those pointers again to know what to unbind.
void mvMaterial::apply() const {
  const mvMaterialStates& s = states_;
  const auto toggle = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
  toggle(GL_DEPTH_TEST, s.get(MV_STATE_DEPTH_TEST));
  // Depth writing is turned on for transparent materials too, and it undoes a mask left off by
  // other drawing.
  glDepthMask(GL_TRUE);
  toggle(GL_CULL_FACE, s.get(MV_STATE_BACK_FACE_CULLING));
  glCullFace(GL_BACK);
  glShadeModel(s.get(MV_STATE_SMOOTH_SHADING) ? GL_SMOOTH : GL_FLAT);
  toggle(GL_LIGHTING, s.get(MV_STATE_LIGHTING));
  toggle(GL_BLEND, s.get(MV_STATE_BLENDING));
  glBlendFunc(mvBlendFactorToGl(s.blendSource), mvBlendFactorToGl(s.blendDestination));
  glPolygonMode(GL_FRONT, s.filledFront ? GL_FILL : GL_LINE);
  glPolygonMode(GL_BACK, s.filledBack ? GL_FILL : GL_LINE);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, s.ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, s.diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s.specular);
  // OpenGL accepts exponents up to 128 and rejects a larger one, keeping the old value; a
  // shininess of 200 is therefore sent as 128.
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, s.shininess > 128.0f ? 128.0f : s.shininess);
  // Enabling, binding and the texture environment all act on the active unit, so unit 0 is
  // selected before any of them.
  if (ActiveTextureFn active = activeTexture()) active(kTexture0);
  if (s.get(MV_STATE_TEXTURING) && texture_ != nullptr) {
    glEnable(GL_TEXTURE_2D);
    texture_->bind();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  // The extra textures are bound but GL_TEXTURE_2D is not enabled on their units: the fixed
  // pipeline ignores them and a shader's samplers can read them. Entry 0 goes to unit 1, entry 2
  // to unit 3. Without glActiveTexture the loop does not run.
  if (s.get(MV_STATE_TEXTURING)) {
    ActiveTextureFn active = activeTexture();
    for (int i = 0; i < 3 && active != nullptr; ++i) {
      if (extraTextures_[i] == nullptr) continue;
      active(static_cast<GLenum>(kTexture0 + 1 + i));
      extraTextures_[i]->bind();
      // Back to unit 0 after each one, so that later texture calls do not land on an extra unit.
      active(kTexture0);
    }
  }
  if (shader_ != nullptr) shader_->bind();
}

void mvMaterial::unapply() const {
  if (shader_ != nullptr) shader_->unbind();
  if (ActiveTextureFn active = activeTexture()) {
    for (int i = 0; i < 3; ++i) {
      if (extraTextures_[i] == nullptr) continue;
      active(static_cast<GLenum>(kTexture0 + 1 + i));
      glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Unit 0 must be active again before the GL_TEXTURE_2D disable below, which would otherwise
    // hit the last extra unit.
    active(kTexture0);
  }
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  // Without this a wireframe material would turn whatever is drawn next without a material into
  // outlines as well.
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

mvMaterialMgr* mvMaterialMgr::getInstance() {
  static mvMaterialMgr instance;
  return &instance;
}

mvMaterial* mvMaterialMgr::createMaterial(const char* name) {
  auto* m = new mvMaterial();
  if (name != nullptr && name[0] != '\0') {
    m->name_ = name;
  } else {
    // fetch_add returns the value before the addition, so the first unnamed material gets number
    // 1.
    m->name_ = mvObjectName("Material", gUnnamedMaterials.fetch_add(1) + 1);
  }
  materials_.push_back(m);
  return m;
}

// Meshes and overlays hold plain pointers to their material: detach it from them first. The
// textures and the shader it points to are not deleted with it.
void mvMaterialMgr::killMaterial(mvMaterial* material) {
  if (material != nullptr && removeFrom(materials_, material)) delete material;
}

// Stores a snapshot: a material whose states change afterwards keeps its old class until this runs
// again. mvScene::renderPass does not use the class but asks the states directly.
void mvMaterialMgr::classifyMaterials() {
  for (mvMaterial* m : materials_) m->sortClass_ = m->states_.isTransparent() ? 1 : 0;
}

// ---- Cameras ----

void mvCamera::setPerspective(float fovDegrees, float aspect, float nearZ, float farZ) {
  projection_ = mvPerspective(fovDegrees, aspect, nearZ, farZ);
}
void mvCamera::setViewport(int x, int y, int width, int height) {
  viewport_[0] = x;
  viewport_[1] = y;
  viewport_[2] = width;
  viewport_[3] = height;
}
void mvCamera::setPosition(float x, float y, float z) {
  eye_[0] = x;
  eye_[1] = y;
  eye_[2] = z;
}
void mvCamera::setLookAt(float x, float y, float z) {
  target_[0] = x;
  target_[1] = y;
  target_[2] = z;
}
void mvCamera::setUpVector(float x, float y, float z) {
  up_[0] = x;
  up_[1] = y;
  up_[2] = z;
}
void mvCamera::setState(int state, bool on) {
  if (state >= 0 && state < MV_OBJECT_STATE_COUNT) states_[state] = on;
}
// Worked out anew from eye, target and up vector at each call, so the position setters need no
// update step.
mvMat4 mvCamera::getViewMatrix() const { return mvLookAt(eye_, target_, up_); }

// Leaves the model-view matrix selected and holding the view alone. Lights applied next are placed
// through it, and meshes push their own transform on top of it.
void mvCamera::apply() const {
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(projection_.m);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(getViewMatrix().m);
}

mvCameraMgr* mvCameraMgr::getInstance() {
  static mvCameraMgr instance;
  return &instance;
}
mvCamera* mvCameraMgr::createCamera(const char* name) {
  auto* c = new mvCamera();
  c->name_ = name != nullptr ? name : "";
  cameras_.push_back(c);
  return c;
}
void mvCameraMgr::killCamera(mvCamera* camera) {
  if (camera != nullptr && removeFrom(cameras_, camera)) delete camera;
}

// ---- Lights ----

void mvLight::setAmbient(float r, float g, float b, float a) { copy4(ambient_, r, g, b, a); }
void mvLight::setDiffuse(float r, float g, float b, float a) { copy4(diffuse_, r, g, b, a); }
void mvLight::setSpecular(float r, float g, float b, float a) { copy4(specular_, r, g, b, a); }
// The fourth component 1 makes it a light at a point; 0 would make OpenGL treat the values as a
// direction.
void mvLight::setPosition(float x, float y, float z) { copy4(position_, x, y, z, 1.0f); }
void mvLight::setLookAt(float x, float y, float z) {
  target_[0] = x;
  target_[1] = y;
  target_[2] = z;
}
void mvLight::setState(int, bool) {}

// OpenGL transforms the position by the model-view matrix current at this call, which is why the
// camera's view has to be loaded first. The index is 0 to 7, as applyCameraAndLights passes it.
void mvLight::apply(int index) const {
  const GLenum light = static_cast<GLenum>(GL_LIGHT0 + index);
  glEnable(light);
  glLightfv(light, GL_AMBIENT, ambient_);
  glLightfv(light, GL_DIFFUSE, diffuse_);
  glLightfv(light, GL_SPECULAR, specular_);
  glLightfv(light, GL_POSITION, position_);
  // With these factors the attenuation is 1 / (1 + 0 + 0) = 1, so brightness does not fall with
  // distance.
  glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
  glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
}

mvLightMgr* mvLightMgr::getInstance() {
  static mvLightMgr instance;
  return &instance;
}
mvLight* mvLightMgr::createLight(const char* name, int, float range, float, float, float, float) {
  auto* l = new mvLight();
  l->name_ = name != nullptr ? name : "";
  l->range_ = range;
  lights_.push_back(l);
  return l;
}
void mvLightMgr::killLight(mvLight* light) {
  if (light != nullptr && removeFrom(lights_, light)) delete light;
}

// ---- Meshes ----

void mvMesh::buildBox(float width, float height, float depth, int segments) {
  data_ = mvBuildBox(width, height, depth, segments);
}
void mvMesh::buildTorus(float radius, float tube, int segments) {
  data_ = mvBuildTorus(radius, tube, segments);
}
void mvMesh::buildGrid(float size, int subdivisions) { data_ = mvBuildGrid(size, subdivisions); }
void mvMesh::buildSphere(float radius, int rings, int segments) {
  data_ = mvBuildSphere(radius, rings, segments);
}
void mvMesh::buildPlane(float width, float depth, int subdivisionsX, int subdivisionsZ) {
  data_ = mvBuildPlane(width, depth, subdivisionsX, subdivisionsZ);
}
void mvMesh::setRotation(float x, float y, float z) {
  angle_[0] = x;
  angle_[1] = y;
  angle_[2] = z;
}
void mvMesh::setPosition(float x, float y, float z) {
  position_[0] = x;
  position_[1] = y;
  position_[2] = z;
}
void mvMesh::setVertexColor(float r, float g, float b, float a) { copy4(colour_, r, g, b, a); }
void mvMesh::setAutoSpin(float x, float y, float z) {
  spin_[0] = x;
  spin_[1] = y;
  spin_[2] = z;
}
void mvMesh::setState(int state, bool on) {
  if (state >= 0 && state < MV_OBJECT_STATE_COUNT) states_[state] = on;
}
bool mvMesh::getState(int state) const {
  return state >= 0 && state < MV_OBJECT_STATE_COUNT && states_[state];
}
// Adds speed times time to each angle and brings it back by whole turns, which keeps the floats
// small and precise. From 350 degrees at 90 degrees per second, half a second gives 395, stored as
// 35.
void mvMesh::update(float dtSeconds) {
  for (int i = 0; i < 3; ++i) {
    angle_[i] += spin_[i] * dtSeconds;
    while (angle_[i] >= 360.0f) angle_[i] -= 360.0f;
    while (angle_[i] < 0.0f) angle_[i] += 360.0f;
  }
}

// OpenGL keeps the addresses of the mesh's arrays and reads them when drawing, so do not rebuild
// or replace the shape before unbindVertexData(). The material is not touched here: the caller
// applies it.
void mvMesh::bindVertexData() {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  // The calls multiply on the right, so a vertex is rotated first and then moved: the mesh turns
  // about its own origin and not about the world's.
  glTranslatef(position_[0], position_[1], position_[2]);
  glMultMatrixf(mvRotationXYZ(angle_[0], angle_[1], angle_[2]).m);
  glColor4fv(colour_);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, data_.positions.data());
  // Line shapes such as grids are drawn from positions alone; the normal and texture coordinate
  // arrays stay off for them.
  if (!data_.lines) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, data_.normals.data());
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, data_.uvs.data());
  }
}

// Changes no state, so it can be repeated between bind and unbind, with the caller altering shader
// values from one shell to the next.
void mvMesh::drawBound() const {
  glDrawElements(data_.lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(data_.indices.size()),
                 GL_UNSIGNED_INT, data_.indices.data());
}

// Must run once for each bindVertexData(), as it pops the matrix pushed there. Disabling the two
// arrays a line shape did not enable has no effect.
void mvMesh::unbindVertexData() {
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void mvMesh::render() {
  // Leaves before any state is changed when there is nothing to draw.
  if (data_.indices.empty()) return;
  if (material_ != nullptr) {
    material_->apply();
  } else {
    // A grid or a mesh without material: plain colour, unlit.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
  }
  bindVertexData();
  drawBound();
  unbindVertexData();
  if (material_ != nullptr) material_->unapply();
}

// ---- Overlays ----

void mvOverlay::setSize(float width, float height) {
  size_[0] = width;
  size_[1] = height;
}
void mvOverlay::setCentre(float x, float y) {
  centre_[0] = x;
  centre_[1] = y;
}

// Sets up a projection where one unit is one pixel and the origin is the centre. In an 800 x 600
// viewport, a HUD quad of 200 x 100 centred at (300, 250) spans 200 to 400 by 200 to 300 and so
// touches the top right corner. Both matrices are pushed and popped, so the camera's survive.
void mvOverlay::render(int viewportWidth, int viewportHeight) const {
  const float w = static_cast<float>(viewportWidth), h = static_cast<float>(viewportHeight);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-w / 2, w / 2, -h / 2, h / 2, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  if (material_ != nullptr) {
    material_->apply();
  } else {
    glDisable(GL_TEXTURE_2D);
  }
  // These come after apply() so that they override what the material asked for: the quad has no
  // normals to light and is shown whichever way it faces.
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  // The background leaves the cleared depth values as they are, so meshes drawn later are not
  // hidden behind it.
  if (background_) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
  }
  // A background image fills the viewport whatever size and centre were set; those count for HUD
  // quads.
  const float hw = (background_ ? w : size_[0]) / 2, hh = (background_ ? h : size_[1]) / 2;
  const float cx = background_ ? 0 : centre_[0], cy = background_ ? 0 : centre_[1];
  // The texture is multiplied by the current colour, and white leaves it unchanged.
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  // Texture coordinate (0, 0) goes to the lower left corner, matching texel rows that run upward.
  glTexCoord2f(0, 0);
  glVertex2f(cx - hw, cy - hh);
  glTexCoord2f(1, 0);
  glVertex2f(cx + hw, cy - hh);
  glTexCoord2f(1, 1);
  glVertex2f(cx + hw, cy + hh);
  glTexCoord2f(0, 1);
  glVertex2f(cx - hw, cy + hh);
  glEnd();
  // A mask left off would also keep the next glClear from clearing the depth buffer.
  glDepthMask(GL_TRUE);
  if (material_ != nullptr) material_->unapply();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// ---- Fonts ----

void mvFont::drawText(int x, int y, float r, float g, float b, const char* text) const {
  // Sets a pixel projection over the current viewport for the text and restores both matrices at
  // the end. Lighting, texturing, depth test and blending are left off afterwards, so the next
  // draw must set what it needs.
  if (text == nullptr || listBase_ == 0) return;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, viewport[2], 0, viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // The colour has to come before glRasterPos2i, which stores the current colour for the bitmaps;
  // a later change would not reach this text.
  glColor3f(r, g, b);
  // y counts down from the top while OpenGL counts up, and the raster position is one text height
  // below the top edge. In a viewport 600 high, y = 10 and a height of 16 give 574.
  glRasterPos2i(x, viewport[3] - y - height_);
  // The lists start at character 32, so the base is moved back by 32: 'A' (65) calls list
  // listBase_ + 33. For a small base the unsigned subtraction wraps and the addition wraps back.
  // Text should keep to codes 32 to 127, the ones that have lists.
  glListBase(listBase_ - 32);
  const char* run = text;
  while (*run != '\0') {
    std::size_t n = 0;
    while (run[n] != '\0' && run[n] != ' ') ++n;
    // Each run of non-spaces is drawn in one call and each space is a move. "HP 10" gives two
    // lists, one move and two lists.
    if (n > 0) glCallLists(static_cast<GLsizei>(n), GL_UNSIGNED_BYTE, run);
    run += n;
    while (*run == ' ') {
      // A bitmap of size zero draws nothing but still advances the raster position by the given
      // width.
      glBitmap(0, 0, 0, 0, static_cast<GLfloat>(spaceWidth_), 0, nullptr);
      ++run;
    }
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void mvFont::drawTextf(int x, int y, float r, float g, float b, const char* fmt, ...) const {
  char text[512];
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  // Text longer than 511 characters is cut to fit and still drawn; a formatting error gives an
  // empty string, for which drawText draws no characters.
  if (n < 0) text[0] = '\0';
  drawText(x, y, r, g, b, text);
}

mvFontMgr* mvFontMgr::getInstance() {
  static mvFontMgr instance;
  return &instance;
}

mvFont* mvFontMgr::createFont(const char* face, int size) {
  HDC dc = wglGetCurrentDC();
  if (dc == nullptr) return nullptr;
  // Points become pixels at 72 points to the inch: size 12 at 96 dots per inch gives 16. The minus
  // sign makes GDI take it as the character height rather than the cell height.
  const int height = -MulDiv(size, GetDeviceCaps(dc, LOGPIXELSY), 72);
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           FF_DONTCARE | DEFAULT_PITCH, face != nullptr ? face : "Verdana");
  if (font == nullptr) return nullptr;
  // One list for each of the characters 32 to 127, made on the current context.
  const GLuint base = glGenLists(96);
  if (base == 0) {
    DeleteObject(font);
    return nullptr;
  }
  // The glyph bitmaps and both measurements below come from whichever font is selected into the
  // device context, so this one stays selected until they are done.
  HGDIOBJ old = SelectObject(dc, font);
  const BOOL made = wglUseFontBitmapsA(dc, 32, 96, base);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SIZE space{};
  GetTextExtentPoint32A(dc, " ", 1, &space);
  const LONG spaceWidth = space.cx > 0 ? space.cx : metrics.tmAveCharWidth;
  // The old font goes back before any DeleteObject, as a GDI font should not be deleted while
  // selected.
  SelectObject(dc, old);

  if (!made) {
    glDeleteLists(base, 96);
    DeleteObject(font);
    return nullptr;
  }
  auto* f = new mvFont();
  f->listBase_ = base;
  f->gdiFont_ = font;
  // The space has no bitmap and some drivers give its list no advance:
  // drawText moves the raster itself for spaces.
  f->spaceWidth_ = static_cast<int>(spaceWidth);
  f->height_ = metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : -height;
  fonts_.push_back(f);
  return f;
}

// The display lists need their own context to be current; the GDI font does not depend on it and
// is deleted either way.
void mvFontMgr::killFont(mvFont* font) {
  if (font == nullptr || !removeFrom(fonts_, font)) return;
  if (font->listBase_ != 0 && wglGetCurrentContext() != nullptr) glDeleteLists(font->listBase_, 96);
  if (font->gdiFont_ != nullptr) DeleteObject(static_cast<HFONT>(font->gdiFont_));
  delete font;
}

// ---- Scene ----

mvScene::~mvScene() {
  for (mvMesh* m : meshes_) {
    delete m;
    gLiveMeshes.fetch_sub(1);
  }
  for (mvOverlay* o : overlays_) delete o;
}

void mvScene::setBackgroundColor(float r, float g, float b, float a) {
  copy4(background_, r, g, b, a);
}
// The first camera added becomes the active one and later ones are not stored; setCamera()
// switches between them.
void mvScene::addCamera(mvCamera* camera) {
  if (camera_ == nullptr) camera_ = camera;
}
void mvScene::addLight(mvLight* light) {
  if (light != nullptr) lights_.push_back(light);
}

mvMesh* mvScene::createMesh(const char* name) {
  auto* m = new mvMesh();
  m->name_ = name != nullptr ? name : "";
  // On by default, so renderPass draws the mesh. Turn it off with setState() for a mesh the caller
  // draws itself, such as a shell loop, or it is drawn twice.
  m->states_[MV_OBJECT_DRAWN_BY_SCENE] = true;
  meshes_.push_back(m);
  gLiveMeshes.fetch_add(1);
  return m;
}

// The grid gets no material, so it is drawn unlit in this grey and falls into the opaque pass.
mvMesh* mvScene::createGrid(const char* name, float size, int subdivisions) {
  mvMesh* m = createMesh(name);
  m->buildGrid(size, subdivisions);
  m->setVertexColor(0.5f, 0.5f, 0.5f, 1.0f);
  return m;
}

mvOverlay* mvScene::createHud(const char* name) {
  auto* o = new mvOverlay();
  o->name_ = name != nullptr ? name : "";
  overlays_.push_back(o);
  return o;
}

mvOverlay* mvScene::createBkgImage(const char* name, int width, int height) {
  mvOverlay* o = createHud(name);
  o->background_ = true;
  o->setSize(static_cast<float>(width), static_cast<float>(height));
  return o;
}

void mvScene::update(float dtSeconds) {
  for (mvMesh* m : meshes_) m->update(dtSeconds);
}

void mvScene::beginFrame(float r, float g, float b, float a) {
  // glClear respects the depth mask, so the mask must be on for the depth buffer to be cleared.
  glDepthMask(GL_TRUE);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// With 0 the picture and depth are kept, but the camera and lights are applied all the same. A
// caller that starts with beginFrame() instead has to call applyCameraAndLights() itself.
void mvScene::openFrame(int clear) {
  if (clear != 0) beginFrame(background_[0], background_[1], background_[2], background_[3]);
  applyCameraAndLights();
}

void mvScene::closeFrame(int flush) {
  if (flush != 0) glFlush();
}

void mvScene::applyCameraAndLights() const {
  if (camera_ != nullptr) camera_->apply();
  // Keeps normals at unit length for lighting even if the model-view matrix scales.
  glEnable(GL_NORMALIZE);
  int index = 0;
  // OpenGL guarantees eight lights, so those after the eighth in the list are ignored. With three
  // lights, 0 to 2 are loaded and 3 to 7 are switched off below, so that lights from another scene
  // do not shine on.
  for (std::size_t i = 0; i < lights_.size() && index < 8; ++i) lights_[i]->apply(index++);
  for (; index < 8; ++index) glDisable(static_cast<GLenum>(GL_LIGHT0 + index));
}

// Draws one pass in order of creation, without sorting by distance, so a caller can draw its own
// objects between passes. An unknown pass draws nothing.
void mvScene::renderPass(int pass) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  switch (pass) {
    case MV_PASS_BACKGROUND:
      for (mvOverlay* o : overlays_) {
        if (o->background_) o->render(viewport[2], viewport[3]);
      }
      break;
    case MV_PASS_OPAQUE:
    case MV_PASS_TRANSPARENT:
      for (mvMesh* m : meshes_) {
        if (!m->getState(MV_OBJECT_DRAWN_BY_SCENE)) continue;
        // Asked at each draw, so a change of the material's states moves the mesh to the other
        // pass at once; a mesh without material counts as opaque.
        const bool transparent = m->material_ != nullptr && m->material_->states().isTransparent();
        if (transparent == (pass == MV_PASS_TRANSPARENT)) m->render();
      }
      break;
    case MV_PASS_OVERLAY:
      for (mvOverlay* o : overlays_) {
        if (!o->background_) o->render(viewport[2], viewport[3]);
      }
      break;
    default:
      break;
  }
}

// Neither clears nor loads the camera: call openFrame() first. The loop relies on the pass values
// being consecutive and in drawing order.
void mvScene::render() {
  for (int pass = MV_PASS_BACKGROUND; pass <= MV_PASS_OVERLAY; ++pass) renderPass(pass);
}

mvSceneMgr* mvSceneMgr::getInstance() {
  static mvSceneMgr instance;
  return &instance;
}
mvScene* mvSceneMgr::createScene(const char* name) {
  auto* s = new mvScene();
  s->name_ = name != nullptr ? name : "";
  scenes_.push_back(s);
  return s;
}
void mvSceneMgr::destroyScene(mvScene* scene) {
  if (scene != nullptr && removeFrom(scenes_, scene)) delete scene;
}

// Meshes come from the global counter because scenes own them; overlays are not counted. Compare
// the result before and after a run to see that the numbers match.
mvLiveObjects mvCountLiveObjects() {
  mvLiveObjects c{};
  c.textures = mvTextureMgr::getInstance()->getLiveCount();
  c.programs = mvGPUShaderMgr::getInstance()->getLiveProgramCount();
  c.shaders = mvGPUShaderMgr::getInstance()->getShaderCount();
  c.materials = mvMaterialMgr::getInstance()->getLiveCount();
  c.meshes = gLiveMeshes.load();
  c.scenes = mvSceneMgr::getInstance()->getLiveCount();
  c.cameras = mvCameraMgr::getInstance()->getLiveCount();
  c.lights = mvLightMgr::getInstance()->getLiveCount();
  c.fonts = mvFontMgr::getInstance()->getLiveCount();
  c.renderWindows = Maravel::getInstance()->getRenderWindowCount();
  return c;
}

}  // namespace Maravel_nsp
