// The engine's scene layer: textures, materials, cameras, lights, meshes,
// overlays (HUD quads), background images, fonts and the scene that holds
// them, each created by name through its singleton manager.
//
// Every object lives on the OpenGL context that was current when it was
// created; callers hold the engine lock from making that context current
// until the object is destroyed, and destroy it on the same thread. The
// managers count what is alive so that a caller can check that a run gave
// back everything it made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "tevrin/mv_gpu_shader.h"
#include "tevrin/mv_linked_list.h"
#include "tevrin/mv_math.h"
#include "tevrin/mv_mesh_data.h"
#include "tevrin/mv_render_states.h"
#include "tevrin/mv_types.h"

namespace Maravel_nsp {

class mvTexture {
 public:
  const std::string& getName() const { return name_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  // Binds the texture on the active texture unit (uploading is done at creation).
  void bind() const;
  // Anisotropic filtering up to `level` (capped at the driver's maximum; no
  // change without GL_EXT_texture_filter_anisotropic). Binds the texture on
  // the active unit. Returns the level set.
  float setAnisotropy(float level);

 private:
  friend class mvTextureMgr;
  std::string name_;
  unsigned id_ = 0;
  int width_ = 0;
  int height_ = 0;
};

class mvTextureMgr {
 public:
  static mvTextureMgr* getInstance();
  // From texels in memory (rows from texel (0, 0) upward); pixelFormat is
  // an MV_PIXEL_* code. Null when the texture cannot be made.
  mvTexture* createTexture(const char* name, int width, int height, int pixelFormat,
                           const void* texels, int addressU, int addressV, int filter);
  // From an image file (JPEG, PNG, BMP, TGA, GIF) or a block in memory.
  mvTexture* loadTexture(const char* name, const char* path, int addressU, int addressV,
                         int filter);
  mvTexture* loadTextureFromMemory(const char* name, const void* bytes, std::size_t length,
                                   int addressU, int addressV, int filter);
  // From an image in memory, as four float channels (red, green, blue,
  // alpha 1; 0..1) stored as 32-bit floats where the driver has float
  // textures (storage MV_FLOAT_STORAGE_RGBA32F), else with 8 bits a channel.
  mvTexture* loadFloatTextureFromMemory(const char* name, const void* bytes, std::size_t length,
                                        int addressU, int addressV, int filter, int storage);
  void killTexture(mvTexture* texture);
  std::size_t getLiveCount() const { return textures_.size(); }

 private:
  mvTextureMgr() = default;
  // createTexture with the internal format of MV_PIXEL_RGBA32F texels given.
  mvTexture* createTextureStored(const char* name, int width, int height, int pixelFormat,
                                 const void* texels, int addressU, int addressV, int filter,
                                 unsigned floatInternal);
  mvLinkedList<mvTexture*> textures_;
};

class mvMaterial {
 public:
  const std::string& getName() const { return name_; }
  mvMaterialStates& states() { return states_; }
  const mvMaterialStates& states() const { return states_; }
  void setAmbient(float r, float g, float b, float a);
  void setDiffuse(float r, float g, float b, float a);
  void setSpecular(float r, float g, float b, float a);
  void setShininess(float s) { states_.shininess = s; }
  void setRenderState(int state, bool on) { states_.set(state, on); }
  void setPolygonFilled(int faceSelector, bool filled) { mvSetFilled(states_, faceSelector, filled); }
  void setBlendingFactors(int source, int destination);
  void setTexture(mvTexture* texture) { texture_ = texture; }
  mvTexture* getTexture() const { return texture_; }
  // The texture of unit 1..3 (for shaders that read several; unit 0 is
  // setTexture's). False for another unit.
  bool setTextureAt(int unit, mvTexture* texture);
  mvTexture* getTextureAt(int unit) const;
  void setGpuShader(mvGpuShader* shader) { shader_ = shader; }
  mvGpuShader* getGpuShader() const { return shader_; }
  // The one place where a material becomes OpenGL state: colours, the
  // on/off states, polygon modes, blending, texture unit 0 and the shader
  // (bound when it has a built program, else the fixed pipeline).
  void apply() const;
  // Back to the neutral state apply() starts from (shader unbound).
  void unapply() const;
  int getSortClass() const { return sortClass_; }

 private:
  friend class mvMaterialMgr;
  std::string name_;
  mvMaterialStates states_;
  mvTexture* texture_ = nullptr;
  mvTexture* extraTextures_[3] = {};  // units 1..3
  mvGpuShader* shader_ = nullptr;
  int sortClass_ = 0;  // 0 opaque, 1 transparent (set by classifyMaterials)
};

class mvMaterialMgr {
 public:
  static mvMaterialMgr* getInstance();
  // A new material; an unnamed one (null or "") gets a generated name.
  mvMaterial* createMaterial(const char* name);
  void killMaterial(mvMaterial* material);
  // Sorts every material into opaque and transparent.
  void classifyMaterials();
  std::size_t getLiveCount() const { return materials_.size(); }

