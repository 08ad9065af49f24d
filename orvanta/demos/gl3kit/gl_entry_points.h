// GlEntryPoints: the OpenGL 2.0 to 4.0 and WGL entry points the kit calls,
// resolved by name through wglGetProcAddress. One process-wide table,
// refilled by every GlWindow Create (the entry points of the most recently
// created context; for one driver they are the same pointers).
#pragma once

#include <windows.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/wglext.h>

// The single list behind the table: the struct below expands it into fields and Resolve expands it
// into lookups, so a new entry point takes one new row. The second argument is also turned into
// the lookup string, so it must be the driver's exact, case-sensitive name, and the first must be
// the matching pointer type, since Resolve casts without checking. Every row but the last ends in
// a backslash; a line comment inside the list would swallow the rows after it. OpenGL 1.1 calls
// such as glClear are absent because opengl32 exports them directly.
#define ORVANTA_GL_ENTRY_POINTS(X)                                        \
  X(PFNWGLGETEXTENSIONSSTRINGARBPROC, wglGetExtensionsStringARB)          \
  X(PFNWGLCHOOSEPIXELFORMATARBPROC, wglChoosePixelFormatARB)              \
  X(PFNWGLCREATECONTEXTATTRIBSARBPROC, wglCreateContextAttribsARB)        \
  X(PFNWGLGETPIXELFORMATATTRIBIVARBPROC, wglGetPixelFormatAttribivARB)    \
  X(PFNWGLSWAPINTERVALEXTPROC, wglSwapIntervalEXT)                        \
  X(PFNGLGETSTRINGIPROC, glGetStringi)                                    \
  X(PFNGLPATCHPARAMETERIPROC, glPatchParameteri)                          \
  X(PFNGLPATCHPARAMETERFVPROC, glPatchParameterfv)                        \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                              \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                              \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                    \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                \
  X(PFNGLDETACHSHADERPROC, glDetachShader)                                \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                  \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                        \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                    \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                      \
  X(PFNGLUNIFORM1IVPROC, glUniform1iv)                                    \
  X(PFNGLUNIFORM2IVPROC, glUniform2iv)                                    \
  X(PFNGLUNIFORM3IVPROC, glUniform3iv)                                    \
  X(PFNGLUNIFORM4IVPROC, glUniform4iv)                                    \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                      \
  X(PFNGLUNIFORM1FVPROC, glUniform1fv)                                    \
  X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                    \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                    \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                    \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                        \
  X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)                      \
  X(PFNGLVERTEXATTRIB1FPROC, glVertexAttrib1f)                            \
  X(PFNGLVERTEXATTRIB1FVPROC, glVertexAttrib1fv)                          \
  X(PFNGLVERTEXATTRIB2FVPROC, glVertexAttrib2fv)                          \
  X(PFNGLVERTEXATTRIB3FVPROC, glVertexAttrib3fv)                          \
  X(PFNGLVERTEXATTRIB4FVPROC, glVertexAttrib4fv)                          \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)          \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)        \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                    \
  X(PFNGLISPROGRAMPROC, glIsProgram)                                      \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                      \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                      \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                      \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                      \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                              \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                  \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                              \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                    \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                    \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                    \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                              \
  X(PFNGLMAPBUFFERPROC, glMapBuffer)                                      \
  X(PFNGLUNMAPBUFFERPROC, glUnmapBuffer)                                  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                  \
  X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT)                    \
  X(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT)                    \
  X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT)              \
  X(PFNGLGENRENDERBUFFERSEXTPROC, glGenRenderbuffersEXT)                  \
  X(PFNGLBINDRENDERBUFFEREXTPROC, glBindRenderbufferEXT)                  \
  X(PFNGLRENDERBUFFERSTORAGEEXTPROC, glRenderbufferStorageEXT)            \
  X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, glFramebufferRenderbufferEXT)    \
  X(PFNGLDELETERENDERBUFFERSEXTPROC, glDeleteRenderbuffersEXT)            \
  X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT)          \
  X(PFNGLCLIENTACTIVETEXTUREPROC, glClientActiveTexture)                  \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                              \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                          \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                          \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)

// Holds plain function pointers and owns nothing. The global table starts out all null, and
// Resolve overwrites every field, so a call without a current context would wipe pointers found
// earlier. GlWindow::Create fills wglGetExtensionsStringARB and wglCreateContextAttribsARB by
// itself beforehand, because it needs them to make the final context. Any field can be null on a
// driver that lacks the function, so optional ones are tested before use, as Create does with
// wglSwapIntervalEXT and the vertex array calls.
struct GlEntryPoints {
// Turns one row into one member: X(PFNGLUSEPROGRAMPROC, glUseProgram) becomes PFNGLUSEPROGRAMPROC
// glUseProgram; and is called as gGl.glUseProgram(...). The member has to carry the OpenGL name,
// since Resolve assigns to it by that same name.
#define ORVANTA_GL_FIELD(type, name) type name;
  // Row order decides just the memory layout, as the members are reached by name. The helper macro
  // is undefined right after use so that it does not leak into files that include this header.
  ORVANTA_GL_ENTRY_POINTS(ORVANTA_GL_FIELD)
#undef ORVANTA_GL_FIELD

  // Resolves every name with the calling thread's current context (absent
  // ones stay null).
  void Resolve();
};

// The process-wide table.
extern GlEntryPoints gGl;
