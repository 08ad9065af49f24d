// GlslProgram: a GLSL program of up to five stages (vertex, pixel, geometry,
// tessellation control, tessellation evaluation), linked at its first Bind,
// with uniforms set by name on the bound program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orvanta/demos/gl3kit/mat4.h"

enum class ShaderStage : int {
  Vertex = 0,
  Pixel = 1,
  Geometry = 2,
  TessControl = 3,
  TessEvaluation = 4
};
constexpr int kShaderStageCount = 5;

// "Vertex", "Pixel", "Geometry", "Tessellation control", "Tessellation evaluation".
const char* ShaderStageLogName(int stage);

class GlslProgram {
 public:
  GlslProgram() = default;
  ~GlslProgram() { Release(); }
  GlslProgram(const GlslProgram&) = delete;
  GlslProgram& operator=(const GlslProgram&) = delete;

  // length counts the terminating zero.
  bool SetVertexSource(const char* text, std::size_t length);
  bool SetPixelSource(const char* text, std::size_t length);
  bool AddStage(int stage, const char* text, std::size_t length);
  bool Bind();
  void Unbind();
  int AttribLocation(const char* name) const;
  void SetInt(const char* name, int value);
  void SetFloat(const char* name, float value);
  void SetVec4(const char* name, float x, float y, float z, float w);
  void SetVec4Array(const char* name, int count, const float* values);
  void SetMat4(const char* name, const Mat4& m);
  const char* LastLog() const { return lastLog_ ? lastLog_ : ""; }
  void Release();

 private:
  bool EnsureProgram();
  // Compiles one shader; on failure the log goes into lastLog_.
  unsigned Compile(unsigned kind, const char* text);
  bool SetSource(bool vertex, const char* text, std::size_t length);
  void ReadShaderLog(unsigned shader);

  unsigned program_ = 0;
  bool linked_ = false;
  unsigned vertexShader_ = 0;
  bool vertexAttached_ = false;
  unsigned pixelShader_ = 0;
  bool pixelAttached_ = false;
  unsigned stages_[kShaderStageCount] = {0, 0, 0, 0, 0};
  char* vertexText_ = nullptr;
  std::size_t vertexLength_ = 0;
  char* pixelText_ = nullptr;
  std::size_t pixelLength_ = 0;
  char* lastLog_ = nullptr;
};