 private:
  mvMaterialMgr() = default;
  mvLinkedList<mvMaterial*> materials_;
};

class mvCamera {
 public:
  const std::string& getName() const { return name_; }
  void setPerspective(float fovDegrees, float aspect, float nearZ, float farZ);
  void setViewport(int x, int y, int width, int height);
  void setPosition(float x, float y, float z);
  void setLookAt(float x, float y, float z);
  void setUpVector(float x, float y, float z);
  void setState(int state, bool on);
  // Loads the viewport, the projection and the view into OpenGL.
  void apply() const;
  mvMat4 getViewMatrix() const;
  const mvMat4& getProjectionMatrix() const { return projection_; }
  const float* getPosition() const { return eye_; }

 private:
  friend class mvCameraMgr;
  std::string name_;
  mvMat4 projection_ = mvMat4::identity();
  int viewport_[4] = {0, 0, 1, 1};
  float eye_[3] = {0, 0, 1};
  float target_[3] = {0, 0, 0};
  float up_[3] = {0, 1, 0};
  bool states_[MV_OBJECT_STATE_COUNT] = {};
};

class mvCameraMgr {
 public:
  static mvCameraMgr* getInstance();
  mvCamera* createCamera(const char* name);
  void killCamera(mvCamera* camera);
  std::size_t getLiveCount() const { return cameras_.size(); }

 private:
  mvCameraMgr() = default;
  mvLinkedList<mvCamera*> cameras_;
};

class mvLight {
 public:
  const std::string& getName() const { return name_; }
  void setAmbient(float r, float g, float b, float a);
  void setDiffuse(float r, float g, float b, float a);
  void setSpecular(float r, float g, float b, float a);
  void setPosition(float x, float y, float z);
  void setLookAt(float x, float y, float z);
  void setState(int state, bool on);
  // Loads the light into OpenGL light `index` (positions in the current
  // model-view space: apply after the camera).
  void apply(int index) const;

 private:
  friend class mvLightMgr;
  std::string name_;
  float ambient_[4] = {0, 0, 0, 1};
  float diffuse_[4] = {1, 1, 1, 1};
  float specular_[4] = {0, 0, 0, 1};
  float position_[4] = {0, 0, 1, 1};
  float target_[3] = {0, 0, 0};
  float range_ = 1000.0f;
};

class mvLightMgr {
 public:
  static mvLightMgr* getInstance();
  // A point light; the six values are type (0 point), range, attenuation
  // range, constant, linear and quadratic attenuation.
  mvLight* createLight(const char* name, int type, float range, float attenuationRange,
                       float constant, float linear, float quadratic);
  void killLight(mvLight* light);
  std::size_t getLiveCount() const { return lights_.size(); }

 private:
  mvLightMgr() = default;
  mvLinkedList<mvLight*> lights_;
};

class mvMesh {
 public:
  const std::string& getName() const { return name_; }
  // The shape (replaces the previous one).
  void buildBox(float width, float height, float depth, int segments);
  void buildTorus(float radius, float tube, int segments);
  void buildGrid(float size, int subdivisions);
  // mvBuildSphere and mvBuildPlane (mv_shapes.h).
  void buildSphere(float radius, int rings, int segments);
  void buildPlane(float width, float depth, int subdivisionsX, int subdivisionsZ);
  std::size_t getFaceCount() const { return data_.faceCount(); }
  const mvMeshData& getData() const { return data_; }
  // A shape made elsewhere (a loaded model); replaces the previous one.
  void setData(mvMeshData data) { data_ = std::move(data); }
  void setMaterial(mvMaterial* material) { material_ = material; }
  mvMaterial* getMaterial() const { return material_; }
  void setPosition(float x, float y, float z);
  void setVertexColor(float r, float g, float b, float a);
  // Degrees per second about the x, y and z axes.
  void setAutoSpin(float x, float y, float z);
  // The current angles in degrees about x, y and z (auto-spin adds to them).
  void setRotation(float x, float y, float z);
  void setState(int state, bool on);
  bool getState(int state) const;
  void update(float dtSeconds);
  // Draws with the mesh's material (and its own transform, on top of the
  // current model-view).
  void render();
  // The shell loop of the fur: push the transform and the vertex arrays
  // once, draw several times, then pop.
  void bindVertexData();
  void drawBound() const;
  void unbindVertexData();

