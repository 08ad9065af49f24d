// Engine-wide enumerations.
#pragma once

namespace Maravel_nsp {

// Result of engine operations: 0 is success.
enum MV_RETURN_CODE {
  MV_OK = 0,
  MV_ERROR = 1,
  MV_ERROR_NOT_STARTED = 2,
  MV_ERROR_BAD_ARGUMENT = 3,
  MV_ERROR_OPENGL = 4,
};

// GPU maker as the engine sees it from the OpenGL vendor string.
enum MV_GPU_VENDOR {
  MV_GPU_VENDOR_UNKNOWN = 0,
  MV_GPU_VENDOR_NVIDIA = 1,
  MV_GPU_VENDOR_ATI = 2,
  MV_GPU_VENDOR_S3 = 3,
  MV_GPU_VENDOR_INTEL = 4,
  MV_GPU_VENDOR_OTHER = 5,
};

// Capabilities the engine's renderer checks before choosing a drawing path.
enum MV_GPU_CAP {
  MV_GPU_CAP_GLSL = 0,           // OpenGL 2.0 shading language
  MV_GPU_CAP_FBO = 1,            // frame buffer objects
  MV_GPU_CAP_VBO = 2,            // vertex buffer objects
  MV_GPU_CAP_MULTITEXTURE = 3,   // more than one texture unit
  MV_GPU_CAP_POINT_SPRITE = 4,   // point sprites
  MV_GPU_CAP_DRAW_BUFFERS = 5,   // several render targets
  MV_GPU_CAP_VERTEX_TEXTURE = 6, // texture fetch in vertex shaders
  MV_GPU_CAP_INSTANCING = 7,     // geometry instancing
  MV_GPU_CAP_COUNT = 8,
};

// Renderer kinds accepted by createRenderWindow; 1 is OpenGL.
enum MV_RENDERER_TYPE { MV_RENDERER_OPENGL = 1 };

}  // namespace Maravel_nsp
