// Frame-buffer objects through the core (or ARB) entry points, falling back
// to the EXT ones, loaded from the current context.
#include <windows.h>

#include <GL/gl.h>

#include <string>

#include "tevrin/mv_render_target.h"

namespace Maravel_nsp {

namespace {

constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kRenderbuffer = 0x8D41;
constexpr GLenum kColorAttachment0 = 0x8CE0;
constexpr GLenum kDepthAttachment = 0x8D00;
constexpr GLenum kFramebufferComplete = 0x8CD5;
constexpr GLenum kDepthComponent24 = 0x81A6;
constexpr GLenum kClampToEdge = 0x812F;
constexpr GLenum kTextureCompareMode = 0x884C;
constexpr GLenum kTextureCompareFunc = 0x884D;
constexpr GLenum kCompareRefToTexture = 0x884E;
constexpr GLenum kDepthTextureMode = 0x884B;
constexpr GLenum kRgba16f = 0x881A;
constexpr GLenum kRgba32f = 0x8814;
constexpr GLenum kHalfFloat = 0x140B;

using GenFn = void(WINAPI*)(GLsizei, GLuint*);
using DeleteFn = void(WINAPI*)(GLsizei, const GLuint*);
using BindFn = void(WINAPI*)(GLenum, GLuint);
using StatusFn = GLenum(WINAPI*)(GLenum);
using Texture2DFn = void(WINAPI*)(GLenum, GLenum, GLenum, GLuint, GLint);
using StorageFn = void(WINAPI*)(GLenum, GLenum, GLsizei, GLsizei);
using AttachRenderbufferFn = void(WINAPI*)(GLenum, GLenum, GLenum, GLuint);
using DrawBuffersFn = void(WINAPI*)(GLsizei, const GLenum*);

// Frame-buffer functions of one context; a member is null where the driver offers neither name.
// The table is filled anew for each operation and not stored in the targets.
struct Fbo {
  GenFn genFramebuffers = nullptr;
  DeleteFn deleteFramebuffers = nullptr;
  BindFn bindFramebuffer = nullptr;
  StatusFn checkStatus = nullptr;
  Texture2DFn texture2D = nullptr;
  GenFn genRenderbuffers = nullptr;
  DeleteFn deleteRenderbuffers = nullptr;
  BindFn bindRenderbuffer = nullptr;
  StorageFn storage = nullptr;
  AttachRenderbufferFn attachRenderbuffer = nullptr;
  DrawBuffersFn drawBuffers = nullptr;