 private:
  friend class mvScene;
  std::string name_;
  mvMeshData data_;
  mvMaterial* material_ = nullptr;
  float position_[3] = {0, 0, 0};
  float colour_[4] = {1, 1, 1, 1};
  float spin_[3] = {0, 0, 0};
  float angle_[3] = {0, 0, 0};
  bool states_[MV_OBJECT_STATE_COUNT] = {};
};

// A textured quad drawn over the picture without depth test: a HUD
// element (size and centre in overlay coordinates: origin at the window
// centre, y up) or a screen-filling background image.
class mvOverlay {
 public:
  const std::string& getName() const { return name_; }
  void setSize(float width, float height);
  void setCentre(float x, float y);
  void setMaterial(mvMaterial* material) { material_ = material; }
  mvMaterial* getMaterial() const { return material_; }
  // Draws into a viewport of the given size.
  void render(int viewportWidth, int viewportHeight) const;

 private:
  friend class mvScene;
  std::string name_;
  mvMaterial* material_ = nullptr;
  float size_[2] = {1, 1};
  float centre_[2] = {0, 0};
  bool background_ = false;
};

// A bitmap font on the current context.
class mvFont {
 public:
  // Draws the text with its top-left corner at (x, y) pixels from the
  // viewport's top-left corner.
  void drawText(int x, int y, float r, float g, float b, const char* text) const;
  void drawTextf(int x, int y, float r, float g, float b, const char* fmt, ...) const
#if defined(__GNUC__)
      __attribute__((format(printf, 7, 8)))
#endif
      ;

 private:
  friend class mvFontMgr;
  unsigned listBase_ = 0;
  void* gdiFont_ = nullptr;
  int height_ = 0;
  int spaceWidth_ = 0;
};

class mvFontMgr {
 public:
  static mvFontMgr* getInstance();
  // A font of the face and point size on the current render window's
  // context (the viewport size is read for the text positions). Null on failure.
  mvFont* createFont(const char* face, int size);
  void killFont(mvFont* font);
  std::size_t getLiveCount() const { return fonts_.size(); }

 private:
  mvFontMgr() = default;
  mvLinkedList<mvFont*> fonts_;
};

// Scene passes drawn by renderPass.
enum MV_SCENE_PASS {
  MV_PASS_BACKGROUND = 0,  // background images
  MV_PASS_OPAQUE = 1,      // grids and opaque meshes drawn by the scene
  MV_PASS_TRANSPARENT = 2, // transparent meshes drawn by the scene
  MV_PASS_OVERLAY = 3,     // HUD overlays
};

class mvScene {
 public:
  const std::string& getName() const { return name_; }
  void setBackgroundColor(float r, float g, float b, float a);
  void setCamera(mvCamera* camera) { camera_ = camera; }
  mvCamera* getCamera() const { return camera_; }
  void addCamera(mvCamera* camera);
  void addLight(mvLight* light);
  // Objects owned by the scene (destroyed with it).
  mvMesh* createMesh(const char* name);
  mvMesh* createGrid(const char* name, float size, int subdivisions);
  mvOverlay* createHud(const char* name);
  mvOverlay* createBkgImage(const char* name, int width, int height);
  void update(float dtSeconds);
  // Clears colour and depth with the background colour (open, argument 1)
  // or with the colour given (beginFrame).
  void openFrame(int clear);
  void beginFrame(float r, float g, float b, float a);
  void closeFrame(int flush);
  // Applies the camera and the lights (once per frame before drawing).
  void applyCameraAndLights() const;
  void renderPass(int pass);
  // All passes in order.
  void render();
  std::size_t getMeshCount() const { return meshes_.size(); }

 private:
  friend class mvSceneMgr;
  ~mvScene();
  std::string name_;
  float background_[4] = {0, 0, 0, 1};
  mvCamera* camera_ = nullptr;
  mvLinkedList<mvLight*> lights_;
  mvLinkedList<mvMesh*> meshes_;
  mvLinkedList<mvOverlay*> overlays_;
};

class mvSceneMgr {
 public:
  static mvSceneMgr* getInstance();
  mvScene* createScene(const char* name);
  // Destroys the scene with its meshes and overlays (cameras, lights,
  // materials and textures have their own managers).
  void destroyScene(mvScene* scene);
  std::size_t getLiveCount() const { return scenes_.size(); }

 private:
  mvSceneMgr() = default;
  mvLinkedList<mvScene*> scenes_;
};

// What is alive in the engine, for checks that runs give everything back.
struct mvLiveObjects {
  std::size_t textures, programs, shaders, materials, meshes, scenes, cameras, lights, fonts,
      renderWindows;
};
mvLiveObjects mvCountLiveObjects();

}  // namespace Maravel_nsp
