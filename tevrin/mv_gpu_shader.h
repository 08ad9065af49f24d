// GPU shaders: a GLSL vertex and/or pixel shader loaded from memory or a
// file, built (compiled and linked) into one program on the current render
// window's context. mvGPUShaderMgr creates and destroys them by name.
//
// Like every engine object they use the process's current render window:
// callers hold the engine lock from making a window current until the
// shader is destroyed.
#pragma once

#include <string>

#include "tevrin/mv_linked_list.h"
#include "tevrin/mv_types.h"

namespace Maravel_nsp {

class mvGpuShader {
 public:
  const std::string& getName() const { return name_; }

  // Reads the whole file as the vertex (or pixel) source. MV_OK, or
  // MV_ERROR with getLoadingErrorText() saying why (missing, unreadable or
  // empty file).
  MV_RETURN_CODE loadVertexShaderFromFile(const char* path);
  MV_RETURN_CODE loadPixelShaderFromFile(const char* path);
  // The source from memory (a zero-terminated text).
  MV_RETURN_CODE loadVertexShaderFromMemory(const char* source);
  MV_RETURN_CODE loadPixelShaderFromMemory(const char* source);
  const std::string& getLoadingErrorText() const { return loadingError_; }

  // Compiles the loaded sources and links them into a program on the
  // current context. MV_OK when every compile and the link succeeded (the
  // driver's log may still hold warnings); MV_ERROR_OPENGL when the context
  // lacks GLSL; MV_ERROR when a compile or the link failed (see getLog()).
  MV_RETURN_CODE buildProgram();
  bool isCompiled() const { return compiled_; }
  bool isLinked() const { return linked_; }
  // The compile logs and the link log of the last build, as the driver wrote
  // them (empty when the driver had nothing to say).
  const std::string& getLog() const { return log_; }
  // Which stage the last failed build stopped at: 0 none, 1 the vertex
  // shader, 2 the pixel shader or the link.
  int getFailedStage() const { return failedStage_; }
  // Deletes the program and its shader objects (on the current context).
  void releaseProgram();

  // Use the built program for drawing (bind) or go back to the fixed
  // pipeline (unbind); uniforms of the bound program by name. Each does
  // nothing when the program is not built or has no such uniform.
  void bind();
  void unbind();
  void setUniform1f(const char* name, float value);
  void setUniform1i(const char* name, int value);
  void setUniformMatrix4(const char* name, const float* columnMajor16);

 private:
  friend class mvGPUShaderMgr;
  explicit mvGpuShader(const char* name) : name_(name != nullptr ? name : "") {}
  ~mvGpuShader();
  MV_RETURN_CODE loadFile(const char* path, std::string* source);

  std::string name_;
  std::string vertexSource_;
  std::string pixelSource_;
  std::string loadingError_;
  std::string log_;
  unsigned program_ = 0;
  unsigned vertexShader_ = 0;
  unsigned pixelShader_ = 0;
  bool compiled_ = false;
  bool linked_ = false;
  int failedStage_ = 0;
  // Entry points of the context the program was built on.
  void* useProgram_ = nullptr;
  void* getUniformLocation_ = nullptr;
  void* uniform1f_ = nullptr;
  void* uniform1i_ = nullptr;
  void* uniformMatrix4fv_ = nullptr;
};

class mvGPUShaderMgr {
 public:
  static mvGPUShaderMgr* getInstance();
  // A new shader with that name; null for a null name.
  mvGpuShader* createGPUShader(const char* name);
  // Releases the shader's program and destroys it.
  void killGpuShader(mvGpuShader* shader);
  std::size_t getShaderCount() const { return shaders_.size(); }
  // Shaders whose program is built (live programs on some context).
  std::size_t getLiveProgramCount() const;

 private:
  mvGPUShaderMgr() = default;
  mvLinkedList<mvGpuShader*> shaders_;
};

}  // namespace Maravel_nsp
