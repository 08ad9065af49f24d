// Bounds how much drawing the application queues ahead of the GPU: a fence
// marks the end of a piece of work, and the next piece of the same kind
// waits for it first. A software rasteriser that bins without limit (Mesa's
// llvmpipe queues whole scenes) otherwise holds several frames of a heavy
// draw in memory at once, which a 32-bit process cannot afford.
#pragma once

namespace Maravel_nsp {

class mvGpuFence {
 public:
  // Marks the end of the work issued so far on the current context (a sync
  // object with GL_ARB_sync, else nothing: wait() then finishes instead).
  void mark();
  // Waits until the work marked last is done, at most `timeoutMs` (without
  // a sync object: glFinish). False when the time ran out: the mark stays,
  // wait again. Nothing marked returns true at once.
  bool wait(unsigned timeoutMs);
  // Deletes the sync object; call on the context that marked it.
  void release();
  bool isMarked() const { return marked_; }

 private:
  void* sync_ = nullptr;
  bool marked_ = false;
};

}  // namespace Maravel_nsp
