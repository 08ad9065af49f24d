/*
 * Turns GLSL text into a linked program and feeds it uniforms. The source methods make sure a
 * program object exists, compile the text and attach the shader; Bind then links and makes the
 * program current. SetSource keeps the vertex and pixel shaders in their own fields, while
 * AddStage keeps its shaders in stages_. Logs from failed compiles and links land in lastLog_ and
 * go to the trace. Sources come before Bind, uniforms after it, and the gGl entry points must be
 * loaded before either.
 */
#include "orvanta/demos/gl3kit/glsl_program.h"

#include <cstring>
#include <new>

#include "orvanta/demos/gl3kit/gl_entry_points.h"
#include "tevrin/mv_trace_mgr.h"

using Maravel_nsp::mvTraceMgr;

namespace {
// Indexed by ShaderStage value, so the order must match the enum: AddStage(2, ...) creates a
// GL_GEOMETRY_SHADER.
const GLenum kStageKinds[kShaderStageCount] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER,
                                               GL_GEOMETRY_SHADER, GL_TESS_CONTROL_SHADER,
                                               GL_TESS_EVALUATION_SHADER};

char* CopyText(const char* text, std::size_t length) {
  auto* copy = new (std::nothrow) char[length + 1];
  if (!copy) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}
}  // namespace

const char* ShaderStageLogName(int stage) {
  static const char* const kNames[kShaderStageCount] = {
      "Vertex", "Pixel", "Geometry", "Tessellation control", "Tessellation evaluation"};
  return stage >= 0 && stage < kShaderStageCount ? kNames[stage] : "";
}

bool GlslProgram::EnsureProgram() {
  // glIsProgram turns down a name that is no program in the current context; a new program is then
  // created.
  if (!program_ || !gGl.glIsProgram(program_)) program_ = gGl.glCreateProgram();
  return program_ != 0;
}

void GlslProgram::ReadShaderLog(unsigned shader) {
  GLint length = 0;
  gGl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  delete[] lastLog_;
  // The extra byte and the zero fill from () keep the text terminated; a log length of 0 gives an
  // empty string.
  lastLog_ = new (std::nothrow) char[static_cast<std::size_t>(length > 0 ? length : 0) + 1]();
  if (lastLog_ && length > 0) gGl.glGetShaderInfoLog(shader, length, nullptr, lastLog_);
}

unsigned GlslProgram::Compile(unsigned kind, const char* text) {
  const GLuint shader = gGl.glCreateShader(kind);
  if (!shader) return 0;
  // The null length array makes GL read up to the terminating zero. SetSource passes a terminated
  // copy, but AddStage hands over the caller's text as it is.
  gGl.glShaderSource(shader, 1, &text, nullptr);
  gGl.glCompileShader(shader);
  GLint ok = 0;
  gGl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    ReadShaderLog(shader);
    gGl.glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool GlslProgram::SetSource(bool vertex, const char* text, std::size_t length) {
  if (!text || length == 0) return false;
  char*& copy = vertex ? vertexText_ : pixelText_;
  delete[] copy;
  copy = CopyText(text, length);
  if (!copy) return false;
  (vertex ? vertexLength_ : pixelLength_) = length;
  if (!EnsureProgram()) return false;
  unsigned& shader = vertex ? vertexShader_ : pixelShader_;
  bool& attached = vertex ? vertexAttached_ : pixelAttached_;
  if (shader) {
    // GL only flags a shader for deletion while it is attached, so it is detached first and the
    // delete takes effect at once.
    if (attached) gGl.glDetachShader(program_, shader);
    gGl.glDeleteShader(shader);
    shader = 0;
    attached = false;
  }
  shader = Compile(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, copy);
  if (!shader) {
    mvTraceMgr::getInstance()->logTrace(1, vertex ? "Vertex Shader Error: %s" : "Pixel Shader Error: %s",
                                        LastLog());
    return false;
  }
  gGl.glAttachShader(program_, shader);
  attached = true;
  return true;
}

bool GlslProgram::SetVertexSource(const char* text, std::size_t length) {
  return SetSource(true, text, length);
}
bool GlslProgram::SetPixelSource(const char* text, std::size_t length) {
  return SetSource(false, text, length);
}

bool GlslProgram::AddStage(int stage, const char* text, std::size_t length) {
  if (stage < 0 || stage >= kShaderStageCount || !text || length == 0) return false;
  if (!EnsureProgram()) return false;
  // Stages 0 and 1 added here are held apart from vertexShader_ and pixelShader_, so
  // SetVertexSource does not replace a shader added with AddStage(0, ...).
  if (stages_[stage]) {
    gGl.glDetachShader(program_, stages_[stage]);
    gGl.glDeleteShader(stages_[stage]);
    stages_[stage] = 0;
  }
  const unsigned shader = Compile(kStageKinds[stage], text);
  if (!shader) {
    mvTraceMgr::getInstance()->logTrace(1, "%s shader error: %s", ShaderStageLogName(stage),
                                        LastLog());
    return false;
  }
  gGl.glAttachShader(program_, shader);
  stages_[stage] = shader;
  return true;
}

bool GlslProgram::Bind() {
  if (!program_) return false;
  if (!linked_) {
    gGl.glLinkProgram(program_);
    GLint ok = 0;
    gGl.glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
      GLint length = 0;
      gGl.glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
      delete[] lastLog_;
      lastLog_ = new (std::nothrow) char[static_cast<std::size_t>(length > 0 ? length : 0) + 1]();
      if (lastLog_ && length > 0) gGl.glGetProgramInfoLog(program_, length, nullptr, lastLog_);
      mvTraceMgr::getInstance()->logTrace(1, "Shader program Error: %s", LastLog());
      return false;
    }
    // Set only after success, so a failed link is tried again at the next Bind.
    linked_ = true;
  }
  gGl.glUseProgram(program_);
  return true;
}

