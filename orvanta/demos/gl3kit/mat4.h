// Mat4: a 4 x 4 float matrix in column-major order (element i of column j at
// index 4j + i), as OpenGL takes it for uniforms without transposition.
#pragma once

struct Mat4 {
  float m[16];

  static Mat4 Identity();
  // Vertical field of view in degrees; far = -1 gives an infinite far plane
  // (epsilon then keeps depth inside the range). A zero or non-finite aspect
  // counts as 1 (a minimised or zero-height window).
  static Mat4 Perspective(float fovDegrees, float aspect, float nearZ, float farZ, float epsilon);
  static Mat4 LookAt(const float eye[3], const float target[3], const float up[3]);
  // Angles in degrees.
  static Mat4 EulerRotation(float a, float b, float c);
  // A zero-sized range leaves that axis' scale and offset at 0 instead of
  // dividing by zero.
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  // a x b.
  static Mat4 Multiply(const Mat4& a, const Mat4& b);
  // The inverse of a general matrix; false (and identity) when singular.
  static bool Inverse(const Mat4& a, Mat4& out);
};

// width / height, or 1 when the height is not positive.
float AspectRatio(int width, int height);
