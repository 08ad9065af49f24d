// Cube-map textures of high-dynamic-range environments, made from a
// vertical-cross RGBE picture (float texels, so lights keep values above 1).
#pragma once

#include <cstddef>
#include <string>

#include "tevrin/mv_linked_list.h"

namespace Maravel_nsp {

class mvCubeMap {
 public:
  const std::string& getName() const { return name_; }
  int getSize() const { return size_; }
  // Binds the cube map on the active texture unit.
  void bind() const;

 private:
  friend class mvCubeMapMgr;
  std::string name_;
  unsigned id_ = 0;
  int size_ = 0;
};

class mvCubeMapMgr {
 public:
  static mvCubeMapMgr* getInstance();
  // Reads the RGBE file, cuts the cross into six faces and uploads them on
  // the current context. Null (error says why) when the file is missing or
  // malformed, the picture is not a cross, or the driver refuses the texture.
  mvCubeMap* loadHdrCross(const char* name, const char* path, std::string* error);
  void killCubeMap(mvCubeMap* cubeMap);
  std::size_t getLiveCount() const { return cubeMaps_.size(); }

 private:
  mvCubeMapMgr() = default;
  mvLinkedList<mvCubeMap*> cubeMaps_;
};

}  // namespace Maravel_nsp
