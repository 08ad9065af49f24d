// A sky box: six textured faces of a large cube drawn around a position
// (the camera's) before anything else, without depth test or depth
// writes, unlit. The faces are six 2D textures, or one cube map looked up
// along each corner's direction (so the box shows exactly what reflections
// of the same cube map show, float texels included). The textures belong
// to the caller; the box only draws them.
#pragma once

namespace Maravel_nsp {

class mvTexture;
class mvCubeMap;

// Face codes.
enum MV_SKYBOX_FACE {
  MV_SKYBOX_RIGHT = 0,   // +x
  MV_SKYBOX_LEFT = 1,    // -x
  MV_SKYBOX_TOP = 2,     // +y
  MV_SKYBOX_BOTTOM = 3,  // -y
  MV_SKYBOX_FRONT = 4,   // -z
  MV_SKYBOX_BACK = 5,    // +z
  MV_SKYBOX_FACE_COUNT = 6,
};

class mvSkyBox {
 public:
  // Half the cube's side: well inside the far plane of the cameras that use it.
  explicit mvSkyBox(float halfSize = 500.0f);
  // False for a face code outside 0..5.
  bool setFace(int face, mvTexture* texture);
  mvTexture* getFace(int face) const;
  // The four corners' texture coordinates of a face (u, v pairs, in the
  // order of a triangle strip: lower left, lower right, upper left, upper
  // right as seen from inside). Any four that form a rectangle keep the
  // picture whole: (1, 1), (0, 1), (1, 0), (0, 0) turns it by 180 degrees.
  bool setFaceTexCoords(int face, const float uv[8]);
  // A cube map drawn in place of the six face textures (null: the faces).
  void setCubeMap(const mvCubeMap* cubeMap) { cubeMap_ = cubeMap; }
  const mvCubeMap* getCubeMap() const { return cubeMap_; }
  void setPosition(float x, float y, float z);
  // Draws the faces that have a texture, or the whole box from the cube map
  // (on top of the current model-view).
  void render() const;

 private:
  float half_;
  float position_[3] = {0, 0, 0};
  mvTexture* faces_[MV_SKYBOX_FACE_COUNT] = {};
  const mvCubeMap* cubeMap_ = nullptr;
  float uv_[MV_SKYBOX_FACE_COUNT][8];
};

}  // namespace Maravel_nsp