void GlslProgram::Unbind() {
  if (gGl.glUseProgram) gGl.glUseProgram(0);
}

int GlslProgram::AttribLocation(const char* name) const {
  return program_ ? gGl.glGetAttribLocation(program_, name) : -1;
}

void GlslProgram::SetInt(const char* name, int value) {
  // The location is looked up in program_, but glUniform writes to the current program, so Bind
  // has to come first. A name that is not an active uniform gives -1 and is skipped; the other
  // setters work alike.
  const GLint at = gGl.glGetUniformLocation(program_, name);
  if (at >= 0) gGl.glUniform1i(at, value);
}
void GlslProgram::SetFloat(const char* name, float value) {
  const GLint at = gGl.glGetUniformLocation(program_, name);
  if (at >= 0) gGl.glUniform1f(at, value);
}
void GlslProgram::SetVec4(const char* name, float x, float y, float z, float w) {
  const GLint at = gGl.glGetUniformLocation(program_, name);
  if (at >= 0) gGl.glUniform4f(at, x, y, z, w);
}
void GlslProgram::SetVec4Array(const char* name, int count, const float* values) {
  const GLint at = gGl.glGetUniformLocation(program_, name);
  // count is in vec4 units: a count of 3 reads 12 floats from values.
  if (at >= 0) gGl.glUniform4fv(at, count, values);
}
void GlslProgram::SetMat4(const char* name, const Mat4& m) {
  const GLint at = gGl.glGetUniformLocation(program_, name);
  if (at >= 0) gGl.glUniformMatrix4fv(at, 1, GL_FALSE, m.m);
}

void GlslProgram::Release() {
  // Without a program or loaded entry points only the fields and the CPU memory are cleared.
  // Zeroing them lets the destructor call this again after an explicit Release.
  const bool live = program_ != 0 && gGl.glDeleteShader != nullptr;
  for (unsigned& s : stages_) {
    if (s && live) {
      gGl.glDetachShader(program_, s);
      gGl.glDeleteShader(s);
    }
    s = 0;
  }
  if (vertexShader_ && live) {
    if (vertexAttached_) gGl.glDetachShader(program_, vertexShader_);
    gGl.glDeleteShader(vertexShader_);
  }
  if (pixelShader_ && live) {
    if (pixelAttached_) gGl.glDetachShader(program_, pixelShader_);
    gGl.glDeleteShader(pixelShader_);
  }
  vertexShader_ = pixelShader_ = 0;
  vertexAttached_ = pixelAttached_ = false;
  delete[] vertexText_;
  delete[] pixelText_;
  vertexText_ = pixelText_ = nullptr;
  vertexLength_ = pixelLength_ = 0;
  if (live) gGl.glDeleteProgram(program_);
  program_ = 0;
  linked_ = false;
  delete[] lastLog_;
  lastLog_ = nullptr;
}
