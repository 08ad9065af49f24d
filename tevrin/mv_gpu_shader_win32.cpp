// GLSL compilation through the OpenGL 2.0 entry points of the current context.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "tevrin/mv_gpu_shader.h"

namespace Maravel_nsp {

namespace {

constexpr GLenum kFragmentShader = 0x8B30;
constexpr GLenum kVertexShader = 0x8B31;
constexpr GLenum kCompileStatus = 0x8B81;
constexpr GLenum kLinkStatus = 0x8B82;
constexpr GLenum kInfoLogLength = 0x8B84;

// Filled afresh for each build or release instead of being cached, because entry points from
// wglGetProcAddress belong to the context that was current at lookup.
struct GlslCalls {
  GLuint(WINAPI* createShader)(GLenum);
  void(WINAPI* shaderSource)(GLuint, GLsizei, const char* const*, const GLint*);
  void(WINAPI* compileShader)(GLuint);
  void(WINAPI* getShaderiv)(GLuint, GLenum, GLint*);
  void(WINAPI* getShaderInfoLog)(GLuint, GLsizei, GLsizei*, char*);
  void(WINAPI* deleteShader)(GLuint);
  GLuint(WINAPI* createProgram)();
  void(WINAPI* attachShader)(GLuint, GLuint);
  void(WINAPI* linkProgram)(GLuint);
  void(WINAPI* getProgramiv)(GLuint, GLenum, GLint*);
  void(WINAPI* getProgramInfoLog)(GLuint, GLsizei, GLsizei*, char*);
  void(WINAPI* deleteProgram)(GLuint);
};

// Stores the looked-up address in a typed pointer and reports whether it was found, so lookups can
// be chained with && and stop at the first missing one.
template <typename Fn>
bool resolve(Fn* out, const char* name) {
  *out = reinterpret_cast<Fn>(reinterpret_cast<void*>(wglGetProcAddress(name)));
  return *out != nullptr;
}

// The entry points of the current context; false when it has no GLSL.
bool resolveGlsl(GlslCalls* c) {
  if (wglGetCurrentContext() == nullptr) return false;
  return resolve(&c->createShader, "glCreateShader") &&
         resolve(&c->shaderSource, "glShaderSource") &&
         resolve(&c->compileShader, "glCompileShader") &&
         resolve(&c->getShaderiv, "glGetShaderiv") &&
         resolve(&c->getShaderInfoLog, "glGetShaderInfoLog") &&
         resolve(&c->deleteShader, "glDeleteShader") &&
         resolve(&c->createProgram, "glCreateProgram") &&
         resolve(&c->attachShader, "glAttachShader") &&
         resolve(&c->linkProgram, "glLinkProgram") &&
         resolve(&c->getProgramiv, "glGetProgramiv") &&
         resolve(&c->getProgramInfoLog, "glGetProgramInfoLog") &&
         resolve(&c->deleteProgram, "glDeleteProgram");
}

bool hasGlsl() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Only the first character counts: "1.4.0" is turned down and "4.6.0" passes. A null version
  // string also means no GLSL.
  return version != nullptr && version[0] >= '2' && version[0] <= '9';
}

// Compiles one stage; appends its log. 0 on failure (the object is deleted).
GLuint compileStage(const GlslCalls& c, GLenum kind, const std::string& source, std::string* log) {
  GLuint shader = c.createShader(kind);
  if (shader == 0) return 0;
  const char* text = source.c_str();
  // The null length array tells OpenGL that the text ends at its zero byte. OpenGL copies the
  // source during this call, so the pointer need not stay valid afterwards.
  c.shaderSource(shader, 1, &text, nullptr);
  c.compileShader(shader);
  GLint status = 0;
  GLint length = 0;
  c.getShaderiv(shader, kCompileStatus, &status);
  c.getShaderiv(shader, kInfoLogLength, &length);
  // The reported length includes the terminating zero, so 1 means an empty log. A two-character
  // log reports 3 and gets a buffer of 4 zeroed bytes, which stays terminated whatever the driver
  // writes within its limit.
  if (length > 1) {
    std::vector<char> text2(static_cast<std::size_t>(length) + 1, '\0');
    c.getShaderInfoLog(shader, length, nullptr, text2.data());
    log->append(text2.data());
  }
  // The log was taken before this point because deleting the shader object discards it.
  if (status == 0) {
    c.deleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Makes no OpenGL calls; the program has to be released beforehand, as killGpuShader does.
mvGpuShader::~mvGpuShader() = default;

// Collects the file in a local string and assigns it to the target only after every check has
// passed, so a failed load leaves the earlier source in place. The error text is cleared first and
// therefore describes the latest load only.
MV_RETURN_CODE mvGpuShader::loadFile(const char* path, std::string* source) {
  loadingError_.clear();
  if (path == nullptr || path[0] == '\0') {
    loadingError_ = "No shader file given.";
    return MV_ERROR_BAD_ARGUMENT;
  }
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    loadingError_ = std::string("Cannot open the shader file ") + path;
    return MV_ERROR;
  }
  std::string text;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // fread returns 0 both at the end of the file and on a fault; ferror tells them apart and must
  // be asked before the file is closed.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    loadingError_ = std::string("Cannot read the shader file ") + path;
    return MV_ERROR;
  }
  if (text.empty()) {
    loadingError_ = std::string("The shader file is empty: ") + path;
    return MV_ERROR;
  }
  *source = text;
  return MV_OK;
}

MV_RETURN_CODE mvGpuShader::loadVertexShaderFromFile(const char* path) {
  return loadFile(path, &vertexSource_);
}

MV_RETURN_CODE mvGpuShader::loadPixelShaderFromFile(const char* path) {
  return loadFile(path, &pixelSource_);
}

MV_RETURN_CODE mvGpuShader::loadVertexShaderFromMemory(const char* source) {
  loadingError_.clear();
  if (source == nullptr || source[0] == '\0') {
    loadingError_ = "No vertex shader source.";
    return MV_ERROR_BAD_ARGUMENT;
  }
  // Only stores the text. A program that is already built keeps running the old source until
  // buildProgram is called again.
  vertexSource_ = source;
  return MV_OK;
}

MV_RETURN_CODE mvGpuShader::loadPixelShaderFromMemory(const char* source) {
  loadingError_.clear();
  if (source == nullptr || source[0] == '\0') {
    loadingError_ = "No pixel shader source.";
    return MV_ERROR_BAD_ARGUMENT;
  }
  pixelSource_ = source;
  return MV_OK;
}

MV_RETURN_CODE mvGpuShader::buildProgram() {
  // The old program goes first, so after a failed build there is no earlier one to fall back on.
  // The sources are kept, which allows a rebuild on another context.
  releaseProgram();
  log_.clear();
  failedStage_ = 0;
  GlslCalls c{};
  if (!hasGlsl() || !resolveGlsl(&c)) {
    log_ = "The current OpenGL context has no GLSL (OpenGL 2.0).";
    return MV_ERROR_OPENGL;
  }
  if (vertexSource_.empty() && pixelSource_.empty()) {
    log_ = "No shader source loaded.";
    return MV_ERROR;
  }
  // Both stages are compiled even when the first fails, so one build collects the messages of both
  // in the log.
  bool ok = true;
  if (!vertexSource_.empty()) {
    vertexShader_ = compileStage(c, kVertexShader, vertexSource_, &log_);
    ok = ok && vertexShader_ != 0;
    if (!ok) failedStage_ = 1;
  }
  if (!pixelSource_.empty()) {
    pixelShader_ = compileStage(c, kFragmentShader, pixelSource_, &log_);
    // Set only if the vertex stage was fine: when both stages fail, the failed stage stays 1.
    if (ok && pixelShader_ == 0) failedStage_ = 2;
    ok = ok && pixelShader_ != 0;
  }
  compiled_ = ok;
  if (!ok) {
    // Deletes the stage that did compile and resets compiled_, but leaves log_ and failedStage_
    // for the caller to read.
    releaseProgram();
    if (log_.empty()) log_ = "The shader did not compile (the driver gave no log).";
    return MV_ERROR;
  }
  program_ = c.createProgram();
  if (program_ == 0) {
    log_ += "Could not create a program object.";
    releaseProgram();
    return MV_ERROR;
  }
  // Either stage may be absent; in a compatibility context the fixed pipeline then does its work.
  if (vertexShader_) c.attachShader(program_, vertexShader_);
  if (pixelShader_) c.attachShader(program_, pixelShader_);
  c.linkProgram(program_);
  GLint status = 0;
  GLint length = 0;
  c.getProgramiv(program_, kLinkStatus, &status);
  c.getProgramiv(program_, kInfoLogLength, &length);
  if (length > 1) {
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    c.getProgramInfoLog(program_, length, nullptr, text.data());
    log_.append(text.data());
  }
  // linked_ is the flag that bind, unbind and the uniform setters test, so they stay inactive
  // until a link has succeeded.
  linked_ = status != 0;
  if (!linked_) {
    // A failed link shares value 2 with a failed pixel shader; compiled_ tells them apart, being
    // true here and false after a compile failure. The objects remain until the next
    // releaseProgram.
    failedStage_ = 2;
    if (log_.empty()) log_ = "The shader program did not link (the driver gave no log).";
    return MV_ERROR;
  }
  // Looked up once per successful build. A missing entry does not fail the build; the method that
  // needs it checks for null and does nothing.
  useProgram_ = reinterpret_cast<void*>(wglGetProcAddress("glUseProgram"));
  getUniformLocation_ = reinterpret_cast<void*>(wglGetProcAddress("glGetUniformLocation"));
  uniform1f_ = reinterpret_cast<void*>(wglGetProcAddress("glUniform1f"));
  uniform1i_ = reinterpret_cast<void*>(wglGetProcAddress("glUniform1i"));
  uniformMatrix4fv_ = reinterpret_cast<void*>(wglGetProcAddress("glUniformMatrix4fv"));
  return MV_OK;
}

namespace {
using UseProgramFn = void(WINAPI*)(GLuint);
using GetUniformLocationFn = GLint(WINAPI*)(GLuint, const char*);
using Uniform1fFn = void(WINAPI*)(GLint, GLfloat);
using Uniform1iFn = void(WINAPI*)(GLint, GLint);
using UniformMatrix4fvFn = void(WINAPI*)(GLint, GLsizei, GLboolean, const GLfloat*);
}  // namespace

void mvGpuShader::bind() {
  if (linked_ && useProgram_) reinterpret_cast<UseProgramFn>(useProgram_)(program_);
}

// Program 0 selects the fixed pipeline, whichever program was bound before.
void mvGpuShader::unbind() {
  if (linked_ && useProgram_) reinterpret_cast<UseProgramFn>(useProgram_)(0);
}

// The location comes from this object's program, but glUniform writes to the program in use, so
// bind() has to come first. The same holds for the other setters.
void mvGpuShader::setUniform1f(const char* name, float value) {
  if (!linked_ || !getUniformLocation_ || !uniform1f_ || !name) return;
  const GLint at = reinterpret_cast<GetUniformLocationFn>(getUniformLocation_)(program_, name);
  // The location is -1 for an unknown name and also for a uniform the linker dropped because the
  // shader does not use it.
  if (at >= 0) reinterpret_cast<Uniform1fFn>(uniform1f_)(at, value);
}

// Also the way to set a sampler, whose value is the number of its texture unit.
void mvGpuShader::setUniform1i(const char* name, int value) {
  if (!linked_ || !getUniformLocation_ || !uniform1i_ || !name) return;
  const GLint at = reinterpret_cast<GetUniformLocationFn>(getUniformLocation_)(program_, name);
  if (at >= 0) reinterpret_cast<Uniform1iFn>(uniform1i_)(at, value);
}

void mvGpuShader::setUniformMatrix4(const char* name, const float* columnMajor16) {
  if (!linked_ || !getUniformLocation_ || !uniformMatrix4fv_ || !name || !columnMajor16) return;
  const GLint at = reinterpret_cast<GetUniformLocationFn>(getUniformLocation_)(program_, name);
  // GL_FALSE means no transposing: the array is read column by column, so a translation sits in
  // elements 12 to 14.
  if (at >= 0) reinterpret_cast<UniformMatrix4fvFn>(uniformMatrix4fv_)(at, 1, GL_FALSE, columnMajor16);
}

void mvGpuShader::releaseProgram() {
  GlslCalls c{};
  // Entry points are looked up only when there is something to delete, so releasing an unbuilt
  // shader makes no OpenGL calls.
  if ((program_ || vertexShader_ || pixelShader_) && resolveGlsl(&c)) {
    if (program_) c.deleteProgram(program_);
    if (vertexShader_) c.deleteShader(vertexShader_);
    if (pixelShader_) c.deleteShader(pixelShader_);
  }
  // Clearing the ids makes a second release harmless, and clearing the pointers prevents calls
  // through entries of an old context.
  program_ = vertexShader_ = pixelShader_ = 0;
  compiled_ = linked_ = false;
  useProgram_ = getUniformLocation_ = uniform1f_ = uniform1i_ = uniformMatrix4fv_ = nullptr;
}

std::size_t mvGPUShaderMgr::getLiveProgramCount() const {
  std::size_t n = 0;
  // Counts linked programs only; a shader whose last link failed is left out even though it still
  // holds objects.
  for (std::size_t i = 0; i < shaders_.size(); ++i) n += shaders_[i]->isLinked() ? 1 : 0;
  return n;
}

mvGPUShaderMgr* mvGPUShaderMgr::getInstance() {
  static mvGPUShaderMgr instance;
  return &instance;
}

// Names are not compared, so two calls with the same name give two separate shaders. The manager
// owns the result, which is destroyed through killGpuShader.
mvGpuShader* mvGPUShaderMgr::createGPUShader(const char* name) {
  if (name == nullptr) return nullptr;
  auto* shader = new mvGpuShader(name);
  shaders_.push_back(shader);
  return shader;
}

void mvGPUShaderMgr::killGpuShader(mvGpuShader* shader) {
  if (shader == nullptr) return;
  for (std::size_t i = 0; i < shaders_.size(); ++i) {
    // The list is searched by address, so a pointer that is not in it is left alone. A match is
    // released before it is deleted, because the destructor frees nothing on the OpenGL side.
    if (shaders_[i] == shader) {
      shaders_.erase(i);
      shader->releaseProgram();
      delete shader;
      return;
    }
  }
}

}  // namespace Maravel_nsp
