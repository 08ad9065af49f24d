// Off-screen render targets on frame-buffer objects: a depth texture for
// shadow maps (with depth comparison), floating-point or 8-bit colour
// textures (one or several attachments) with an optional depth buffer.
// Each target is checked for completeness when made; an incomplete one is
// never handed out. Like every engine object a target lives on the context
// current when it was made, under the engine lock.
#pragma once

#include <cstddef>
#include <string>

#include "tevrin/mv_linked_list.h"

namespace Maravel_nsp {

// Colour formats of render-target attachments.
enum MV_RT_FORMAT {
  MV_RT_RGBA8 = 1,
  MV_RT_RGBA16F = 4,
  MV_RT_RGBA32F = 5,
};

constexpr int kMvMaxColorAttachments = 4;

class mvRenderTarget {
 public:
  const std::string& getName() const { return name_; }
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }
  int getColorCount() const { return colorCount_; }
  // Draws go to this target (all its colour attachments) until deactivate.
  void activate() const;
  // Draws go to colour attachment `index` alone (an index outside the
  // target's attachments does nothing): for what one output only receives.
  void activateColor(int index) const;
  // Back to the window's back buffer.
  void deactivate() const;
  // Binds colour attachment `index` (or the depth texture) on the active texture unit.
  void bindColorTexture(int index) const;
  // The depth texture; with `compare` set, lookups compare against it
  // (less-or-equal) instead of returning depth.
  void bindDepthTexture(bool compare) const;
  bool hasDepthTexture() const { return depthTexture_ != 0; }

 private:
  friend class mvRenderTargetMgr;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  int colorCount_ = 0;
  unsigned framebuffer_ = 0;
  unsigned colorTextures_[kMvMaxColorAttachments] = {};
  unsigned depthTexture_ = 0;
  unsigned depthRenderbuffer_ = 0;
};

class mvRenderTargetMgr {
 public:
  static mvRenderTargetMgr* getInstance();
  // A depth-only target (a 24-bit depth texture, no colour). Null when the
  // context has no frame-buffer objects or the target is incomplete;
  // `error` says why.
  mvRenderTarget* createDepthTarget(const char* name, int width, int height, std::string* error);
  // `count` colour textures of the given MV_RT_* formats (1 to
  // kMvMaxColorAttachments), with a depth buffer when withDepth is set.
  mvRenderTarget* createColorTarget(const char* name, int width, int height, const int* formats,
                                    int count, bool withDepth, std::string* error);
  void killRenderTarget(mvRenderTarget* target);
  std::size_t getLiveCount() const { return targets_.size(); }

 private:
  mvRenderTargetMgr() = default;
  mvLinkedList<mvRenderTarget*> targets_;
};

// The message of a frame-buffer completeness status (for logs and errors).
const char* mvFramebufferStatusText(unsigned status);

}  // namespace Maravel_nsp
