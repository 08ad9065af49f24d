// GPU fences through GL_ARB_sync (OpenGL 3.2), with glFinish where the
// driver has no sync objects.
#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

#include "tevrin/mv_gpu_fence.h"

namespace Maravel_nsp {

namespace {
using GLsync = struct __GLsync*;
using FenceSyncFn = GLsync(WINAPI*)(GLenum, GLbitfield);
using ClientWaitSyncFn = GLenum(WINAPI*)(GLsync, GLbitfield, std::uint64_t);
using DeleteSyncFn = void(WINAPI*)(GLsync);
constexpr GLenum kSyncGpuCommandsComplete = 0x9117;
constexpr GLbitfield kSyncFlushCommandsBit = 0x00000001;
constexpr GLenum kAlreadySignaled = 0x911A, kConditionSatisfied = 0x911C, kTimeoutExpired = 0x911B;

struct SyncEntries {
  FenceSyncFn fence = nullptr;
  ClientWaitSyncFn wait = nullptr;
  DeleteSyncFn remove = nullptr;
  bool complete() const { return fence && wait && remove; }
};

// Entry points belong to a context: looked up once per context a thread
// makes current, then kept (fences are marked, waited on and released many
// times a frame).
struct CachedSyncEntries {
  HGLRC context = nullptr;
  SyncEntries entries;
};
thread_local CachedSyncEntries gSync;

const SyncEntries& syncEntries() {
  const HGLRC context = wglGetCurrentContext();
  if (context != gSync.context) {
    SyncEntries e;
    if (context != nullptr) {
      e.fence = reinterpret_cast<FenceSyncFn>(reinterpret_cast<void*>(wglGetProcAddress("glFenceSync")));
      e.wait = reinterpret_cast<ClientWaitSyncFn>(
          reinterpret_cast<void*>(wglGetProcAddress("glClientWaitSync")));
      e.remove =
          reinterpret_cast<DeleteSyncFn>(reinterpret_cast<void*>(wglGetProcAddress("glDeleteSync")));
    }
    gSync.context = context;
    gSync.entries = e;
  }
  return gSync.entries;
}
}  // namespace

void mvGpuFence::mark() {
  release();
  const SyncEntries& e = syncEntries();
  if (e.complete()) sync_ = e.fence(kSyncGpuCommandsComplete, 0);
  marked_ = true;
}

bool mvGpuFence::wait(unsigned timeoutMs) {
  if (!marked_) return true;
  const SyncEntries& e = syncEntries();
  if (sync_ != nullptr && e.complete()) {
    const GLenum r = e.wait(static_cast<GLsync>(sync_), kSyncFlushCommandsBit,
                            static_cast<std::uint64_t>(timeoutMs) * 1000000u);
    if (r == kTimeoutExpired) return false;  // still marked: wait again
    if (r != kAlreadySignaled && r != kConditionSatisfied) glFinish();  // GL_WAIT_FAILED
  } else {
    glFinish();
  }
  release();
  return true;
}

void mvGpuFence::release() {
  if (sync_ != nullptr) {
    const SyncEntries& e = syncEntries();
    if (e.remove) e.remove(static_cast<GLsync>(sync_));
    sync_ = nullptr;
  }
  marked_ = false;
}

}  // namespace Maravel_nsp