  // drawBuffers is not required here, because only targets with several colour attachments need
  // it; createColorTarget tests it separately.
  bool complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && checkStatus && texture2D &&
           genRenderbuffers && deleteRenderbuffers && bindRenderbuffer && storage &&
           attachRenderbuffer;
  }
};

template <typename Fn>
void load(Fn* out, const char* core, const char* ext) {
  PROC p = wglGetProcAddress(core);
  // The fallback is made function by function, so one missing core name does not discard the
  // others.
  if (p == nullptr) p = wglGetProcAddress(ext);
  *out = reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

// The entry points of the current context (read each time: contexts differ).
Fbo entryPoints() {
  Fbo f;
  load(&f.genFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
  load(&f.deleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
  load(&f.bindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
  load(&f.checkStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
  load(&f.texture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
  load(&f.genRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
  load(&f.deleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
  load(&f.bindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
  load(&f.storage, "glRenderbufferStorage", "glRenderbufferStorageEXT");
  load(&f.attachRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
  load(&f.drawBuffers, "glDrawBuffers", "glDrawBuffersARB");
  return f;
}

void setError(std::string* error, const char* text) {
  if (error != nullptr) *error = text;
}

// Deletes the target's OpenGL objects (each may be 0).
void releaseObjects(const Fbo& f, mvRenderTarget& t, unsigned framebuffer, const unsigned* colours,
                    int count, unsigned depthTexture, unsigned depthRenderbuffer) {
  (void)t;
  // Needs a current context, which killRenderTarget checks before it calls this.
  if (framebuffer != 0 && f.deleteFramebuffers) f.deleteFramebuffers(1, &framebuffer);
  for (int i = 0; i < count; ++i) {
    if (colours[i] != 0) glDeleteTextures(1, &colours[i]);
  }
  if (depthTexture != 0) glDeleteTextures(1, &depthTexture);
  if (depthRenderbuffer != 0 && f.deleteRenderbuffers) f.deleteRenderbuffers(1, &depthRenderbuffer);
}

// Acts on the texture bound to GL_TEXTURE_2D, so bind first. The minification filter must be set
// because only level 0 is created: with OpenGL's default mipmapped filter the texture would be
// incomplete and could not be sampled.
void clampedLinear() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(kClampToEdge));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(kClampToEdge));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

}  // namespace

// Returns string literals, so the result never needs freeing. The statuses for different sizes and
// incompatible formats belong to the EXT form of the extension.
const char* mvFramebufferStatusText(unsigned status) {
  switch (status) {
    case 0x8CD5: return "complete";
    case 0x8CD6: return "incomplete attachment";
    case 0x8CD7: return "missing attachment";
    case 0x8CD9: return "attachments of different sizes";
    case 0x8CDA: return "incompatible formats";
    case 0x8CDB: return "incomplete draw buffer";
    case 0x8CDC: return "incomplete read buffer";
    case 0x8CDD: return "unsupported combination of formats";
    case 0x8D56: return "incomplete multisample";
    default: return "incomplete (unknown status)";
  }
}

// Binds the frame buffer, then chooses its draw buffers. The viewport is not changed, so the
// caller has to set it to the target's size.
void mvRenderTarget::activate() const {
  const Fbo f = entryPoints();
  if (!f.bindFramebuffer) return;
  f.bindFramebuffer(kFramebuffer, framebuffer_);
  if (colorCount_ == 0) {
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  } else if (colorCount_ > 1 && f.drawBuffers) {
    GLenum buffers[kMvMaxColorAttachments];
    // The draw buffer choice is stored in the frame-buffer object, so setting the whole list also
    // undoes an earlier activateColor(). Three attachments give 0x8CE0, 0x8CE1 and 0x8CE2.
    for (int i = 0; i < colorCount_; ++i) buffers[i] = kColorAttachment0 + static_cast<GLenum>(i);
    f.drawBuffers(colorCount_, buffers);
  } else {
    glDrawBuffer(kColorAttachment0);
  }
}

void mvRenderTarget::activateColor(int index) const {
  if (index < 0 || index >= colorCount_) return;
  const Fbo f = entryPoints();
  if (!f.bindFramebuffer) return;
  f.bindFramebuffer(kFramebuffer, framebuffer_);
  // This choice stays with the frame buffer, even across deactivate(), until activate() sets the
  // full list again.
  glDrawBuffer(kColorAttachment0 + static_cast<GLenum>(index));
}

void mvRenderTarget::deactivate() const {
  const Fbo f = entryPoints();
  if (!f.bindFramebuffer) return;
  // Frame buffer 0 has to be bound first: the two calls below act on the bound frame buffer, and
  // GL_BACK is not valid for a frame-buffer object.
  f.bindFramebuffer(kFramebuffer, 0);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
}

void mvRenderTarget::bindColorTexture(int index) const {
  // A bad index leaves the previous texture bound. Sampling a texture while drawing into it is
  // undefined, so deactivate the target first.
  if (index >= 0 && index < colorCount_) glBindTexture(GL_TEXTURE_2D, colorTextures_[index]);
}

void mvRenderTarget::bindDepthTexture(bool compare) const {
  if (depthTexture_ == 0) return;
  glBindTexture(GL_TEXTURE_2D, depthTexture_);
  // The comparison mode is stored in the texture, so the choice made here lasts until the next
  // call changes it. The less-or-equal function itself is set once, at creation.
  glTexParameteri(GL_TEXTURE_2D, kTextureCompareMode,
                  compare ? static_cast<GLint>(kCompareRefToTexture) : GL_NONE);
}

mvRenderTargetMgr* mvRenderTargetMgr::getInstance() {
  static mvRenderTargetMgr instance;
  return &instance;
}

mvRenderTarget* mvRenderTargetMgr::createDepthTarget(const char* name, int width, int height,
                                                     std::string* error) {
  // No colours plus a depth buffer selects the depth-texture branch of createColorTarget.
  return createColorTarget(name, width, height, nullptr, 0, true, error);
}

// Checks arguments and entry points before creating anything, then builds and attaches the
// textures, tests the result, and either releases everything or adds the target to targets_. The
// manager keeps track of the returned pointer; end its life with killRenderTarget, not delete. On
// success `error` is left untouched.
mvRenderTarget* mvRenderTargetMgr::createColorTarget(const char* name, int width, int height,
                                                     const int* formats, int count, bool withDepth,
                                                     std::string* error) {
  if (wglGetCurrentContext() == nullptr) {
    setError(error, "no current OpenGL context");
    return nullptr;
  }
  // A count of 0 is accepted only with depth, since otherwise nothing would be attached.
  if (width < 1 || height < 1 || count < 0 || count > kMvMaxColorAttachments ||
      (count > 0 && formats == nullptr) || (count == 0 && !withDepth)) {
    setError(error, "bad render target size or attachments");
    return nullptr;
  }
  const Fbo f = entryPoints();
  if (!f.complete()) {
    setError(error, "frame-buffer objects are not supported");
    return nullptr;
  }
  if (count > 1 && !f.drawBuffers) {
    setError(error, "several draw buffers are not supported");
    return nullptr;
  }
  // Empties errors left by earlier calls, so the glGetError below speaks for this creation alone.
  // Each call returns one error, hence the loop; the limit of 16 ends it even if the driver keeps
  // reporting one.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  auto* t = new mvRenderTarget();
  t->name_ = name != nullptr ? name : "";
  t->width_ = width;
  t->height_ = height;
  t->colorCount_ = count;
  GLint previousTexture = 0;
  // Only the texture binding of the active unit is saved and put back. The frame buffer ends at 0
  // whatever was bound before, so a target in use must be activated again after creating another.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  f.genFramebuffers(1, &t->framebuffer_);
  f.bindFramebuffer(kFramebuffer, t->framebuffer_);
  for (int i = 0; i < count; ++i) {
    // Any format code other than the two float ones gets these 8-bit defaults.
    GLenum internal = GL_RGBA8, type = GL_UNSIGNED_BYTE;
    if (formats[i] == MV_RT_RGBA16F) {
      internal = kRgba16f;
      type = kHalfFloat;
    } else if (formats[i] == MV_RT_RGBA32F) {
      internal = kRgba32f;
      type = GL_FLOAT;
    }
    glGenTextures(1, &t->colorTextures_[i]);
    glBindTexture(GL_TEXTURE_2D, t->colorTextures_[i]);
    clampedLinear();
    // Null pixels reserve storage with undefined contents, so clear the target before relying on
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, GL_RGBA, type,
                 nullptr);
    f.texture2D(kFramebuffer, kColorAttachment0 + static_cast<GLenum>(i), GL_TEXTURE_2D,
                t->colorTextures_[i], 0);
  }
  if (withDepth && count == 0) {
    // Shadow map: a depth texture sampled with comparison.
    glGenTextures(1, &t->depthTexture_);
    glBindTexture(GL_TEXTURE_2D, t->depthTexture_);
    clampedLinear();
    glTexParameteri(GL_TEXTURE_2D, kTextureCompareFunc, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, kTextureCompareMode, static_cast<GLint>(kCompareRefToTexture));
    // A lookup returns the depth or comparison result in red, green and blue, with alpha 1.
    glTexParameteri(GL_TEXTURE_2D, kDepthTextureMode, GL_LUMINANCE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kDepthComponent24), width, height, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    f.texture2D(kFramebuffer, kDepthAttachment, GL_TEXTURE_2D, t->depthTexture_, 0);
    // Must precede the status check: a new frame buffer draws to colour attachment 0, and naming
    // an absent attachment can make it incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  } else if (withDepth) {
    // A renderbuffer cannot be sampled, so hasDepthTexture() stays false for targets with colours.
    f.genRenderbuffers(1, &t->depthRenderbuffer_);
    f.bindRenderbuffer(kRenderbuffer, t->depthRenderbuffer_);
    f.storage(kRenderbuffer, kDepthComponent24, width, height);
    f.bindRenderbuffer(kRenderbuffer, 0);
    f.attachRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, t->depthRenderbuffer_);
  }
  // A single attachment needs no call, as attachment 0 is the initial draw buffer of a
  // frame-buffer object.
  if (count > 1) {
    GLenum buffers[kMvMaxColorAttachments];
    for (int i = 0; i < count; ++i) buffers[i] = kColorAttachment0 + static_cast<GLenum>(i);
    f.drawBuffers(count, buffers);
  }
  // Both results are read before unbinding: the status describes the bound frame buffer, and later
  // calls could add errors of their own.
  const GLenum status = f.checkStatus(kFramebuffer);
  const GLenum glError = glGetError();
  f.bindFramebuffer(kFramebuffer, 0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  // An OpenGL error rejects even a complete frame buffer, for example when texture storage could
  // not be allocated.
  if (status != kFramebufferComplete || glError != GL_NO_ERROR) {
    if (error != nullptr) {
      *error = "render target \"" + t->name_ + "\" " + std::to_string(width) + "x" +
               std::to_string(height) + ": " + mvFramebufferStatusText(status) +
               " (OpenGL error " + std::to_string(glError) + ")";
    }
    releaseObjects(f, *t, t->framebuffer_, t->colorTextures_, count, t->depthTexture_,
                   t->depthRenderbuffer_);
    delete t;
    return nullptr;
  }
  targets_.push_back(t);
  return t;
}

// Acts only on pointers found in targets_, so null or an unknown pointer is ignored without being
// read.
void mvRenderTargetMgr::killRenderTarget(mvRenderTarget* target) {
  if (target == nullptr) return;
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    if (targets_[i] == target) {
      targets_.erase(i);
      // With no current context the OpenGL names cannot be deleted, and only the record is freed.
      // Names belong to a context, so the one that made the target, or one sharing its objects,
      // should be current.
      if (wglGetCurrentContext() != nullptr) {
        releaseObjects(entryPoints(), *target, target->framebuffer_, target->colorTextures_,
                       target->colorCount_, target->depthTexture_, target->depthRenderbuffer_);
      }
      delete target;
      return;
    }
  }
}

}  // namespace Maravel_nsp
